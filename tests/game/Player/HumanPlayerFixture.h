/*
 * Builds a small playable level and steps it frame by frame, so that a test can spawn the player
 * template and steer it with scripted touches. The members create the engine systems in
 * declaration order, the constructor binds them and the game services into one container, and
 * Spawn instantiates the player out of that container. Drag and Release then feed the shared input
 * device while Frames moves time on, and State or the feedback recorder shows what came of it.
 * State needs a Spawn first, because it reads the player pointer set there.
 */
#pragma once

#include "game/Levels/PlaceholderLevel.h"
#include "game/Player/HumanPlayerController.h"
#include "game/Session/Settings.h"
#include "library/FloatingJoystick/Controller/FloatingJoystickController.h"
#include "library/FloatingJoystick/Controller/FloatingJoystickSettings.h"
#include "library/Miscellaneous/Controller/IFeedbackController.h"
#include "library/Miscellaneous/Controller/InputController.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/app/Runtime.h"
#include "engine/container/Container.h"
#include "engine/content/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/ProjectCollisionMatrix.h"
#include "engine/platform/InputState.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace PlayerTests
{

// The haptics service as the player sees it: records each request's id.
class PlayerFeedbackRecorder final : public Engine::Component,
                                     public LibraryOrlix::Miscellaneous::Controller::IFeedbackController
{
    VL_COMPONENT(PlayerFeedbackRecorder)
public:
    // Kept in order of arrival and not cleared in between, so a test that cares about one action
    // takes Count before and after it and compares the two.
    std::vector<std::pair<Engine::EHapticKind, int>> requests;
    void Feedback(Engine::Object&, Engine::EHapticKind kind, int id) override
    {
        requests.emplace_back(kind, id);
    }
    int Count(int id) const
    {
        int n = 0;
        for (const auto& request : requests)
            n += request.second == id ? 1 : 0;
        return n;
    }
};

// A level as the game builds one around the shipped player template: the
// project's layers and tuning, the touch input and the floating stick fed
// by scripted touches, a level root, haptics, and a course on "Ground":
// a start platform (top at y 0, z −5..10), a gap, a lower platform (top at
// y −2, z 13..40) and a 20° slope off to the side at x 20.
class HumanPlayerFixture : public testing::Test
{
protected:
    // Set as the clock's frame delta, this makes 60 frames one second at normal time scale, which
    // is how tests turn times into frame counts.
    static constexpr float cFrame = 1.0f / 60.0f;

    HumanPlayerFixture()
    {
        EXPECT_TRUE(layersLoaded);
        runtime.GetTime().SetFixedFrameDelta(cFrame);
        runtime.SetPhysics(physics.get());
        runtime.SetTweens(tweens.get());
        runtime.SetAnimation(&animation);

        Engine::LoadErrors errors;
        // The installer's bindings must be in the container before Settings is resolved from it
        // below; tests then take their expected speeds, delays and ranges from that object instead
        // of repeating the numbers.
        std::unique_ptr<Engine::Installer> tuning = resources->InstallerAsset("Settings/Settings", errors);
        EXPECT_TRUE(tuning) << (errors.empty() ? "" : errors.front().Text());
        if (tuning)
            tuning->InstallBindings(context);
        settings = context.Resolve<std::shared_ptr<DefaultNamespace::Settings>>();

        device->SetScreen({540, 960}, 160.0f);
        context.BindInstance(device);
        context.BindInstance(tweens);
        context.BindInstance(physics);
        context.BindInstance(resources);
        context.BindInstance(
            std::make_shared<LibraryOrlix::FloatingJoystick::Controller::FloatingJoystickSettings>());
        input = context.NewComponentOnNewObject<LibraryOrlix::Miscellaneous::Controller::InputController>(
            "Input");
        context.Bind<LibraryOrlix::Miscellaneous::Controller::InputController>().FromInstance(*input);
        stick = context.NewComponentOnNewObject<
            LibraryOrlix::FloatingJoystick::Controller::FloatingJoystickController>("Stick");
        context.Bind<LibraryOrlix::FloatingJoystick::IJoystickController>().FromInstance(*stick);
        feedback = context.NewComponentOnNewObject<PlayerFeedbackRecorder>("Feedback");
        context.Bind<LibraryOrlix::Miscellaneous::Controller::IFeedbackController>().FromInstance(*feedback);
        level = context.NewComponentOnNewObject<DefaultNamespace::PlaceholderLevel>("Level");
        context.Bind<LibraryOrlix::LevelManagement::Model::AbstractLevel>().FromInstance(*level);

        // Boxes are given by centre and full size: centre y −1 with height 2 puts the top at 0,
        // and centre z 2.5 with length 15 spans −5 to 10. The next one tops out at −3 + 1 = −2 and
        // starts at 26.5 − 13.5 = 13, leaving a gap of 3 m with a 2 m drop. The slope's positive
        // turn about x makes it fall away toward +z.
        Ground({0, -1, 2.5f}, {10, 2, 15});
        Ground({0, -3, 26.5f}, {10, 2, 27});
        Ground({20, -1, 0}, {6, 2, 20}, glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0)));
    }

    void Ground(glm::vec3 centre, glm::vec3 size, glm::quat rotation = glm::quat(1, 0, 0, 0))
    {
        Engine::GameObject& ground = world.CreateObject("Ground");
        ground.SetLayer(Engine::LayerTable::Project().NameToLayer("Ground"));
        ground.GetTransform().SetPositionAndRotation(centre, rotation);
        ground.AddComponent<Engine::BoxCollider>()->SetSize(size);
    }

    // The context instantiates a copy of the template, and the copy is moved before the first
    // frame so that Start already finds it at `at`. The player member is overwritten, so State
    // follows the latest spawn.
    DefaultNamespace::HumanPlayerController& Spawn(glm::vec3 at = {0, 0, 0})
    {
        Engine::LoadErrors errors;
        Engine::Ref<Engine::GameObject> original = resources->Template("Templates/Player", errors);
        EXPECT_TRUE(errors.empty()) << errors.front().Text();
        Engine::GameObject* copy = context.Instantiate(*original);
        copy->GetTransform().SetPosition(at);
        Frames(2); // Start runs at the next frame
        player = copy->GetComponent<DefaultNamespace::HumanPlayerController>();
        return *player;
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            runtime.RunFrame(0.0f);
    }
    // A thumb that lands mid-screen and drags `offset` pixels (screen y up).
    void Drag(glm::vec2 offset, int frames)
    {
        // The press gets a frame of its own before the move, so the touch is seen to begin at the
        // start point. The finger stays down afterwards until Release lifts it.
        const glm::vec2 start{270, 300};
        device->PointerDown(1, start);
        Frames(1);
        device->PointerMove(1, start + offset);
        Frames(frames);
    }
    void Release(int frames = 1)
    {
        device->PointerUp(1, {270, 300});
        Frames(frames);
    }
    // A copy of an authored template (an obstacle) placed in the course,
    // turned `yaw` degrees about world up.
    Engine::GameObject& Place(const std::string& resource, glm::vec3 at, float yaw = 0.0f)
    {
        Engine::LoadErrors errors;
        Engine::Ref<Engine::GameObject> original = resources->Template(resource, errors);
        EXPECT_TRUE(errors.empty()) << errors.front().Text();
        Engine::GameObject* copy = context.Instantiate(*original);
        copy->GetTransform().SetPositionAndRotation(
            at, glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
        return *copy;
    }
    // Runs frames until `done` holds (or `limit` frames passed); the frames run.
    template <class F>
    int FramesUntil(F&& done, int limit)
    {
        // The condition is tested before each frame, so 0 means it already held. A return equal to
        // `limit` has to be read as a timeout, even if the last frame brought the condition about,
        // because it is not tested again.
        int run = 0;
        while (run < limit && !done())
        {
            Frames(1);
            ++run;
        }
        return run;
    }
    template <class T>
    T* State() const
    {
        // Gives null when the current state is of another type, which lets tests both wait for a
        // state and assert its absence.
        return dynamic_cast<T*>(player->StateMachine()->CurrentState());
    }

    // The physics world copies the collision matrix when it is made: the
    // project's layers must be loaded first.
    static bool LoadLayers()
    {
        std::string error;
        const bool loaded =
            Engine::LayerTable::Project().LoadFromFile(VL_SOURCE_DIR "/assets/Project/Layers.json", error);
        EXPECT_TRUE(loaded) << error;
        return loaded;
    }

    static Engine::PhysicsWorldSettings ProjectPhysics()
    {
        Engine::PhysicsWorldSettings physics;
        physics.collisionMatrix = Engine::ProjectCollisionMatrix(Engine::LayerTable::Project());
        return physics;
    }

    // Members are initialised in the order they are declared, so this has to stay above `physics`:
    // ProjectPhysics reads the layer table that LoadLayers fills.
    bool layersLoaded = LoadLayers();
    Engine::Runtime runtime;
    Engine::World& world = runtime.GetWorld();
    std::shared_ptr<Engine::PhysicsSystem> physics =
        std::make_shared<Engine::PhysicsSystem>(world, ProjectPhysics());
    Engine::AnimationSystem animation{world};
    std::shared_ptr<Engine::TweenManager> tweens = std::make_shared<Engine::TweenManager>();
    std::shared_ptr<Engine::Resources> resources =
        std::make_shared<Engine::Resources>(world, VL_SOURCE_DIR "/assets");
    std::shared_ptr<Engine::InputState> device = std::make_shared<Engine::InputState>();
    Engine::Container context{world, "Level"};
    std::shared_ptr<DefaultNamespace::Settings> settings;
    LibraryOrlix::Miscellaneous::Controller::InputController* input = nullptr;
    LibraryOrlix::FloatingJoystick::Controller::FloatingJoystickController* stick = nullptr;
    PlayerFeedbackRecorder* feedback = nullptr;
    DefaultNamespace::PlaceholderLevel* level = nullptr;
    // Null until Spawn. A test that destroys the player has to reset this itself.
    DefaultNamespace::HumanPlayerController* player = nullptr;
};

} // namespace PlayerTests
