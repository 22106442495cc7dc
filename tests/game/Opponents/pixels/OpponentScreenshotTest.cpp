/*
 * Renders opponents aiming their lasers at the player through the real application and saves the
 * frames as images. SetUp builds a small lit level by hand: bindings first, then sun, sky, ground
 * and camera. The case places the player before the opponents, runs fixed-length frames until the
 * lasers reach the wanted state, checks that state and then takes a picture. Time passes only when
 * frames are run, and taking a picture runs one as well, so the frame counts in the case decide
 * what each image shows.
 */
#include "game/Levels/PlaceholderLevel.h"
#include "game/Opponents/ComputerPlayerController.h"
#include "game/Opponents/Weapons/AttributeWeaponController.h"
#include "game/Opponents/Weapons/BulletControllerFactory.h"
#include "game/Player/HumanPlayerController.h"
#include "game/Session/Signals/ComputerDieSignal.h"
#include "game/Session/Signals/ReviveSignal.h"
#include "library/FloatingJoystick/Controller/FloatingJoystickController.h"
#include "library/FloatingJoystick/Controller/FloatingJoystickSettings.h"
#include "library/Miscellaneous/Controller/InputController.h"

#include "engine/app/Application.h"
#include "engine/container/Container.h"
#include "engine/content/Resources.h"
#include "engine/math/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/InputState.h"
#include "engine/render/Camera.h"
#include "engine/render/IRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{

// Opponents raising their lasers at the player in a real (hidden,
// offscreen) window, from the game's camera and from closer by. Writes the
// frames (VL_SCREENSHOT_DIR, else the test temp folder) so they can be
// looked at. The level is not started: the player is aimed at, never hit.
class OpponentScreenshotTest : public ::testing::Test
{
protected:
    // Preparation sits in SetUp because ASSERT checks cannot be used in a constructor. A failed
    // one returns at once, and googletest then skips the test body, so the case does not run on a
    // half-built level.
    void SetUp() override
    {
        // The layer table is shared by the whole process and is loaded before anything that looks
        // up a layer by name, such as the ground below.
        std::string error;
        ASSERT_TRUE(
            Engine::LayerTable::Project().LoadFromFile(VL_SOURCE_DIR "/assets/Project/Layers.json", error));
        Engine::ApplicationSettings appSettings;
        appSettings.assetRoot = VL_SOURCE_DIR "/assets";
        app = std::make_unique<Engine::Application>(appSettings);
        ASSERT_FALSE(app->Render().Renderer().IsNull()) << "no GL context";
        // Each frame counts as 1/60 s however long rendering takes, so the same frame count gives
        // the same moment on a slow machine.
        app->GetRuntime().GetTime().SetFixedFrameDelta(1.0f / 60.0f);
        // The level's container is a child of the application's, so it can resolve the
        // application-wide bindings and add its own.
        context = std::make_unique<Engine::Container>(app->ProjectContext(), "Level");
        Engine::LoadErrors errors;
        std::unique_ptr<Engine::Installer> tuning =
            app->GetResources().InstallerAsset("Settings/Settings", errors);
        ASSERT_TRUE(tuning);
        // The settings go in before any component is created through the container, so that those
        // needing them can be given them.
        tuning->InstallBindings(*context);
        context->BindInstance(
            std::make_shared<LibraryOrlix::FloatingJoystick::Controller::FloatingJoystickSettings>());
        input = context->NewComponentOnNewObject<LibraryOrlix::Miscellaneous::Controller::InputController>(
            "Input");
        context->Bind<LibraryOrlix::Miscellaneous::Controller::InputController>().FromInstance(*input);
        auto* stick = context->NewComponentOnNewObject<
            LibraryOrlix::FloatingJoystick::Controller::FloatingJoystickController>("Stick");
        context->Bind<LibraryOrlix::FloatingJoystick::IJoystickController>().FromInstance(*stick);
        level = context->NewComponentOnNewObject<DefaultNamespace::PlaceholderLevel>("Level");
        context->Bind<LibraryOrlix::LevelManagement::Model::AbstractLevel>().FromInstance(*level);
        context->Bind<DefaultNamespace::BulletController::Factory>()
            .FromNew<DefaultNamespace::BulletController::Factory>()
            .AsSingle();
        // The opponents' signals are declared before any opponent is placed. This level subscribes
        // to neither, which is why both are marked as optional.
        context->InstallSignalBus();
        context->Bus()->DeclareSignal<DefaultNamespace::ComputerDieSignal>().OptionalSubscriber();
        context->Bus()->DeclareSignal<DefaultNamespace::ReviveSignal>().OptionalSubscriber();

        Engine::World& world = app->GetWorld();
        Engine::GameObject& sun = world.CreateObject("Sun");
        sun.GetTransform().SetRotation(Engine::Math::FromEuler({50, -35, 0}));
        sun.AddComponent<Engine::Light>()->intensity = 1.05f;
        Engine::GameObject& sky = world.CreateObject("Sky");
        sky.AddComponent<Engine::MeshFilter>(Mesh("Meshes/Playground/Sky"));
        auto* skyRenderer = sky.AddComponent<Engine::MeshRenderer>(Material("Materials/Playground/Sky"));
        // The sky mesh surrounds the scene, so it is kept out of shadow casting, where it could
        // come between the sun and the level.
        skyRenderer->castShadows = false;
        skyRenderer->receiveShadows = false;
        Engine::GameObject& ground = world.CreateObject("Ground");
        ground.SetLayer(Engine::LayerTable::Project().NameToLayer("Ground"));
        // The box is 2 high and centred at y -1, so its top lies at y 0, where the characters are
        // placed. It covers x -15 to 15 and z -10 to 30, and the collider and the visible mesh
        // share these sizes.
        ground.GetTransform().SetPosition({0, -1, 10});
        ground.AddComponent<Engine::BoxCollider>()->SetSize({30, 2, 40});
        ground.AddComponent<Engine::MeshFilter>(Engine::Primitives::Box({30, 2, 40}));
        ground.AddComponent<Engine::MeshRenderer>(Material("Materials/Playground/Ground"));
        Engine::GameObject& cameraObject = world.CreateObject("Camera");
        // The camera's transform is kept because each picture moves it to a new view.
        camera = &cameraObject.GetTransform();
        cameraObject.AddComponent<Engine::Camera>()->backgroundColor = {0.55f, 0.75f, 0.92f, 1.0f};
    }

