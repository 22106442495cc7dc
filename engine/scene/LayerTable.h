#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine
{

// A set of layers as a bit mask (bit i = layer i).
struct LayerMask
{
    std::uint32_t bits = 0;

    static constexpr LayerMask All() { return {0xffffffffu}; }
    static constexpr LayerMask Of(int layer) { return {1u << static_cast<unsigned>(layer)}; }
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    friend bool operator==(LayerMask, LayerMask) = default;
};

// The project's 32 named layers. Project configuration: loaded once at start
// from assets/Project/Layers.json; unnamed slots are empty strings.
class LayerTable
{
public:
    static constexpr int cCount = 32;

    // Built-in names only (the ones every project has).
    LayerTable();

    // The table the running game uses.
    static LayerTable& Project();

    // Parses {"layers": {"0": "Default", "8": "Ground", ...}}. On error the
    // table is unchanged and `error` says what was wrong.
    bool LoadFromJson(std::string_view text, std::string& error);
    bool LoadFromFile(const std::string& path, std::string& error);

    // -1 (reported) for a name that is not in the table.
    int NameToLayer(std::string_view name) const;
    // Same, without reporting: for code that probes.
    int FindLayer(std::string_view name) const;
    const std::string& LayerToName(int layer) const;
    // Unknown names are reported and left out of the mask.
    LayerMask GetMask(std::initializer_list<std::string_view> names) const;

    void SetName(int layer, std::string name);

private:
    std::array<std::string, cCount> mNames;
};

} // namespace Engine
