/*
 * Builds the object tree of a scene or template file in two passes. The first walks the JSON
 * recursively, creates objects and components, records their ids and queues each "fields" value
 * with its component; the second, ReadAllFields, reads that queue in order and resolves references
 * against the finished id map. Problems go to the caller's error list with a JSON path while the
 * walk carries on where it can, so one load may report several. The id map and service list gather
 * in members that no build call clears, so a builder is meant for one document.
 */
#include "engine/scenes/backend/SceneBuilder.h"

#include "engine/io/backend/JsonText.h"
#include "engine/math/Math.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/World.h"
#include "engine/scenes/ComponentRegistry.h"
#include "engine/scenes/Resources.h"
#include "engine/scenes/backend/JsonFieldReader.h"

#include <typeinfo>

namespace Engine
{
namespace
{
// Requires exactly three elements. Components are written as they are read, so out may be partly
// changed when this returns false; use it only on success.
bool ReadVec3(const nlohmann::json& json, glm::vec3& out)
{
    if (!json.is_array() || json.size() != 3)
        return false;
    for (std::size_t i = 0; i < 3; ++i)
    {
        if (!JsonToFloat(json[i], out[static_cast<int>(i)]))
            return false;
    }
    return true;
}
} // namespace

SceneBuilder::SceneBuilder(World& world, Resources& resources, LoadErrors& errors)
    : mWorld(world), mResources(resources), mErrors(errors)
{
}

void SceneBuilder::Error(const std::string& path, std::string message)
{
    mErrors.push_back({mFile, path, std::move(message)});
}

// Renders the whole path, so call it only once an error is certain. The suffix brings its own dot:
// ".id" on the third object gives "$.objects[2].id".
std::string SceneBuilder::At(JsonPath::Id path, std::string_view suffix) const
{
    return mPaths.Render(path) + std::string(suffix);
}

// Returns true only if this call added no errors. Objects made before a problem was found are not
// destroyed here; they stay under parent, so a caller that gets false still has them to deal with.
bool SceneBuilder::BuildScene(const JsonDocument& document, Transform* parent, SceneDescription& out)
{
    // Set before anything can fail, because Error stamps each entry with it.
    mFile = document.file;
    // The list belongs to the caller and may already hold entries, so success is measured by
    // growth: 2 before and 2 after is a success, 2 before and 3 after is a failure.
    const std::size_t errorsBefore = mErrors.size();
    const nlohmann::json& root = document.root;
    if (!JsonKeyIs(root, "kind", "scene"))
    {
        Error("$", "a scene file is an object with \"kind\": \"scene\"");
        return false;
    }
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "kind" && it.key() != "name" && it.key() != "installers" && it.key() != "objects")
            Error("$." + it.key(), "unknown key \"" + it.key() + "\"");

    if (root.contains("installers"))
    {
        const nlohmann::json& installers = root["installers"];
        if (!installers.is_array())
            Error("$.installers", "expected an array");
        else
            for (std::size_t i = 0; i < installers.size(); ++i)
            {
                const nlohmann::json& spec = installers[i];
                const std::string path = fmt::format("$.installers[{}]", i);
                // The size test makes the two forms exclusive: an entry with both "type" and
                // "asset" has two keys and is an error. The member that was filled tells the two
                // kinds apart later, the other one stays empty.
                if (spec.is_object() && spec.size() == 1 && spec.contains("type") && spec["type"].is_string())
                    out.installers.push_back({spec["type"].get<std::string>(), {}});
                else if (spec.is_object() && spec.size() == 1 && spec.contains("asset") &&
                         spec["asset"].is_string())
                    out.installers.push_back({{}, spec["asset"].get<std::string>()});
                else
                    Error(path, "expected {\"type\": name} or {\"asset\": path}");
            }
    }

    // A missing "objects" key is valid and gives a scene with no roots; only a present value that
    // is not an array is an error.
    const nlohmann::json* objects = root.contains("objects") ? &root["objects"] : nullptr;
    if (objects && !objects->is_array())
        Error("$.objects", "expected an array");
    else if (objects)
    {
        const JsonPath::Id list = mPaths.Key(JsonPath::cRoot, "objects");
        for (std::size_t i = 0; i < objects->size(); ++i)
            if (GameObject* made = BuildObject((*objects)[i], parent, mPaths.Index(list, i)))
                out.roots.push_back(made);
    }

    // Runs only after the whole tree exists, so a reference inside objects[0] can name an id
    // declared in objects[5].
    ReadAllFields();
    out.services = mServices;
    return mErrors.size() == errorsBefore;
}

