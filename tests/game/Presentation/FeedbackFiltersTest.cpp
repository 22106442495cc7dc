/*
 * Runs two feedback filters over one table of ids: the Android filter must pass exactly the ids
 * marked true, while the iOS filter must pass each id in the table, T::None included.
 */
#include "game/Presentation/AndroidFeedbackFilter.h"
#include "game/Presentation/IosFeedbackFilter.h"

#include "library/Miscellaneous/Controller/FeedbackTypes.h"

#include "engine/scene/World.h"

#include <gtest/gtest.h>

namespace
{

using DefaultNamespace::Game::Scripts::AndroidFeedbackFilter;
using DefaultNamespace::Game::Scripts::IosFeedbackFilter;
using T = LibraryOrlix::Miscellaneous::Controller::FeedbackTypes;

// An empty component, needed only because ShouldApply takes the calling component as its first
// argument.
class Caller final : public Engine::Component
{
    VL_COMPONENT(Caller)
};

TEST(FeedbackFiltersTest, ThePhoneFilterLetsOnlyItsKindsThroughAndTheOtherLetsAll)
{
    Engine::World world;
    Caller& caller = *world.CreateObject("caller").AddComponent<Caller>();
    AndroidFeedbackFilter android;
    IosFeedbackFilter ios;
    struct Case
    {
        int id;
        bool android;
    };
    const Case cases[] = {
        {T::ComputerPlayerDies, true}, {T::CoverBreakOut, true},  {T::StartCover, true},
        {T::EdgeClimb, true},          {T::StartJump, true},      {T::EndJump, true},
        {T::PlayerDie, true},          {T::Upgrade, true},        {T::Footstep, false},
        {T::CurrencySpawn, false},     {T::CurrencyCount, false}, {T::Revive, false},
        {T::PunchChestSingle, false},  {T::None, false},
    };
    for (const Case& c : cases)
    {
        // The checks are not fatal, so the loop goes on after a mismatch; the streamed id tells
        // which row failed.
        EXPECT_EQ(android.ShouldApply(caller, c.id), c.android) << c.id;
        EXPECT_TRUE(ios.ShouldApply(caller, c.id)) << c.id;
    }
}

} // namespace
