#include "game/Player/HitStop.h"
#include "game/Session/TimeScaleController.h"

#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace
{

using DefaultNamespace::EPauseReason;
using DefaultNamespace::HitStop;
using DefaultNamespace::TimeScaleController;

// Real frames of 1/60 s: the clock's scale applies to scaled tweens the way
// the runtime applies it.
class HitStopTest : public testing::Test
{
protected:
    static constexpr float cFrame = 1.0f / 60.0f;

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            tweens->Update(cFrame * time->TimeScale(), cFrame);
            lowest = std::min(lowest, time->TimeScale());
        }
    }

    std::shared_ptr<Engine::Time> time = std::make_shared<Engine::Time>();
    std::shared_ptr<Engine::TweenManager> tweens = std::make_shared<Engine::TweenManager>();
    std::shared_ptr<TimeScaleController> owner = std::make_shared<TimeScaleController>(time);
    float lowest = 1.0f;
};

TEST_F(HitStopTest, AFreezeDipsToAnInstantOfSlowMotionAndGivesBackExactlyTheScaleItFound)
{
    struct Case
    {
        const char* name;
        float power;
        int framesAtMost; // real frames until the game runs at 1 again
    };
    for (const Case& c : {Case{"base power", 1.0f, 40}, Case{"twice the power: half as long", 2.0f, 20},
                          Case{"a power of no use falls back to 1", -3.0f, 40}})
    {
        lowest = 1.0f;
        HitStop hitStop(owner, tweens);
        hitStop.Play(c.power);
        int frames = 0;
        do
        {
            Frames(1);
            ++frames;
        } while (hitStop.IsPlaying() && frames < 400);
        EXPECT_NEAR(lowest, HitStop::cScale, 1e-4f) << c.name;
        EXPECT_LE(frames, c.framesAtMost) << c.name;
        EXPECT_EQ(time->TimeScale(), 1.0f) << c.name;
        EXPECT_FALSE(owner->HasCeiling()) << c.name;
    }
}

TEST_F(HitStopTest, TheQuitDialogsZeroAndTheLossSlowMotionSurviveIt)
{
    // The quit dialog opens mid-freeze: the game stays still while it is
    // open and runs again at 1 once the freeze has run out after it closes.
    {
        HitStop hitStop(owner, tweens);
        hitStop.Play(1.0f);
        Frames(3);
        owner->Hold(EPauseReason::QuitDialog);
        Frames(60);
        EXPECT_EQ(time->TimeScale(), 0.0f) << "the dialog holds the game";
        owner->Release(EPauseReason::QuitDialog);
        Frames(120);
        EXPECT_EQ(time->TimeScale(), 1.0f);
    }
    // A blow while the dialog is already open changes nothing until it closes.
    {
        owner->Hold(EPauseReason::QuitDialog);
        HitStop hitStop(owner, tweens);
        hitStop.Play(1.0f);
        Frames(10);
        EXPECT_EQ(time->TimeScale(), 0.0f);
        owner->Release(EPauseReason::QuitDialog);
        Frames(120);
        EXPECT_EQ(time->TimeScale(), 1.0f);
    }
    // The loss slows the game to 0.05 over a second of real time; a blow in
    // the middle of that must not bring it back to 1.
    {
        owner->SetScale(1.0f);
        tweens
            ->To<float>([this] { return owner->Scale(); }, [this](const float& s) { owner->SetScale(s); },
                        0.05f, 1.0f)
            .SetUnscaled();
        Frames(20);
        HitStop hitStop(owner, tweens);
        hitStop.Play(1.0f);
        Frames(600);
        EXPECT_FALSE(hitStop.IsPlaying());
        EXPECT_NEAR(time->TimeScale(), 0.05f, 1e-6f) << "the loss slow motion is what the game runs at";
    }
}

TEST_F(HitStopTest, OnlyAnArmedBlowFreezesAndOnlyOnce)
{
    HitStop hitStop(owner, tweens);
    hitStop.OnSlomo();
    EXPECT_FALSE(hitStop.IsPlaying()) << "no attack armed it (the finishing punch on the chest)";
    hitStop.Arm(1.0f);
    hitStop.Arm(1.0f); // a second attack before the first one's blow
    hitStop.OnSlomo();
    EXPECT_TRUE(hitStop.IsPlaying());
    Frames(120);
    hitStop.OnSlomo();
    EXPECT_FALSE(hitStop.IsPlaying()) << "each blow freezes once";
}

TEST_F(HitStopTest, DroppedMidFreezeItLiftsItsCeiling)
{
    {
        HitStop hitStop(owner, tweens);
        hitStop.Play(1.0f);
        Frames(2);
        EXPECT_LT(time->TimeScale(), 1.0f);
    } // the player's context went with its level
    EXPECT_EQ(time->TimeScale(), 1.0f);
    Frames(60);
    EXPECT_EQ(time->TimeScale(), 1.0f);
    HitStop alone; // no time-scale owner: no freeze, no harm
    alone.Play(1.0f);
    EXPECT_FALSE(alone.IsPlaying());
}

} // namespace