GameObject* SceneBuilder::BuildTemplate(const JsonDocument& document, Transform* parent)
{
    mFile = document.file;
    const std::size_t errorsBefore = mErrors.size();
    const nlohmann::json& root = document.root;
    // Two keys in total, with "kind" and "root" among them, means that any extra key rejects the
    // file.
    if (!JsonKeyIs(root, "kind", "template") || !root.contains("root") || root.size() != 2)
    {
        Error("$", "a template file is an object with \"kind\": \"template\" and one \"root\" object");
        return nullptr;
    }
    GameObject* made = BuildObject(root["root"], parent, mPaths.Key(JsonPath::cRoot, "root"));
    ReadAllFields();
    return mErrors.size() == errorsBefore ? made : nullptr;
}

// Objects and components share one id map, so a component cannot reuse an object's id. An id is
// optional; without one the target simply cannot be referenced by id.
void SceneBuilder::Register(const nlohmann::json& json, Object& target, JsonPath::Id path)
{
    if (!json.contains("id"))
        return;
    // The string test must come first, since get throws on another type. A slash is refused
    // because ResolveRef cuts a reference at its first slash, so such an id could never be found.
    if (!json["id"].is_string() || json["id"].get<std::string>().empty() ||
        json["id"].get<std::string>().find('/') != std::string::npos)
    {
        Error(At(path, ".id"), "an id is a non-empty string without '/'");
        return;
    }
    // emplace leaves an existing entry alone, so the first holder keeps the id and the second is
    // reported.
    if (!mIds.emplace(json["id"].get<std::string>(), &target).second)
        Error(At(path, ".id"), "id \"" + json["id"].get<std::string>() + "\" is used twice in this file");
}

// Shared by plain objects and template instances. With instance set, "components" and "children"
// are refused as unknown keys, since those come from the template. Bad values are reported one by
// one and the loop goes on; the return value is always true, so look to the error list for the
// outcome.
bool SceneBuilder::ApplyObjectFields(GameObject& object, const nlohmann::json& json, JsonPath::Id path,
                                     bool instance)
{
    Transform& transform = object.GetTransform();
    // nlohmann::json keeps object keys sorted, so the order in the file has no effect: "children"
    // is handled before "components", and the fields of child components are therefore queued
    // ahead of the object's own.
    for (auto it = json.begin(); it != json.end(); ++it)
    {
        const std::string& key = it.key();
        const nlohmann::json& value = it.value();
        // Rendered only for an error: a deep tree must not hold its path
        // text once per level.
        const auto at = [&] { return At(path, "." + key); };
        if (key == "id")
            continue;
        if (key == "name")
        {
            if (value.is_string())
                object.SetName(value.get<std::string>());
            else
                Error(at(), "expected a string");
        }
        else if (key == "active")
        {
            if (value.is_boolean())
                object.SetActive(value.get<bool>());
            else
                Error(at(), "expected a boolean");
        }
        else if (key == "tag")
        {
            if (value.is_string())
                object.SetTag(value.get<std::string>());
            else
                Error(at(), "expected a string");
        }
        else if (key == "layer")
        {
            // A value that is not a string becomes -1, the same as a name the table lacks, so both
            // reach one error branch, which then picks the message.
            const int layer =
                value.is_string() ? LayerTable::Project().FindLayer(value.get<std::string>()) : -1;
            if (layer < 0)
                Error(at(), value.is_string() ? "layer \"" + value.get<std::string>() +
                                                    "\" is not in the project's layer table"
                                              : "expected a layer name");
            else
                object.SetLayer(layer);
        }
        else if (key == "position" || key == "rotation" || key == "scale")
        {
            glm::vec3 v;
            if (!ReadVec3(value, v))
            {
                Error(at(), "expected an array of 3 numbers that fit a float");
                continue;
            }
            // All three are set in the parent's space. Rotation is authored as three Euler angles
            // and converted before it is stored.
            if (key == "position")
                transform.SetLocalPosition(v);
            else if (key == "rotation")
                transform.SetLocalRotation(Math::FromEuler(v));
            else
                transform.SetLocalScale(v);
        }
        else if (key == "survivesSceneLoads")
        {
            if (value.is_boolean())
                object.SetSurvivesSceneLoads(value.get<bool>() && !transform.Parent());
            else
                Error(at(), "expected a boolean");
        }
        else if (!instance && key == "components")
            BuildComponents(object, value, mPaths.Key(path, key));
        else if (!instance && key == "children")
        {
            if (!value.is_array())
            {
                Error(at(), "expected an array");
                continue;
            }
            const JsonPath::Id children = mPaths.Key(path, key);
            for (std::size_t i = 0; i < value.size(); ++i)
                BuildObject(value[i], &transform, mPaths.Index(children, i));
        }
        else if (instance && (key == "instance" || key == "overrides"))
            continue;
        else
            Error(at(), "unknown key \"" + key + "\"");
    }
    return true;
}

