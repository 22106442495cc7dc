#include "engine/scene/LayerTable.h"

#include "engine/core/Assert.h"

#include "engine/io/backend/JsonText.h"

#include <fstream>
#include <sstream>

namespace Engine
{

LayerTable::LayerTable()
{
    mNames[0] = "Default";
    mNames[1] = "TransparentFX";
    mNames[2] = "Ignore Raycast";
    mNames[4] = "Water";
    mNames[5] = "UI";
}

LayerTable& LayerTable::Project()
{
    static LayerTable table;
    return table;
}

bool LayerTable::LoadFromJson(std::string_view text, std::string& error)
{
    nlohmann::json root;
    if (std::string problem; !ParseJsonText(text, root, problem))
    {
        error = "layer table: " + problem;
        return false;
    }
    if (!root.is_object() || !root.contains("layers") || !root["layers"].is_object())
    {
        error = "layer table must be an object with a \"layers\" object";
        return false;
    }
    std::array<std::string, cCount> names;
    for (auto& [key, value] : root["layers"].items())
    {
        int index = -1;
        try
        {
            std::size_t used = 0;
            index = std::stoi(key, &used);
            if (used != key.size())
                index = -1;
        }
        catch (const std::exception&)
        {
            index = -1;
        }
        if (index < 0 || index >= cCount)
        {
            error = "layer index \"" + key + "\" is not in 0..31";
            return false;
        }
        if (!value.is_string())
        {
            error = "layer " + key + " must be named by a string";
            return false;
        }
        names[static_cast<std::size_t>(index)] = value.get<std::string>();
    }
    for (int i = 0; i < cCount; ++i)
        for (int j = i + 1; j < cCount; ++j)
            if (!names[i].empty() && names[i] == names[j])
            {
                error = "layer name \"" + names[i] + "\" is used twice";
                return false;
            }
    mNames = names;
    return true;
}

bool LayerTable::LoadFromFile(const std::string& path, std::string& error)
{
    std::ifstream file(path);
    if (!file)
    {
        error = "cannot open " + path;
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    if (!LoadFromJson(text.str(), error))
    {
        error = path + ": " + error;
        return false;
    }
    return true;
}

int LayerTable::FindLayer(std::string_view name) const
{
    if (name.empty())
        return -1;
    for (int i = 0; i < cCount; ++i)
        if (mNames[i] == name)
            return i;
    return -1;
}

int LayerTable::NameToLayer(std::string_view name) const
{
    const int layer = FindLayer(name);
    VL_VERIFY(layer >= 0, "Layer \"{}\" is not in the project's layer table (assets/Project/Layers.json)",
              name);
    return layer;
}

const std::string& LayerTable::LayerToName(int layer) const
{
    static const std::string cNone;
    return layer >= 0 && layer < cCount ? mNames[layer] : cNone;
}

LayerMask LayerTable::GetMask(std::initializer_list<std::string_view> names) const
{
    LayerMask mask;
    for (std::string_view name : names)
    {
        const int layer = NameToLayer(name);
        if (layer >= 0)
            mask.bits |= 1u << layer;
    }
    return mask;
}

void LayerTable::SetName(int layer, std::string name)
{
    if (VL_VERIFY(layer >= 0 && layer < cCount, "Layer {} is not in 0..31", layer))
        mNames[layer] = std::move(name);
}

} // namespace Engine