    // Loads a material by path. A failed load is recorded as a test failure with the loader's
    // text, but the empty pointer is still returned and the case goes on.
    Engine::MaterialPtr Material(const std::string& path)
    {
        std::string error;
        // static_pointer_cast does no check at run time, so the type asked of LoadAsset and the
        // type cast to must stay the same.
        auto material = std::static_pointer_cast<Engine::Material>(
            app->GetResources().LoadAsset(Engine::TypeId::Of<Engine::Material>(), path, error));
        EXPECT_TRUE(material) << error;
        return material;
    }
    Engine::MeshPtr Mesh(const std::string& path)
    {
        std::string error;
        auto mesh = std::static_pointer_cast<Engine::Mesh>(
            app->GetResources().LoadAsset(Engine::TypeId::Of<Engine::Mesh>(), path, error));
        EXPECT_TRUE(mesh) << error;
        return mesh;
    }

    // Copies a template under the level's root, stands it at `at` turned by `yaw` degrees about
    // the up axis, and returns its T. Yaw 0 looks along +z.
    template <class T>
    T& Place(const char* path, glm::vec3 at, float yaw)
    {
        Engine::LoadErrors errors;
        Engine::Ref<Engine::GameObject> original = app->GetResources().Template(path, errors);
        Engine::GameObject* copy = context->Instantiate(*original, &level->GetTransform());
        copy->GetTransform().SetPositionAndRotation(at, Engine::Math::AngleAxis(yaw, Engine::Math::cUp));
        // T may sit on a child of the template, and the `true` includes inactive objects in the
        // search. The move above applies to the copy's root, not to the object that holds T.
        return *copy->GetComponentInChildren<T>(true);
    }

    // Places the player, lets it run two frames and then binds it. Opponents placed afterwards can
    // be given it, so this has to come first in a case.
    DefaultNamespace::HumanPlayerController& Spawn(glm::vec3 at)
    {
        auto& player = Place<DefaultNamespace::HumanPlayerController>("Templates/Player", at, 0.0f);
        Frames(2);
        context->Bind<DefaultNamespace::HumanPlayerController>().FromInstance(player);
        return player;
    }

