// When the static casters' shadow map may be kept, and when it must not.
#include "engine/render/ShadowCache.h"
#include "tests/support/LogCapture.h"

#include <glm/ext/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <vector>

namespace
{

using Engine::ShadowCache;
using Engine::ShadowCasterKey;

// Each key gets its own first number, 1 to count, and its own place, one unit apart along x, so no
// two are equal. Level(20) runs from x = 0 to x = 19.
std::vector<ShadowCasterKey> Level(int count)
{
    std::vector<ShadowCasterKey> keys;
    for (int i = 0; i < count; ++i)
        keys.push_back({static_cast<std::uint64_t>(i + 1), 1, 0, 2,
                        glm::translate(glm::mat4(1.0f), glm::vec3(static_cast<float>(i), 0.0f, 0.0f))});
    return keys;
}

const glm::vec3 cLow(-10.0f, -10.0f, -60.0f);
const glm::vec3 cHigh(10.0f, 15.0f, 20.0f);

TEST(ShadowCacheTest, KeepsTheMapUntilTheViewLeavesItsBoxOrACasterChanges)
{
    struct Step
    {
        const char* what;
        glm::vec3 shift;   // of the needed box
        bool moveACaster;  // a static caster's matrix changes
        bool renderStatic; // expected
    };
    // The steps share one cache, so their order matters: each expected value depends on the box
    // and casters the steps before it left behind.
    const Step steps[] = {
        {"first frame", glm::vec3(0.0f), false, true},
        {"same view", glm::vec3(0.0f), false, false},
        {"a small move stays inside the margin", glm::vec3(1.0f, 0.5f, 0.0f), false, false},
        {"a caster moved", glm::vec3(1.0f, 0.5f, 0.0f), true, true},
        {"back to still", glm::vec3(1.0f, 0.5f, 0.0f), false, false},
        {"the view left the box", glm::vec3(40.0f, 0.0f, 0.0f), false, true},
    };
    ShadowCache cache;
    std::vector<ShadowCasterKey> casters = Level(20);
    for (const Step& step : steps)
    {
        // The matrix changes before Update, so that same call has to notice it. The change stays
        // in the list, so the next step passes only if the cache took over the moved matrix when
        // it drew.
        if (step.moveACaster)
            casters[3].localToWorld = glm::translate(casters[3].localToWorld, glm::vec3(0.0f, 1.0f, 0.0f));
        const ShadowCache::Plan plan = cache.Update(cLow + step.shift, cHigh + step.shift, casters, 1024);
        EXPECT_TRUE(plan.cached) << step.what;
        EXPECT_EQ(plan.renderStatic, step.renderStatic) << step.what;
        // The kept box always holds what the view needs.
        EXPECT_TRUE(glm::all(glm::lessThanEqual(plan.low, cLow + step.shift))) << step.what;
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(plan.high, cHigh + step.shift))) << step.what;
    }
    // The three are the first frame, the moved caster and the view that left the box. That last
    // shift takes the needed x range from -10..10 to 30..50.
    EXPECT_EQ(cache.StaticRenders(), 3u);
}

TEST(ShadowCacheTest, ANewMapSizeOrAnInvalidationDrawsTheMapAgain)
{
    ShadowCache cache;
    const std::vector<ShadowCasterKey> casters = Level(5);
    ASSERT_TRUE(cache.Update(cLow, cHigh, casters, 1024).renderStatic);
    // Box and casters are those of the call before, so only the new size can be the cause.
    EXPECT_TRUE(cache.Update(cLow, cHigh, casters, 2048).renderStatic);
    // The size stays at 2048 from here on; without this call the next Update would have nothing
    // new to draw for.
    cache.Invalidate();
    EXPECT_TRUE(cache.Update(cLow, cHigh, casters, 2048).renderStatic);
    // An empty list is a change too: a map kept here would go on showing the shadows of the five
    // casters that are gone.
    EXPECT_TRUE(cache.Update(cLow, cHigh, {}, 2048).renderStatic) << "every static caster went";
}

TEST(ShadowCacheTest, MoreCastersThanItComparesDrawEveryCasterAndSaySoOnce)
{
    TestSupport::LogCapture log;
    ShadowCache cache;
    const std::vector<ShadowCasterKey> casters = Level(static_cast<int>(ShadowCache::cCapacity) + 1);
    // Several frames over the limit, so that a warning given on each of them would show up as
    // five.
    for (int frame = 0; frame < 5; ++frame)
    {
        const ShadowCache::Plan plan = cache.Update(cLow, cHigh, casters, 1024);
        EXPECT_FALSE(plan.cached);
        EXPECT_EQ(plan.low, cLow) << "the uncached map covers the view's box";
    }
    EXPECT_EQ(log.Texts(Engine::Log::ELevel::Warning).size(), 1u);
    // Back under the limit, it caches again.
    EXPECT_TRUE(cache.Update(cLow, cHigh, Level(10), 1024).cached);
}

TEST(ShadowCacheTest, AMapInvalidatedEveryFrameRestsTheCacheAndSaysSoOnce)
{
    TestSupport::LogCapture log;
    ShadowCache cache;
    std::vector<ShadowCasterKey> casters = Level(10);
    int cachedFrames = 0;
    for (int frame = 0; frame < 40; ++frame)
    {
        // A "static" caster that moves every frame.
        casters[0].localToWorld = glm::translate(casters[0].localToWorld, glm::vec3(0.1f, 0.0f, 0.0f));
        cachedFrames += cache.Update(cLow, cHigh, casters, 1024).cached ? 1 : 0;
    }
    EXPECT_TRUE(cache.Resting());
    // Every frame moves a caster, so every cached frame also draws the map. The draw that would
    // bring the count to cThrashRenders is the first one refused, hence one less.
    EXPECT_EQ(cachedFrames, ShadowCache::cThrashRenders - 1) << "cached until the history filled";
    EXPECT_EQ(log.Texts(Engine::Log::ELevel::Warning).size(), 1u);

    // After its rest it caches again (and does not say it twice).
    for (int frame = 0; frame < ShadowCache::cRestFrames; ++frame)
        cache.Update(cLow, cHigh, casters, 1024);
    // The casters have held still since the loop above, so nothing sends the cache back to rest.
    EXPECT_TRUE(cache.Update(cLow, cHigh, casters, 1024).cached);
    EXPECT_EQ(log.Texts(Engine::Log::ELevel::Warning).size(), 1u);
}

TEST(ShadowCacheTest, RefusedByTheDriverItNeverCachesAgain)
{
    TestSupport::LogCapture log;
    ShadowCache cache;
    cache.Refuse();
    // A second refusal must be harmless and silent: the test expects one warning for both.
    cache.Refuse();
    EXPECT_FALSE(cache.Update(cLow, cHigh, Level(3), 1024).cached);
    EXPECT_EQ(log.Texts(Engine::Log::ELevel::Warning).size(), 1u);
}

} // namespace
