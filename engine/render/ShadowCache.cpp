/*
 * Plans for each frame whether the static shadow map is reused, drawn again first, or left out.
 * Update() first checks the reasons not to cache, then compares casters, map size and box with
 * those stored at the last static draw. The new state counts as valid at once, so the caller must
 * carry out renderStatic in that same frame or call Invalidate().
 */
#include "engine/render/ShadowCache.h"

#include "engine/log/Log.h"

#include <glm/common.hpp>

#include <algorithm>
#include <bit>
#include <cmath>

namespace Engine
{
namespace
{
// Room around the needed box: at least this many metres, or this share of
// its size, so a camera following a runner redraws the static map about
// once a second rather than every frame.
constexpr float cMinMargin = 4.0f;
// A side of 40 gets a margin of 10 at each end; a side of 10 would get 2.5, so it is raised to 4.
constexpr float cMarginShare = 0.25f;
} // namespace

void ShadowCache::Refuse()
{
    if (!mRefused)
        Log::WarningFrom("Render", "The static shadow map is refused by the driver; every caster is drawn "
                                   "each frame");
    mRefused = true;
    mValid = false;
}

bool ShadowCache::Covers(const glm::vec3& low, const glm::vec3& high) const
{
    // For a needed width of 20, a new box is about 30 wide and is given up above 48. Depth is not
    // limited, as it takes no texels.
    const glm::vec3 size = mHigh - mLow;
    const glm::vec3 needed = high - low;
    // A box far larger than needed would waste the map's texels.
    const bool tooLarge =
        size.x > 2.0f * needed.x + 2.0f * cMinMargin || size.y > 2.0f * needed.y + 2.0f * cMinMargin;
    return !tooLarge && glm::all(glm::lessThanEqual(mLow, low)) &&
           glm::all(glm::greaterThanEqual(mHigh, high));
}

ShadowCache::Plan ShadowCache::Update(const glm::vec3& low, const glm::vec3& high,
                                      std::span<const ShadowCasterKey> statics, int mapSize)
{
    // Shifted before any early return, so frames without a static draw age the history too.
    mHistory = static_cast<std::uint16_t>(mHistory << 1);
    Plan plan;
    plan.low = low;
    plan.high = high;
    if (mRefused)
        return plan;
    if (mRestFrames > 0)
    {
        --mRestFrames;
        mValid = false;
        return plan;
    }
    if (statics.size() > cCapacity)
    {
        if (!mWarnedCapacity)
            Log::WarningFrom("Render",
                             "{} static shadow casters are more than the shadow cache compares ({}); every "
                             "caster is drawn each frame",
                             statics.size(), cCapacity);
        mWarnedCapacity = true;
        mValid = false;
        return plan;
    }

    // The comparison goes by position: the same casters in another order count as a change.
    const bool sameCasters = mValid && mMapSize == mapSize &&
                             std::equal(statics.begin(), statics.end(), mStatics.begin(), mStatics.end());
    if (!sameCasters || !Covers(low, high))
    {
        const glm::vec3 size = high - low;
        const glm::vec3 margin = glm::max(glm::vec3(cMinMargin), size * cMarginShare);
        mLow = low - margin;
        mHigh = high + margin;
        // Whole texels, so the static shadows land on the same texels
        // whichever box holds them.
        const glm::vec2 texel = glm::vec2(mHigh - mLow) / static_cast<float>(std::max(mapSize, 1));
        // Rounding down can only widen the box, so it still covers what is needed: with a texel of
        // 0.5, 10.3 becomes 10.0.
        mLow.x = std::floor(mLow.x / texel.x) * texel.x;
        mLow.y = std::floor(mLow.y / texel.y) * texel.y;
        mStatics.assign(statics.begin(), statics.end());
        mMapSize = mapSize;
        mValid = true;
        plan.renderStatic = true;
        ++mStaticRenders;
        mHistory |= 1u;
        if (std::popcount(mHistory) >= cThrashRenders)
        {
            if (!mWarnedThrash)
                Log::WarningFrom("Render",
                                 "The static shadow map was drawn again in {} of the last 16 frames; "
                                 "every caster is drawn each frame for a while",
                                 std::popcount(mHistory));
            mWarnedThrash = true;
            mRestFrames = cRestFrames;
            mHistory = 0;
            mValid = false;
            // The plan already asks for a static draw, so a fresh one with the unwidened box
            // replaces it.
            return Plan{false, false, low, high};
        }
    }
    plan.cached = true;
    plan.low = mLow;
    plan.high = mHigh;
    return plan;
}

} // namespace Engine