    // Advances the game by `count` steps of 1/60 s, so 24 frames are 0.4 s.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            app->GetRuntime().RunFrame(0.0f);
    }

    // From the game's camera (high behind, 50° down) or a low three-quarter view.
    void Look(const glm::vec3& at, bool close)
    {
        // Both views are centred on `at`. The close one passes 0.7 above it, since it starts 1.6
        // up and sinks 0.9 on the way. The high one starts 9 up and looks 50° down, so it meets
        // the ground 9 / tan 50° = 7.55 ahead, almost exactly the 7.5 it stands back.
        if (close)
            camera->SetPositionAndRotation(at + glm::vec3(2.6f, 1.6f, -3.2f),
                                           Engine::Math::LookRotation(glm::vec3(-2.6f, -0.9f, 3.2f)));
        else
            camera->SetPositionAndRotation(at + glm::vec3(0, 9, -7.5f), Engine::Math::FromEuler({50, 0, 0}));
    }

    // Saves one rendered frame as `name` and reads it back. The call also advances the game by a
    // frame.
    Engine::Image Screenshot(const std::string& name)
    {
        const char* dir = std::getenv("VL_SCREENSHOT_DIR");
        // The process id keeps test runs going on at the same time from overwriting each other's
        // files in the temp folder. With a folder given, the plain name is used, so a later run
        // replaces the earlier picture.
        const std::string path = dir ? std::string(dir) + "/" + name
                                     : ::testing::TempDir() + std::to_string(::getpid()) + "_" + name;
        // The order matters: the request is made first, the next frame fulfils it, and the wait
        // ensures the file is finished before it is loaded.
        app->Render().Renderer().RequestScreenshot(path);
        app->GetRuntime().RunFrame(0.0f);
        app->Render().Renderer().WaitForScreenshots();
        return Engine::Image::LoadFile(path);
    }

    // Declared before the container so that it is destroyed after it; the container depends on the
    // application's own. The plain pointers below own nothing.
    std::unique_ptr<Engine::Application> app;
    std::unique_ptr<Engine::Container> context;
    LibraryOrlix::Miscellaneous::Controller::InputController* input = nullptr;
    DefaultNamespace::PlaceholderLevel* level = nullptr;
    Engine::Transform* camera = nullptr;
};

TEST_F(OpponentScreenshotTest, LasersSearchingThenAimingAtThePlayer)
{
    using DefaultNamespace::ComputerPlayerController;
    using LineTypes = DefaultNamespace::AttributeWeaponController::LineTypes;
    DefaultNamespace::HumanPlayerController& player = Spawn({0, 0, 3});
    // One facing him, one turned a little away (the player in its cone, its
    // aim off him), one patrolling past with its back to him.
    auto& facing = Place<ComputerPlayerController>("Templates/Opponents/Guard", {-2.2f, 0, 9}, 190.0f);
    // From here the player lies at a yaw of about 205 degrees, so starting at 235 leaves about 30
    // degrees to turn before the laser can rest on him.
    auto& turned = Place<ComputerPlayerController>("Templates/Opponents/Guard", {2.6f, 0, 8.5f}, 235.0f);
    auto& patrol = Place<ComputerPlayerController>("Templates/Opponents/Patroller", {-5, 0, 11}, 0.0f);
    // The opponents get two frames to start up before control is handed to them.
    Frames(2);
    for (ComputerPlayerController* opponent : {&facing, &turned, &patrol})
        opponent->SetControl(true);
    // Up and aiming: the turned one still searches.
    for (int i = 0; i < 40 && turned.Weapon()->LineType() != LineTypes::Searching; ++i)
        Frames(1);
    // The wait above ends after at most 40 frames, so a laser that never comes up fails the check
    // below instead of hanging the case. These further 24 frames let the pose develop while the
    // turned one must still be searching.
    Frames(24);
    EXPECT_EQ(turned.Weapon()->LineType(), LineTypes::Searching);
    // Aims three metres beyond the player, at about z 6, so that he and the opponents at z 8.5 to
    // 11 are in the picture together.
    Look(player.GetTransform().Position() + glm::vec3(0, 0, 3), false);
    // A width above zero shows that the picture was written and can be read back. What it shows is
    // left to the eye.
    EXPECT_GT(Screenshot("opponents_searching_game.png").width, 0);
    // A second on, both rest on him.
    Frames(50);
    // Another 50 frames, about 0.83 s, must be enough for both guards to finish turning and go
    // from searching to active.
    EXPECT_EQ(facing.Weapon()->LineType(), LineTypes::Active);
    EXPECT_EQ(turned.Weapon()->LineType(), LineTypes::Active);
    Look(player.GetTransform().Position() + glm::vec3(0, 0, 3), false);
    Screenshot("opponents_aiming_game.png");
    // From in front of the left guard, beside the line of fire.
    const glm::vec3 guard = facing.GetTransform().Position() + glm::vec3(0, 1.2f, 0);
    // With the guard still at his starting place, the camera stands at (0.6, 1.8, 6.8) and looks
    // at (-1.6, 0.9, 7.8), a point just in front of him. LookRotation takes a direction, hence the
    // subtraction of `eye`.
    const glm::vec3 eye = guard + glm::vec3(2.8f, 0.6f, -2.2f);
    camera->SetPositionAndRotation(eye,
                                   Engine::Math::LookRotation(guard + glm::vec3(0.6f, -0.3f, -1.2f) - eye));
    Screenshot("opponents_aiming_close.png");
}

} // namespace
