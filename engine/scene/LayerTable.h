#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// The project's 32 named layers, which of them collide, and the named query
// masks. Project configuration: loaded once at start from
// assets/Project/Layers.json; unnamed slots are empty strings.
//   {"layers": {"0": "Default", "8": "Ground", "17": "Human Player", ...},
//    "ignore": [["Human Player", "Dead Player Fase 1"], ...],
//    "masks": {"Shoot": ["Human Player", "Ground", "Default"], ...}}
// Every pair collides unless listed under "ignore" (symmetric).
class LayerTable
{
public:
    static constexpr int cCount = 32;

    // Built-in names only (the ones every project has).
    LayerTable();

    // The table the running game uses.
    static LayerTable& Project();

    // Parses the file's text. On error the table is unchanged and `error`
    // says what was wrong (an unknown layer in a pair or mask, a name used
    // twice, an unknown key).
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

    // The collision matrix as authored (the physics world takes a copy at
    // start-up).
    bool Collides(int layerA, int layerB) const
    {
        return (mCollisions[static_cast<std::size_t>(layerA & 31)] >> (layerB & 31)) & 1u;
    }
    // Bit b: `layer` collides with layer b.
    std::uint32_t CollisionRow(int layer) const { return mCollisions[static_cast<std::size_t>(layer & 31)]; }
    void SetCollides(int layerA, int layerB, bool collides);

    // A query mask by its project name ("Shoot"); reported and empty when
    // there is no such mask.
    LayerMask NamedMask(std::string_view name) const;
    // Same, without reporting.
    bool FindNamedMask(std::string_view name, LayerMask& mask) const;
    const std::vector<std::pair<std::string, LayerMask>>& NamedMasks() const { return mMasks; }

private:
    std::array<std::string, cCount> mNames;
    std::array<std::uint32_t, cCount> mCollisions = AllCollide();
    std::vector<std::pair<std::string, LayerMask>> mMasks;

    static constexpr std::array<std::uint32_t, cCount> AllCollide()
    {
        std::array<std::uint32_t, cCount> rows{};
        for (std::uint32_t& row : rows)
            row = 0xffffffffu;
        return rows;
    }
};

} // namespace Engine
