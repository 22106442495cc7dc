/*
 * Tests how a respawn place is picked from the positions a player has passed through. Samples are
 * pushed in order and taken back newest first, and each one is dropped while some living opponent
 * rejects it. The cases cover the single rejection rules, what is returned when no sample passes
 * or none exists, and what a record of limited size keeps.
 */
#include "game/Player/PlayerTrack.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <vector>

namespace
{

using DefaultNamespace::PlayerTrack;
using DefaultNamespace::TrackOpponent;

// The sample positions in the tests are worked out from these two distances, so they have to
// change together.
constexpr float cSight = 100.0f;
constexpr float cMinDistance = 5.0f;

// An opponent at `x` on the z = 0 line whose view area is everything in
// front of it (+z) within its sight.
TrackOpponent Watcher(float x, bool dead = false, bool looking = false)
{
    TrackOpponent opponent;
    opponent.position = {x, 0, 0};
    opponent.isDead = dead;
    opponent.isLookingForPlayer = looking;
    // The area is a wedge opening 45 degrees to each side: from x = 0 it holds (0, 0, 10), but not
    // (1, 0, 1), since 1 < 1 is false. Sight is not applied here; it is passed separately as
    // cSight. Capturing x by value keeps the function valid after Watcher returns.
    opponent.inViewArea = [x](const glm::vec3& p) { return p.z > 0.0f && std::abs(p.x - x) < p.z; };
    return opponent;
}

// Each call uses up samples of the track it is given. An empty result compares unequal to any
// position, so the tests can compare it directly.
std::optional<glm::vec3> Choose(PlayerTrack& track, const std::vector<TrackOpponent>& opponents)
{
    return track.GetRespawnPosition(opponents, cSight, cMinDistance);
}

TEST(PlayerTrackTest, WithoutLivingOpponentsSamplesComeBackNewestFirst)
{
    PlayerTrack track;
    track.Push({0, 0, 1});
    track.Push({0, 0, 2});
    // The opponent is dead yet still marked as looking, which shows that death overrides the rule
    // that would otherwise reject each sample.
    const std::vector<TrackOpponent> none{Watcher(0, /*dead*/ true, /*looking*/ true)};
    EXPECT_EQ(Choose(track, none), glm::vec3(0, 0, 2));
    EXPECT_EQ(Choose(track, none), glm::vec3(0, 0, 1));
    EXPECT_EQ(track.Count(), 0u);
}

TEST(PlayerTrackTest, EachRuleRejectsASampleOnItsOwn)
{
    struct Case
    {
        const char* what;
        glm::vec3 sample;
        TrackOpponent opponent;
        bool rejected;
    };
    // Sight plus 1 is 101, so 100.5 is rejected and 101.5 passes. Behind the opponent only the
    // minimum of 5 counts: 4 away is rejected, 6 is not.
    const std::vector<Case> cases{
        {"in the cone within sight + 1", {0, 0, 100.5f}, Watcher(0), true},
        {"in the cone but past sight + 1", {0, 0, 101.5f}, Watcher(0), false},
        {"near but behind it", {0, 0, -4.0f}, Watcher(0), true},
        {"behind it and beyond the minimum", {0, 0, -6.0f}, Watcher(0), false},
        {"far, but it is looking for the player", {0, 0, -60.0f}, Watcher(0, false, true), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayerTrack::Rejects(c.opponent, c.sample, cSight, cMinDistance), c.rejected) << c.what;
}

TEST(PlayerTrackTest, RejectedSamplesAreConsumedUntilASafeOne)
{
    PlayerTrack track;
    track.Push({30, 0, -20}); // safe: behind the opponent, far away
    track.Push({0, 0, 10});   // seen
    // This sample lies on the edge of the wedge and so is not seen; it falls to the distance rule
    // alone, being about 1.4 away.
    track.Push({1, 0, 1});    // too close
    EXPECT_EQ(Choose(track, {Watcher(0)}), glm::vec3(30, 0, -20));
    EXPECT_EQ(track.Count(), 0u) << "every sample examined is used up";
}

TEST(PlayerTrackTest, WhenEverySampleIsRejectedTheOldestIsReturned)
{
    PlayerTrack track;
    track.Push({0, 0, 3});
    track.Push({0, 0, 4});
    EXPECT_EQ(Choose(track, {Watcher(0, false, true)}), glm::vec3(0, 0, 3));
    EXPECT_EQ(track.Count(), 0u);
}

TEST(PlayerTrackTest, AnEmptyRecordFallsBackToTheStartPlaceInsteadOfFailing)
{
    PlayerTrack track;
    EXPECT_FALSE(Choose(track, {}).has_value()) << "nothing to go back to yet";
    track.SetFallback({5, 0, 5});
    // The looking opponent would reject any sample, yet the fallback is returned: it is not put
    // through the rules.
    EXPECT_EQ(Choose(track, {Watcher(0, false, true)}), glm::vec3(5, 0, 5));
    EXPECT_EQ(Choose(track, {}), glm::vec3(5, 0, 5)) << "the fallback stays";
}

TEST(PlayerTrackTest, ABoundedRecordKeepsTheNewestAndTheVeryFirstSample)
{
    PlayerTrack track(3);
    for (int i = 1; i <= 10; ++i)
        track.Push({0, 0, static_cast<float>(i)});
    // Ten pushes into a record of 3 leave 8, 9 and 10 plus the first sample, 1, which is kept on
    // top of the limit.
    EXPECT_EQ(track.Count(), 4u);
    const std::vector<TrackOpponent> looking{Watcher(0, false, true)};
    EXPECT_EQ(Choose(track, looking), glm::vec3(0, 0, 1)) << "all rejected: the oldest place ever kept";
    EXPECT_EQ(track.Count(), 0u);
}

} // namespace
