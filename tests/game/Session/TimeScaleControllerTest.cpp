/*
 * Checks how one owner combines three inputs into the scale of a shared clock: the scale the game
 * asks for, the set of reasons that hold it paused, and an optional ceiling. A hold forces the
 * clock to 0; otherwise the clock gets the smaller of scale and ceiling. The inputs are remembered
 * separately, so lifting a hold or the ceiling brings back the latest requested scale, even one
 * set in the meantime.
 */
#include "game/Session/TimeScaleController.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

using DefaultNamespace::EPauseReason;
using DefaultNamespace::TimeScaleController;

// Holds are tracked by reason: with the dialog and the lost focus both holding, releasing one
// leaves the clock at 0. The scale of 1 set during the pause replaces the earlier 0.05, so the
// last release yields 1.
TEST(TimeScaleControllerTest, PausesHoldTheClockAndGiveBackTheScaleTheGameHad)
{
    auto time = std::make_shared<Engine::Time>();
    TimeScaleController owner(time);
    owner.SetScale(0.05f); // the loss slow motion
    owner.Hold(EPauseReason::QuitDialog);
    owner.Hold(EPauseReason::Focus);
    EXPECT_EQ(time->TimeScale(), 0.0f);
    owner.Release(EPauseReason::Focus);
    EXPECT_EQ(time->TimeScale(), 0.0f) << "the dialog still holds the game";
    owner.SetScale(1.0f); // the revive, behind the dialog
    EXPECT_EQ(time->TimeScale(), 0.0f);
    owner.Release(EPauseReason::QuitDialog);
    EXPECT_EQ(time->TimeScale(), 1.0f);
    owner.Release(EPauseReason::Advertisement); // never held: nothing changes
    EXPECT_EQ(time->TimeScale(), 1.0f);
    EXPECT_FALSE(owner.IsPaused());
}

// Negative, NaN and infinite requests are all stored as 0, so Scale() reports the corrected value
// too and not only the clock.
TEST(TimeScaleControllerTest, AScaleOfNoNumberOrBelowZeroStopsTheGameRatherThanTheClocks)
{
    auto time = std::make_shared<Engine::Time>();
    TimeScaleController owner(time);
    for (const float bad :
         {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        owner.SetScale(bad);
        EXPECT_EQ(owner.Scale(), 0.0f);
        EXPECT_EQ(time->TimeScale(), 0.0f);
    }
}

} // namespace

namespace
{

TEST(TimeScaleControllerTest, ACeilingSlowsTheGameWithoutForgettingTheFlowsScaleOrThePauses)
{
    auto time = std::make_shared<Engine::Time>();
    TimeScaleController owner(time);
    // With a requested scale of 1 and a ceiling of 0.05 the clock runs at 0.05. A request of 0.02
    // is already lower and passes unchanged, and a later request of 1 is capped at 0.05 again.
    owner.SetCeiling(0.05f);
    EXPECT_EQ(time->TimeScale(), 0.05f);
    EXPECT_EQ(owner.Scale(), 1.0f) << "the flows' scale is untouched";
    owner.SetScale(0.02f); // the loss slides below the ceiling
    EXPECT_EQ(time->TimeScale(), 0.02f);
    owner.Hold(EPauseReason::Focus);
    EXPECT_EQ(time->TimeScale(), 0.0f);
    owner.Release(EPauseReason::Focus);
    EXPECT_EQ(time->TimeScale(), 0.02f);
    owner.SetScale(1.0f); // a revive under the ceiling
    EXPECT_EQ(time->TimeScale(), 0.05f);
    owner.ClearCeiling();
    EXPECT_EQ(time->TimeScale(), 1.0f);
    owner.SetCeiling(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(time->TimeScale(), 0.0f) << "a ceiling of no number stops the game rather than the clocks";
    owner.ClearCeiling();
    EXPECT_EQ(time->TimeScale(), 1.0f);
}

} // namespace
