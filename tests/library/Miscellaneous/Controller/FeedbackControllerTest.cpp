/*
 * Checks which feedback requests turn into haptic pulses and camera shakes, and that a haptic loop
 * keeps its rhythm. A request has to come from an invoker marked with the feedback interface and
 * then pass the optional filter, while the vibration switch holds back pulses only. Pulses are
 * read from the haptics trace and shakes from the camera's displacement; both helpers clear what
 * they measured, so one test can check several requests in turn. Each test calls Build() first,
 * because the filter has to be bound before the service is created.
 */
#include "library/Miscellaneous/Controller/FeedbackController.h"

#include "library/Camera/CameraInstaller.h"
#include "library/Miscellaneous/Controller/FeedbackTypes.h"
#include "library/Miscellaneous/Feedback/HapticLoopController.h"
#include "library/Miscellaneous/Feedback/IFeedbackObject.h"

#include "engine/app/Runtime.h"
#include "engine/container/Container.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/detail/IHapticsBackend.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <memory>
#include <vector>

namespace
{

using Engine::EHapticKind;
using LibraryOrlix::Miscellaneous::Controller::FeedbackController;
using LibraryOrlix::Miscellaneous::Controller::FeedbackTypes;
using LibraryOrlix::Miscellaneous::Controller::IFeedbackFilter;
using LibraryOrlix::Miscellaneous::Feedback::HapticLoopController;
using Shakes = LibraryOrlix::Miscellaneous::Constants::CameraShakes;

// Implements the marker interface without adding anything; being of that type is what lets its
// requests through.
class Marked final : public Engine::Component, public LibraryOrlix::Miscellaneous::Feedback::IFeedbackObject
{
    VL_COMPONENT(Marked)
};
class Unmarked final : public Engine::Component
{
    VL_COMPONENT(Unmarked)
};
class Rig final : public LibraryOrlix::Camera::AbstractCameraController
{
    VL_COMPONENT(Rig)
};

// Lets only the ids it holds through.
class OnlyIds final : public IFeedbackFilter
{
public:
    explicit OnlyIds(std::vector<int> ids) : mIds(std::move(ids)) {}
    bool ShouldApply(Engine::Object&, int id) override
    {
        // Looks at the id alone and ignores the invoker, so ids with equal values are treated
        // alike.
        return std::find(mIds.begin(), mIds.end(), id) != mIds.end();
    }

private:
    std::vector<int> mIds;
};

// The service with the engine's haptics (no device: every pulse is traced)
// and a camera rig bound as the game's camera.
class FeedbackControllerTest : public testing::Test
{
protected:
    // Called by each test with its own filter; null leaves the filter unbound, which is how the
    // service runs without one. The pointers below stay null until this has run.
    void Build(std::shared_ptr<IFeedbackFilter> filter)
    {
        runtime.GetTime().SetFixedFrameDelta(0.02f);
        runtime.SetTweens(tweens.get());
        context.BindInstance(tweens);
        context.BindInstance(haptics);
        context.Install(cameraInstaller);
        if (filter)
            context.BindInstance(filter);
        Engine::GameObject& rigObject = world.CreateObject("Camera Rig");
        // The camera is a child of the rig, so its local position shows a shake on its own, apart
        // from where the rig stands. It starts at zero, which Shaking() relies on.
        Engine::GameObject& cameraObject = world.CreateObject("Camera", &rigObject.GetTransform());
        Rig* rig = rigObject.AddComponent<Rig>();
        rig->camera = cameraObject.AddComponent<Engine::Camera>();
        context.InjectComponent(*rig);
        // Bound before the service is created, so that the service can be given the rig to shake.
        context.Bind<LibraryOrlix::Camera::AbstractCameraController>().FromInstance(*rig);
        camera = &cameraObject.GetTransform();
        service = context.NewComponentOnNewObject<FeedbackController>("Feedback");
        marked = world.CreateObject("marked").AddComponent<Marked>();
        unmarked = world.CreateObject("unmarked").AddComponent<Unmarked>();
    }

    // Empties the trace as it reads, so each call returns only the pulses since the one before. A
    // test that skips a call sees the older pulses in the next.
    std::vector<EHapticKind> Pulses()
    {
        std::vector<EHapticKind> kinds;
        for (const Engine::HapticTraceEntry& entry : haptics->Trace())
            kinds.push_back(entry.kind);
        haptics->ClearTrace();
        return kinds;
    }
    // Advances time by three frames, 0.06 s at the fixed delta, to give a shake time to move the
    // camera. Haptic pulses are not touched by this.
    bool Shaking()
    {
        for (int i = 0; i < 3; ++i)
            runtime.RunFrame(0.0f);
        const bool moved = glm::length(camera->LocalPosition()) > 0.0f;
        // Finishes a running shake so that it cannot be taken for a new one at the next check.
        tweens->CompleteTweensOf(camera);
        return moved;
    }

