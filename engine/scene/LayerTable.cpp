/*
 * Holds the project's layer names, one row of collision bits per layer, and named layer masks.
 * Loading parses and checks everything into local copies and replaces the members only at the end,
 * so a failed load leaves the table as it was and explains itself in the error text. Lookups come
 * in a silent form, the Find methods, and a reporting form built on them. Collision rows are kept
 * symmetric by writing both layers' rows together.
 */
#include "engine/scene/LayerTable.h"

#include "engine/core/Assert.h"

#include "engine/io/backend/JsonText.h"

#include <fstream>
#include <sstream>

namespace Engine
{

LayerTable::LayerTable()
{
    // Slot 3 and those from 6 up stay empty, which the lookups treat as unnamed.
    mNames[0] = "Default";
    mNames[1] = "TransparentFX";
    mNames[2] = "Ignore Raycast";
    mNames[4] = "Water";
    mNames[5] = "UI";
}

LayerTable& LayerTable::Project()
{
    // Built on the first call and shared by every caller.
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
    // The contains test comes first because operator[] on a non-const object would insert a
    // missing key as null.
    if (!root.is_object() || !root.contains("layers") || !root["layers"].is_object())
    {
        error = "layer table must be an object with a \"layers\" object";
        return false;
    }
    // A misspelt key such as "mask" fails the load instead of being silently ignored.
    for (auto& [key, value] : root.items())
        if (key != "layers" && key != "ignore" && key != "masks")
        {
            error = "unknown key \"" + key + "\" (a layer table has \"layers\", \"ignore\" and \"masks\")";
            return false;
        }
    // Starts empty, so the constructor's default names survive a load only if the file lists them.
    std::array<std::string, cCount> names;
    for (auto& [key, value] : root["layers"].items())
    {
        int index = -1;
        try
        {
            // stoi stops at the first non-digit: "3x" yields 3 with one of two characters used,
            // and is refused. Text without a number, or a number too large for int, throws and
            // ends as -1 too.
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
    // Names must be unique because lookups return the first match; unnamed slots may repeat.
    for (int i = 0; i < cCount; ++i)
        for (int j = i + 1; j < cCount; ++j)
            if (!names[i].empty() && names[i] == names[j])
            {
                error = "layer name \"" + names[i] + "\" is used twice";
                return false;
            }

    // Searches the names just read, not the members, which still hold the previous table. Empty
    // text is refused, as it would otherwise match the first unnamed slot.
    auto layerOf = [&names](const nlohmann::json& name) -> int
    {
        if (!name.is_string() || name.get<std::string>().empty())
            return -1;
        for (int i = 0; i < cCount; ++i)
            if (names[static_cast<std::size_t>(i)] == name.get<std::string>())
                return i;
        return -1;
    };
    // Error text only: a non-string value is shown as its JSON, since reading it as a string would
    // throw.
    auto describe = [](const nlohmann::json& name)
    { return name.is_string() ? name.get<std::string>() : name.dump(); };

    // The file lists exceptions: each pair below only clears bits from this starting state.
    std::array<std::uint32_t, cCount> collisions = AllCollide();
    if (root.contains("ignore"))
    {
        const nlohmann::json& pairs = root["ignore"];
        if (!pairs.is_array())
        {
            error = "\"ignore\" must be an array of layer-name pairs";
            return false;
        }
        for (std::size_t i = 0; i < pairs.size(); ++i)
        {
            const nlohmann::json& pair = pairs[i];
            if (!pair.is_array() || pair.size() != 2)
            {
                error = "ignore[" + std::to_string(i) + "] must be a pair of layer names";
                return false;
            }
            const int a = layerOf(pair[0]);
            const int b = layerOf(pair[1]);
            if (a < 0 || b < 0)
            {
                error = "ignore[" + std::to_string(i) + "]: layer \"" + describe(a < 0 ? pair[0] : pair[1]) +
                        "\" is not in the table";
                return false;
            }
            // For layers 1 and 4 this clears bit 4 (0x10) in row 1 and bit 1 (0x2) in row 4. A
            // layer paired with itself clears the same bit twice, which changes nothing. The
            // unsigned 1u keeps the shift valid up to bit 31.
            collisions[static_cast<std::size_t>(a)] &= ~(1u << b);
            collisions[static_cast<std::size_t>(b)] &= ~(1u << a);
        }
    }

    std::vector<std::pair<std::string, LayerMask>> masks;
    if (root.contains("masks"))
    {
        if (!root["masks"].is_object())
        {
            error = "\"masks\" must be an object of mask names to arrays of layer names";
            return false;
        }
        for (auto& [name, layers] : root["masks"].items())
        {
            if (name.empty() || !layers.is_array())
            {
                error = "mask \"" + name + "\" must be a non-empty name with an array of layer names";
                return false;
            }
            LayerMask mask;
            for (const nlohmann::json& layerName : layers)
            {
                const int layer = layerOf(layerName);
                if (layer < 0)
                {
                    error =
                        "mask \"" + name + "\": layer \"" + describe(layerName) + "\" is not in the table";
                    return false;
                }
                // Layers 0 and 5 add 1 and 32, giving 33; naming a layer twice has no further
                // effect.
                mask.bits |= 1u << layer;
            }
            masks.emplace_back(name, mask);
        }
    }

    // Past the last check, nothing can be refused any more. Names, collisions and masks are
    // replaced whole, so sections left out of the file do not keep earlier values.
    mNames = names;
    mCollisions = collisions;
    mMasks = std::move(masks);
    return true;
}

void LayerTable::SetCollides(int layerA, int layerB, bool collides)
{
    if (!VL_VERIFY(layerA >= 0 && layerA < cCount && layerB >= 0 && layerB < cCount,
                   "Layers {} and {} are not in 0..31", layerA, layerB))
        return;
    const std::uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
    // With equal layers both references name the same row, and the second write repeats the first.
    auto& rowA = mCollisions[static_cast<std::size_t>(layerA)];
    auto& rowB = mCollisions[static_cast<std::size_t>(layerB)];
    rowA = collides ? rowA | bitB : rowA & ~bitB;
    rowB = collides ? rowB | bitA : rowB & ~bitA;
}

// Leaves the output mask untouched when the name is not found.
bool LayerTable::FindNamedMask(std::string_view name, LayerMask& mask) const
{
    for (const auto& [maskName, value] : mMasks)
        if (maskName == name)
        {
            mask = value;
            return true;
        }
    return false;
}

LayerMask LayerTable::NamedMask(std::string_view name) const
{
    LayerMask mask;
    // The lookup inside the check is what fills the mask; an unknown name is reported and the
    // default mask returned.
    VL_VERIFY(FindNamedMask(name, mask),
              "Query mask \"{}\" is not in the project's layer table (assets/Project/Layers.json)", name);
    return mask;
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
    // Unnamed slots hold empty strings, so an empty query would match one of them.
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
    // Static, so the reference returned for an out-of-range layer stays valid after the call.
    static const std::string cNone;
    return layer >= 0 && layer < cCount ? mNames[layer] : cNone;
}

LayerMask LayerTable::GetMask(std::initializer_list<std::string_view> names) const
{
    LayerMask mask;
    for (std::string_view name : names)
    {
        // An unknown name is reported and skipped while the others still count: with the
        // constructor's names, "Water" and "UI" give 16 | 32 = 48.
        const int layer = NameToLayer(name);
        if (layer >= 0)
            mask.bits |= 1u << layer;
    }
    return mask;
}

void LayerTable::SetName(int layer, std::string name)
{
    // An empty name makes the layer impossible to find by name.
    if (VL_VERIFY(layer >= 0 && layer < cCount, "Layer {} is not in 0..31", layer))
        mNames[layer] = std::move(name);
}

} // namespace Engine
