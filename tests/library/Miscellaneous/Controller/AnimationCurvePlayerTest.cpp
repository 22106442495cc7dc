/*
 * Checks a player that runs a scaled curve over one second and reports each value through its Tick
 * event. Players come from a factory resolved from a container, and the fixture collects what they
 * report, one list per player in order of creation. Tests step the runtime frame by frame and
 * compare the play head and the reports with hand-worked values. They cover the three clock modes,
 * stopping and replaying, a curve without input range, and a factory that was not injected.
 */
#include "library/Miscellaneous/Controller/AnimationCurvePlayer.h"

#include "engine/app/Runtime.h"
#include "engine/container/Container.h"
#include "engine/scene/GameObject.h"

#include "support/FailureRecorder.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

namespace
{

using Engine::AnimationCurve;
using LibraryOrlix::Miscellaneous::Controller::AnimationCurvePlayer;
using LibraryOrlix::Miscellaneous::Model::ScaledAnimationCurve;
using Modes = AnimationCurvePlayer::Modes;

// Players made by the factory, bound in a container as the game binds it,
// inside a runtime at 100 frames per second, physics steps of 0.02 s.
class AnimationCurvePlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        runtime.GetTime().SetFixedFrameDelta(0.01f);
        container.Bind<AnimationCurvePlayer::Factory>().AsSingle();
        // Keeps only a raw pointer; the single binding in the container owns the factory, so the
        // pointer is good for as long as the container lives.
        factory = container.Resolve<std::shared_ptr<AnimationCurvePlayer::Factory>>().get();
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            runtime.RunFrame(0.01f);
    }
    // The n-th call reports into values[n - 1], so values[0] belongs to the first player made
    // here. Players made directly through the factory get no entry.
    AnimationCurvePlayer& Make(Modes mode, ScaledAnimationCurve curve = {})
    {
        AnimationCurvePlayer& player = factory->Create(curve, mode);
        values.emplace_back();
        // The subscription outlives this call, so it captures a pointer to the list. Adding more
        // lists at the end of a deque does not move the existing ones, as a vector could.
        auto* sink = &values.back();
        connections.emplace_back(player.Tick.Subscribe([sink](float v) { sink->push_back(v); }));
        return player;
    }

    Engine::Runtime runtime;
    Engine::Container container{runtime.GetWorld(), "Main"};
    AnimationCurvePlayer::Factory* factory = nullptr;
    std::deque<std::vector<float>> values; // stable addresses for the sinks
    // Declared after values, so the connections are dropped first on teardown and no sink can
    // write into a destroyed list.
    std::vector<Engine::ScopedConnection> connections;
};

TEST_F(AnimationCurvePlayerTest, FactoryMakesAnIdlePlayerOnItsOwnObject)
{
    const ScaledAnimationCurve curve(AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f), 2.0f, 3.0f);
    AnimationCurvePlayer& player = factory->Create(curve, Modes::Unscaled);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.Mode(), Modes::Unscaled);
    EXPECT_FLOAT_EQ(player.ScaledAnimationCurve().Y(), 3.0f);
    // The player is the only component listed on its object.
    EXPECT_EQ(player.Owner().Components().size(), 1u);
    AnimationCurvePlayer& other = factory->Create(curve, Modes::Scaled);
    EXPECT_NE(&player.Owner(), &other.Owner());
}

TEST(AnimationCurvePlayerFactoryTest, AnUninjectedFactoryFailsClearly)
{
    // Put in place before the failing call so that the message is there to be checked along with
    // the exception.
    TestSupport::FailureRecorder failures;
    AnimationCurvePlayer::Factory factory;
    EXPECT_THROW(factory.Create({}, Modes::Scaled), Engine::EngineError);
    EXPECT_TRUE(failures.Saw("never injected"));
}