    Engine::Runtime runtime;
    Engine::World& world = runtime.GetWorld();
    std::shared_ptr<Engine::TweenManager> tweens = std::make_shared<Engine::TweenManager>();
    // The null argument is the missing device; pulses can still be read back from the trace.
    std::shared_ptr<Engine::Haptics> haptics =
        std::make_shared<Engine::Haptics>(Engine::HapticsSettings{}, nullptr);
    LibraryOrlix::Camera::CameraInstaller cameraInstaller;
    Engine::Container context{world, "Main"};
    FeedbackController* service = nullptr;
    Marked* marked = nullptr;
    Unmarked* unmarked = nullptr;
    Engine::Transform* camera = nullptr;
};

TEST_F(FeedbackControllerTest, OnlyMarkedInvokersGetFeedbackEvenWithoutAFilter)
{
    Build(nullptr);
    // A pulse alone and a pulse with a shake go through different overloads, so both are tried
    // with the unmarked invoker.
    service->Feedback(*unmarked, EHapticKind::HeavyImpact, FeedbackTypes::PlayerDie);
    service->Feedback(*unmarked, EHapticKind::HeavyImpact, Shakes::Medium, true, FeedbackTypes::PlayerDie);
    EXPECT_TRUE(Pulses().empty());
    EXPECT_FALSE(Shaking());
    service->Feedback(*marked, EHapticKind::MediumImpact, FeedbackTypes::None);
    EXPECT_EQ(Pulses(), (std::vector<EHapticKind>{EHapticKind::MediumImpact}));
}

TEST_F(FeedbackControllerTest, TheVibrationSwitchGatesPulsesButNeverShakes)
{
    Build(nullptr);
    service->SetIsHapticEnabled(false);
    service->Feedback(*marked, EHapticKind::HeavyImpact, FeedbackTypes::PlayerDie);
    EXPECT_TRUE(Pulses().empty());
    service->Feedback(*marked, EHapticKind::HeavyImpact, Shakes::Light, false,
                      FeedbackTypes::PunchChestSingle);
    EXPECT_TRUE(Pulses().empty());
    EXPECT_TRUE(Shaking()) << "the chest still shakes the camera";
    // This overload takes no haptic kind, so it asks for a shake alone, with the switch still off.
    service->Feedback(*marked, Shakes::Medium, true, FeedbackTypes::None);
    EXPECT_TRUE(Shaking());

    service->SetIsHapticEnabled(true);
    // A shake can also be given as a model of its own instead of one of the ready-made constants.
    LibraryOrlix::Camera::ShakeModel custom{0.3f, 0.5f, 30, 45, true};
    service->Feedback(*marked, EHapticKind::LightImpact, custom, true, FeedbackTypes::None);
    EXPECT_EQ(Pulses(), (std::vector<EHapticKind>{EHapticKind::LightImpact}));
    EXPECT_TRUE(Shaking());
}

TEST_F(FeedbackControllerTest, TheFilterDecidesByIdForPulsesAndShakesAlike)
{
    Build(std::make_shared<OnlyIds>(std::vector<int>{FeedbackTypes::PlayerDie}));
    struct Case
    {
        int id;
        bool passes;
    };
    // The first two ids are equal in value, so a filter holding only PlayerDie lets StartCover
    // through as well.
    const Case cases[] = {
        {FeedbackTypes::PlayerDie, true},
        {FeedbackTypes::StartCover, true}, // shares its value with PlayerDie
        {FeedbackTypes::Footstep, false},
        {FeedbackTypes::None, false},
    };
    for (const Case& c : cases)
    {
        service->Feedback(*marked, EHapticKind::HeavyImpact, Shakes::ShortLight, true, c.id);
        // Reading the pulses and then the shake resets both, so each case starts from an empty
        // trace and a camera at rest.
        EXPECT_EQ(Pulses().size(), c.passes ? 1u : 0u) << c.id;
        EXPECT_EQ(Shaking(), c.passes) << c.id;
    }
}

TEST_F(FeedbackControllerTest, AHapticLoopPulsesAtItsIntervalOfGameTimeAndResumesWhereItStopped)
{
    Build(nullptr);
    // The loop sends its pulses through the feedback interface, so the service must be bound under
    // it before the loop is created.
    context.Bind<LibraryOrlix::Miscellaneous::Controller::IFeedbackController>().FromInstance(*service);
    HapticLoopController* loop = context.NewComponentOnNewObject<HapticLoopController>("Loop");
    auto frames = [&](int n)
    {
        for (int i = 0; i < n; ++i)
            runtime.RunFrame(0.0f);
    };
    // 20 frames are 0.4 s, longer than one interval, so a loop that ran while disabled would
    // already have pulsed.
    frames(20);
    EXPECT_TRUE(Pulses().empty()) << "off until enabled";
    loop->SetEnabled(true);
    // 0.3 s intervals of 0.02 s frames: 15 or 16 frames each, as the
    // float sum lands.
    frames(33);
    EXPECT_EQ(Pulses().size(), 2u);
    frames(4); // at most 0.12 s into the next interval
    loop->SetEnabled(false);
    // A full second while disabled, more than three intervals: it must neither pulse nor count
    // towards the interval that was cut short.
    frames(50);
    EXPECT_TRUE(Pulses().empty());
    loop->SetEnabled(true);
    frames(6); // at most 0.24 s counted
    EXPECT_TRUE(Pulses().empty());
    frames(5); // at least 0.3 s: the interval continued, it did not restart
    EXPECT_EQ(Pulses(), (std::vector<EHapticKind>{EHapticKind::LightImpact}));
    runtime.GetTime().SetTimeScale(0.0f);
    // At a time scale of 0 these 60 frames add nothing to game time; at normal speed they would be
    // 1.2 s, or about four pulses.
    frames(60);
    EXPECT_TRUE(Pulses().empty()) << "paused game time: no pulses";
}

} // namespace