// Recurses through ApplyObjectFields for "children", so the call depth follows the nesting of the
// JSON. Returns null when nothing was made, but a non-null result may still have errors recorded
// against it.
GameObject* SceneBuilder::BuildObject(const nlohmann::json& json, Transform* parent, JsonPath::Id path)
{
    if (!json.is_object())
    {
        Error(At(path), "expected an object");
        return nullptr;
    }
    if (json.contains("instance"))
        return BuildInstance(json, parent, path);
    // A name of the wrong type is reported with the other fields.
    const auto name = json.find("name");
    GameObject& object = mWorld.CreateObject(
        name != json.end() && name->is_string() ? name->get<std::string>() : "GameObject", parent);
    // Registered before the children are built, so when a parent and its child use the same id the
    // parent keeps it and the error names the child.
    Register(json, object, path);
    ApplyObjectFields(object, json, path, false);
    return &object;
}

// Clones the template, applies the instance's own object fields to the clone, then queues the
// overrides. A bad override is reported and skipped while the others still count, and the copy is
// returned all the same.
GameObject* SceneBuilder::BuildInstance(const nlohmann::json& json, Transform* parent, JsonPath::Id path)
{
    if (!json["instance"].is_string())
    {
        Error(At(path, ".instance"), "expected a template path");
        return nullptr;
    }
    const std::string resource = json["instance"].get<std::string>();
    // Collected apart from mErrors so that the error at the instance comes first, followed by the
    // template's own entries, which keep the file and path they were recorded with.
    LoadErrors templateErrors;
    Ref<GameObject> original = mResources.Template(resource, templateErrors);
    if (!original)
    {
        Error(At(path, ".instance"), "missing or broken template \"" + resource + "\"");
        for (LoadError& error : templateErrors)
            mErrors.push_back(std::move(error));
        return nullptr;
    }
    GameObject* copy = mWorld.Instantiate(*original, parent);
    if (!copy)
        return nullptr;
    Register(json, *copy, path);
    ApplyObjectFields(*copy, json, path, true);

    if (!json.contains("overrides"))
        return copy;
    const nlohmann::json& overrides = json["overrides"];
    if (!overrides.is_array())
    {
        Error(At(path, ".overrides"), "expected an array");
        return copy;
    }
    const JsonPath::Id overridesPath = mPaths.Key(path, "overrides");
    for (std::size_t i = 0; i < overrides.size(); ++i)
    {
        const nlohmann::json& entry = overrides[i];
        const JsonPath::Id at = mPaths.Index(overridesPath, i);
        if (!entry.is_object() || !entry.contains("component") || !entry["component"].is_string() ||
            !entry.contains("fields"))
        {
            Error(At(at), "an override is {\"path\": child path, \"component\": type, \"fields\": {...}}");
            continue;
        }
        GameObject* target = copy;
        if (entry.contains("path") && entry["path"].is_string())
        {
            std::string rest = entry["path"].get<std::string>();
            // Walks down one child name per turn. For "arm/hand" the first turn finds "arm" and
            // leaves "hand", the second finds "hand" and leaves nothing. An absent or empty path
            // leaves the target at the instance's root, and a missing child ends the walk with
            // null.
            while (target && !rest.empty())
            {
                const std::size_t slash = rest.find('/');
                const std::string name = rest.substr(0, slash);
                rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
                Transform* child = target->GetTransform().Find(name.c_str());
                target = child ? &child->Owner() : nullptr;
            }
        }
        if (!target)
        {
            Error(At(at, ".path"), "no such child in the template");
            continue;
        }
        const std::string type = entry["component"].get<std::string>();
        Component* component = nullptr;
        // Takes the first component whose type name matches, so when an object has several of one
        // type, only the first can be overridden.
        for (const auto& candidate : target->Components())
            if (type == candidate->TypeName())
            {
                component = candidate.get();
                break;
            }
        if (!component)
        {
            Error(At(at, ".component"), "the template object has no " + type);
            continue;
        }
        // Queued, not read, so an override may also refer to ids that appear later in this file.
        // If two overrides set the same field, the later one in the array wins.
        mPending.push_back({component, &entry["fields"], mPaths.Key(at, "fields")});
    }
    return copy;
}

