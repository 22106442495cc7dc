/*
 * Turns the build list document into an ordered list of scene paths, checking each entry against
 * the scene file it names. Load collects errors as it goes, so one call can report several bad
 * entries, and it hands over the list only if it added none. NameOf supplies the short names that
 * must not repeat.
 */
#include "engine/scenes/BuildList.h"

#include "engine/resource/ResourcePath.h"
#include "engine/scenes/Resources.h"
#include "engine/scenes/backend/JsonDocument.h"

#include <fmt/format.h>

#include <algorithm>

namespace Engine
{

// "Levels/Level 01.json" and "Levels/Level 01" both give "Level 01". A name that is only ".json"
// is five characters long and stays whole.
std::string BuildList::NameOf(std::string_view resource)
{
    const std::size_t slash = resource.rfind('/');
    std::string_view name = slash == std::string_view::npos ? resource : resource.substr(slash + 1);
    if (name.size() > 5 && name.substr(name.size() - 5) == ".json")
        name.remove_suffix(5);
    return std::string(name);
}

bool BuildList::Load(Resources& resources, std::vector<std::string>& scenes, LoadErrors& errors)
{
    // The caller may pass in errors from earlier work, so success is judged by growth, not by
    // emptiness.
    const std::size_t errorsBefore = errors.size();
    std::shared_ptr<const JsonDocument> document = resources.Document(cResource, errors);
    if (!document)
        return false;
    const nlohmann::json& root = document->root;
    const std::string& file = document->file;
    if (!root.is_object() || !root.contains("scenes") || !root["scenes"].is_array() || root.size() != 1)
    {
        errors.push_back({file, "$", "a build list is {\"scenes\": [scene resource paths]}"});
        return false;
    }
    std::vector<std::string> list;
    const nlohmann::json& entries = root["scenes"];
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        const std::string at = fmt::format("$.scenes[{}]", i);
        if (!entries[i].is_string() || !IsSafeResourcePath(entries[i].get<std::string>()))
        {
            errors.push_back({file, at, "expected a scene's resource path below the assets folder"});
            continue;
        }
        const std::string resource = entries[i].get<std::string>();
        // Kept apart from the caller's errors: a failed scene load is reported once, at its list
        // entry.
        LoadErrors sceneErrors;
        std::shared_ptr<const JsonDocument> scene = resources.Document(resource, sceneErrors);
        if (!scene || !scene->root.is_object() || scene->root.value("kind", "") != "scene")
        {
            errors.push_back({file, at, "\"" + resource + "\" is not a scene file"});
            continue;
        }
        const std::string name = NameOf(resource);
        // Compares short names, so "A/Intro" and "B/Intro" clash although their paths differ.
        if (std::any_of(list.begin(), list.end(),
                        [&](const std::string& other) { return NameOf(other) == name; }))
        {
            errors.push_back({file, at, "the name \"" + name + "\" is used twice in the build list"});
            continue;
        }
        list.push_back(resource);
    }
    // On failure the caller's scenes vector is left untouched.
    if (errors.size() != errorsBefore)
        return false;
    scenes = std::move(list);
    return true;
}

} // namespace Engine