TEST_F(AnimationCurvePlayerTest, PlayRunsTheWholeCurveInOneSecondWhateverX)
{
    // The input range is 10 and the output factor 3. After 50 frames of 0.01 s the head is at 0.5
    // * 10 = 5, and the value is 5 / 10 * 3 = 1.5.
    const ScaledAnimationCurve curve(AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f), 10.0f, 3.0f);
    AnimationCurvePlayer& player = Make(Modes::Scaled, curve);
    Frames(1); // started
    player.Play();
    ASSERT_EQ(values[0].size(), 1u);
    EXPECT_FLOAT_EQ(values[0][0], 0.0f) << "the first value is reported at once";
    Frames(50);
    EXPECT_NEAR(player.PlayHead(), 5.0f, 1e-3f);
    EXPECT_NEAR(values[0].back(), 1.5f, 1e-3f);
    EXPECT_TRUE(player.IsPlaying());
    // Makes 101 frames in total, one more than a second needs, so a rounding error in the summed
    // time cannot leave the player just short of its end.
    Frames(51);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FLOAT_EQ(values[0].back(), 3.0f) << "the last report is the end value times y";
    const std::size_t reports = values[0].size();
    Frames(10);
    EXPECT_EQ(values[0].size(), reports);
}

TEST_F(AnimationCurvePlayerTest, ModesPickTheirClock)
{
    AnimationCurvePlayer& scaled = Make(Modes::Scaled);
    AnimationCurvePlayer& unscaled = Make(Modes::Unscaled);
    AnimationCurvePlayer& fixed = Make(Modes::Fixed);
    Frames(1);
    for (AnimationCurvePlayer* p : {&scaled, &unscaled, &fixed})
        p->Play();

    // Scale 0 stops game time and with it the physics steps, while real time goes on: 10 frames of
    // 0.01 s move only the unscaled head, to 0.1.
    runtime.GetTime().SetTimeScale(0.0f);
    Frames(10);
    EXPECT_FLOAT_EQ(scaled.PlayHead(), 0.0f) << "frozen while the game is paused";
    EXPECT_NEAR(unscaled.PlayHead(), 0.1f, 1e-4f);
    EXPECT_FLOAT_EQ(fixed.PlayHead(), 0.0f) << "no physics step ran, whatever the frames did";

    runtime.GetTime().SetTimeScale(1.0f);
    Frames(10); // five physics steps of 0.02 s
    EXPECT_NEAR(scaled.PlayHead(), 0.1f, 1e-4f);
    EXPECT_NEAR(fixed.PlayHead(), 0.1f, 1e-4f);
    // The extra 1 is the value reported at once by Play().
    EXPECT_EQ(values[2].size(), 1u + 5u) << "one report per fixed step";
}

TEST_F(AnimationCurvePlayerTest, StopKeepsThePlayHeadAndWithoutSubscribersItStillEnds)
{
    // Made directly by the factory instead of Make(), so nothing subscribes to Tick.
    AnimationCurvePlayer& player = factory->Create({}, Modes::Unscaled);
    Frames(1);
    player.Play();
    Frames(30);
    player.Stop();
    Frames(10);
    EXPECT_NEAR(player.PlayHead(), 0.3f, 1e-4f);
    // Playing again restarts from 0 instead of going on from the 0.3 where it was stopped.
    player.Play();
    EXPECT_FLOAT_EQ(player.PlayHead(), 0.0f);
    Frames(101);
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(AnimationCurvePlayerTest, ZeroInputRangeReportsTheEndOnceAndStops)
{
    // An input range of 0 leaves nothing to run through, so Play() itself reports the end value, 4
    // * 1 = 4, and the player is already idle when it returns.
    const ScaledAnimationCurve curve(AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 4.0f), 0.0f, 1.0f);
    AnimationCurvePlayer& player = Make(Modes::Scaled, curve);
    Frames(1);
    player.Play();
    EXPECT_FALSE(player.IsPlaying()) << "without the mend it would tick forever";
    Frames(5);
    EXPECT_EQ(values[0], (std::vector<float>{4.0f}));
}

} // namespace