void SceneBuilder::BuildComponents(GameObject& object, const nlohmann::json& list, JsonPath::Id path)
{
    if (!list.is_array())
    {
        Error(At(path), "expected an array");
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        const nlohmann::json& json = list[i];
        const JsonPath::Id at = mPaths.Index(path, i);
        if (!json.is_object() || !json.contains("type") || !json["type"].is_string())
        {
            Error(At(at), "a component is an object with a \"type\"");
            continue;
        }
        const std::string type = json["type"].get<std::string>();
        const ComponentRegistry::Entry* entry = ComponentRegistry::Global().Find(type);
        if (!entry)
        {
            Error(At(at, ".type"), "unknown component type \"" + type + "\"");
            continue;
        }
        // Compares with what the object already holds, including entries added earlier from this
        // list: of two equal types the first stays and the second is an error.
        if (entry->disallowMultiple)
        {
            bool duplicate = false;
            for (const auto& existing : object.Components())
                duplicate = duplicate || type == existing->TypeName();
            if (duplicate)
            {
                Error(At(at, ".type"), "\"" + object.Name() + "\" may have only one " + type);
                continue;
            }
        }
        Component* component = ComponentRegistry::Global().AddTo(object, *entry);
        if (!component)
            continue;
        Register(json, *component, at);
        for (auto it = json.begin(); it != json.end(); ++it)
        {
            const std::string& key = it.key();
            if (key == "type" || key == "id" || key == "fields")
                continue;
            // The type test is part of the match, so "enabled": 1 goes on to the last branch and
            // is reported.
            if (key == "enabled" && it.value().is_boolean())
                component->SetEnabled(it.value().get<bool>());
            else if (key == "bind" && it.value().is_boolean())
            {
                // "bind": false is accepted and has no effect.
                if (it.value().get<bool>())
                    mServices.push_back(component);
            }
            else
                Error(At(at, "." + key), "unknown key \"" + key + "\"");
        }
        // Stores a pointer into the document, which must therefore stay alive and unchanged until
        // ReadAllFields has run. A component without "fields" is not queued and keeps its
        // defaults.
        if (json.contains("fields"))
            mPending.push_back({component, &json["fields"], mPaths.Key(at, "fields")});
    }
}

// Accepts "id" or "id/child/child". For "door/hinge/pin" it looks up "door" in this file's ids,
// then finds the child "hinge" and its child "pin" by name. On failure it returns null and fills
// error, leaving it to the caller to report.
Object* SceneBuilder::ResolveRef(const std::string& ref, const RefTarget& target, std::string& error)
{
    const std::size_t slash = ref.find('/');
    auto found = mIds.find(ref.substr(0, slash));
    if (found == mIds.end())
    {
        error = "no object or component with id \"" + ref.substr(0, slash) + "\" in this file";
        return nullptr;
    }
    Object* object = found->second;
    if (slash != std::string::npos)
    {
        // The map holds components too, so the type must be checked before walking to children.
        auto* start = dynamic_cast<GameObject*>(object);
        if (!start)
        {
            error = "\"" + ref.substr(0, slash) + "\" is a component; only objects have children";
            return nullptr;
        }
        std::string rest = ref.substr(slash + 1);
        GameObject* node = start;
        while (node && !rest.empty())
        {
            const std::size_t next = rest.find('/');
            Transform* child = node->GetTransform().Find(rest.substr(0, next).c_str());
            node = child ? &child->Owner() : nullptr;
            rest = next == std::string::npos ? "" : rest.substr(next + 1);
        }
        if (!node)
        {
            error = "no child at \"" + ref + "\"";
            return nullptr;
        }
        object = node;
    }
    // The named object itself is tried first, then its components in order, and the first one
    // accepted wins. This lets a reference to a component type name just the object that carries
    // it. A component id gets no such search, as the cast yields null.
    if (target.accepts(object))
        return object;
    if (auto* asObject = dynamic_cast<GameObject*>(object))
        for (const auto& component : asObject->Components())
            if (target.accepts(component.get()))
                return component.get();
    error = "\"" + ref + "\" is not (and has no component) of the referenced type";
    return nullptr;
}

void SceneBuilder::ReadAllFields()
{
    // Overrides were queued after the template's own values: reading in
    // order lets them win.
    for (const PendingFields& pending : mPending)
    {
        // The path text lives only as long as this one reader, so the rendered paths of a deep
        // tree are never all held at once. Nothing called in this loop may add to mPending, since
        // growing the vector would invalidate the iteration.
        JsonFieldReader reader(*pending.fields, mPaths.Render(pending.path), mFile, mErrors, &mResources,
                               [this](const std::string& ref, const RefTarget& target, std::string& error)
                               { return ResolveRef(ref, target, error); });
        pending.component->Reflect(reader);
        reader.Finish();
    }
    // The entries point into the caller's document, so they must not outlast the build call.
    mPending.clear();
}

} // namespace Engine
