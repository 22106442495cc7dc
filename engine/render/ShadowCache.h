#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace Engine
{

// One static caster as the cached shadow map holds it: when any of these
// differ, the map is out of date.
struct ShadowCasterKey
{
    std::uint64_t meshId = 0;
    std::uint64_t meshVersion = 0;
    int subMesh = 0;
    int cullMode = 0;
    glm::mat4 localToWorld{1.0f};

    bool operator==(const ShadowCasterKey& other) const = default;
};

// Decides when the map of the static casters (level geometry) can be kept
// from an earlier frame: it covers a light-space box with room around the
// part of the view that needs shadows and is drawn again only when the view
// leaves that box or a static caster changes. Each frame then draws the
// moving casters alone, over a copy of it.
//
// It refuses (and says so once in the log) where keeping the map would cost
// more or could be wrong: more static casters than it can compare, or a map
// invalidated in most recent frames (a static caster that keeps changing, a
// view that jumps); those frames draw every caster, as without a cache.
class ShadowCache
{
public:
    static constexpr std::size_t cCapacity = 4096;
    // A map drawn again in this many of the last 16 frames is not worth
    // keeping: the cache rests for cRestFrames.
    static constexpr int cThrashRenders = 8;
    static constexpr int cRestFrames = 300;

    struct Plan
    {
        bool cached = false;       // false: draw every caster into the frame's map
        bool renderStatic = false; // the static map is out of date: draw it first
        glm::vec3 low{0.0f};       // the box the map covers, in light space
        glm::vec3 high{0.0f};
    };

    // `low`..`high` is the box the view needs this frame (casters' room
    // towards the light included); `statics` every static caster;
    // `mapSize` the map's texels per side.
    Plan Update(const glm::vec3& low, const glm::vec3& high, std::span<const ShadowCasterKey> statics,
                int mapSize);
    // Forget the map (a new shadow map, another quality level, refused by
    // the driver).
    void Invalidate() { mValid = false; }
    // The driver has no room for the second map: never cache again.
    void Refuse();

    std::uint64_t StaticRenders() const { return mStaticRenders; }
    bool Resting() const { return mRestFrames > 0; }

private:
    bool Covers(const glm::vec3& low, const glm::vec3& high) const;

    std::vector<ShadowCasterKey> mStatics;
    glm::vec3 mLow{0.0f};
    glm::vec3 mHigh{0.0f};
    int mMapSize = 0;
    bool mValid = false;
    bool mRefused = false;
    std::uint16_t mHistory = 0; // bit i: the map was drawn i frames ago
    int mRestFrames = 0;
    bool mWarnedCapacity = false;
    bool mWarnedThrash = false;
    std::uint64_t mStaticRenders = 0;
};

} // namespace Engine
