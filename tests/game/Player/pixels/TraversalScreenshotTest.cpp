/*
 * Starts an application with a real renderer, builds a small lit set in code, and puts the player
 * first into cover and then onto a beam, saving a distant and a close picture of each. SetUp has
 * to bind the settings, input, joystick and level before Spawn instantiates the player through the
 * same container. Look places the camera and Screenshot then renders one more frame, so each
 * picture needs the two calls in that order. The checks cover the player's state and the first
 * picture's width; how the pictures look is left to the eye.
 */
#include "game/Levels/PlaceholderLevel.h"
#include "game/Obstacles/BalanceController.h"
#include "game/Obstacles/CoverController.h"
#include "game/Player/HumanPlayerController.h"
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

// The player in cover and on a beam in a real (hidden, offscreen) window,
// from the game's camera and from closer by. Writes the frames
// (VL_SCREENSHOT_DIR, else the test temp folder) so they can be looked at.
class TraversalScreenshotTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        // Loaded before anything is built, because the ground below looks its layer up by name.
        ASSERT_TRUE(
            Engine::LayerTable::Project().LoadFromFile(VL_SOURCE_DIR "/assets/Project/Layers.json", error));
        Engine::ApplicationSettings appSettings;
        appSettings.assetRoot = VL_SOURCE_DIR "/assets";
        app = std::make_unique<Engine::Application>(appSettings);
        // A fatal failure in SetUp keeps the test body from running, so the body does not meet the
        // null level and camera pointers.
        ASSERT_FALSE(app->Render().Renderer().IsNull()) << "no GL context";
        // Game time advances by the same step however long a frame takes to render: the 40-frame
        // waits below are two thirds of a second.
        app->GetRuntime().GetTime().SetFixedFrameDelta(1.0f / 60.0f);
        // A child of the project's container, so the level's bindings are added here and not to
        // the project's own.
        context = std::make_unique<Engine::Container>(app->ProjectContext(), "Level");
        Engine::LoadErrors errors;
        std::unique_ptr<Engine::Installer> tuning =
            app->GetResources().InstallerAsset("Settings/Settings", errors);
        ASSERT_TRUE(tuning);
        tuning->InstallBindings(*context);
        context->BindInstance(
            std::make_shared<LibraryOrlix::FloatingJoystick::Controller::FloatingJoystickSettings>());
        // Input, joystick and level are each bound as soon as they exist, which makes them
        // available to whatever this container creates afterwards, the player included.
        input = context->NewComponentOnNewObject<LibraryOrlix::Miscellaneous::Controller::InputController>(
            "Input");
        context->Bind<LibraryOrlix::Miscellaneous::Controller::InputController>().FromInstance(*input);
        auto* stick = context->NewComponentOnNewObject<
            LibraryOrlix::FloatingJoystick::Controller::FloatingJoystickController>("Stick");
        // Bound under its interface, as the level is under its abstract base, so a request for
        // those types finds these objects.
        context->Bind<LibraryOrlix::FloatingJoystick::IJoystickController>().FromInstance(*stick);
        level = context->NewComponentOnNewObject<DefaultNamespace::PlaceholderLevel>("Level");
        context->Bind<LibraryOrlix::LevelManagement::Model::AbstractLevel>().FromInstance(*level);

        Engine::World& world = app->GetWorld();
        Engine::GameObject& sun = world.CreateObject("Sun");
        sun.GetTransform().SetRotation(Engine::Math::FromEuler({50, -35, 0}));
        sun.AddComponent<Engine::Light>()->intensity = 1.05f;
        Engine::GameObject& sky = world.CreateObject("Sky");
        sky.AddComponent<Engine::MeshFilter>(Mesh("Meshes/Playground/Sky"));
        auto* skyRenderer = sky.AddComponent<Engine::MeshRenderer>(Material("Materials/Playground/Sky"));
        // Without these two settings the sky mesh would take part in the sun's shadows.
        skyRenderer->castShadows = false;
        skyRenderer->receiveShadows = false;
        Engine::GameObject& ground = world.CreateObject("Ground");
        ground.SetLayer(Engine::LayerTable::Project().NameToLayer("Ground"));
        // The box is 2 thick and centred at y -1, so its top lies at y 0, the height the wall and
        // the player are placed at. It reaches from x -15 to 15 and from z -10 to 30. Collider and
        // mesh share one size, so the player stands on the surface that is drawn.
        ground.GetTransform().SetPosition({0, -1, 10});
        ground.AddComponent<Engine::BoxCollider>()->SetSize({30, 2, 40});
        ground.AddComponent<Engine::MeshFilter>(Engine::Primitives::Box({30, 2, 40}));
        ground.AddComponent<Engine::MeshRenderer>(Material("Materials/Playground/Ground"));
        Engine::GameObject& cameraObject = world.CreateObject("Camera");
        camera = &cameraObject.GetTransform();
        cameraObject.AddComponent<Engine::Camera>()->backgroundColor = {0.55f, 0.75f, 0.92f, 1.0f};
    }

    // The loader returns an untyped asset, and the cast relies on the type asked for in the same
    // call. A failed load is reported without stopping the test, and the caller gets null. Mesh
    // works the same way.
    Engine::MaterialPtr Material(const std::string& path)
    {
        std::string error;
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

    // Instantiates through the level's container so that the copy can be given its bindings. The
    // template has to carry a T on its root object, as the result is dereferenced directly.
    template <class T>
    T& Place(const char* path, glm::vec3 at, float yaw)
    {
        Engine::LoadErrors errors;
        Engine::Ref<Engine::GameObject> original = app->GetResources().Template(path, errors);
        Engine::GameObject* copy = context->Instantiate(*original);
        copy->GetTransform().SetPositionAndRotation(at, Engine::Math::AngleAxis(yaw, Engine::Math::cUp));
        return *copy->GetComponent<T>();
    }

    // The player gets two frames in the level before it starts, and control only after that. SetUp
    // must have run, and obstacles are placed before this call so that they are there from the
    // player's first frame.
    DefaultNamespace::HumanPlayerController& Spawn(glm::vec3 at)
    {
        auto& player = Place<DefaultNamespace::HumanPlayerController>("Templates/Player", at, 0.0f);
        Frames(2);
        level->StartLevel();
        player.SetControl(true);
        return player;
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            app->GetRuntime().RunFrame(0.0f);
    }

    // From the game's camera (high behind, 50° down) or a low three-quarter view.
    void Look(const glm::vec3& at, bool close)
    {
        // The close camera sits 1.6 above the point and looks along a line that drops 0.9 over the
        // same horizontal distance, so it aims 0.7 above the player's origin. The game camera is 9
        // up and 7.5 back; at 50 degrees down its centre ray meets the ground about 7.55 ahead,
        // almost at the player's feet.
        if (close)
            camera->SetPositionAndRotation(at + glm::vec3(2.6f, 1.6f, -3.2f),
                                           Engine::Math::LookRotation(glm::vec3(-2.6f, -0.9f, 3.2f)));
        else
            camera->SetPositionAndRotation(at + glm::vec3(0, 9, -7.5f), Engine::Math::FromEuler({50, 0, 0}));
    }

    Engine::Image Screenshot(const std::string& name)
    {
        // The process id keeps runs that share the temp folder from overwriting each other's
        // pictures. In a chosen folder the names stay plain, so a new run replaces the old files.
        const char* dir = std::getenv("VL_SCREENSHOT_DIR");
        const std::string path = dir ? std::string(dir) + "/" + name
                                     : ::testing::TempDir() + std::to_string(::getpid()) + "_" + name;
        // The request comes first because the next frame is the one captured, and the wait ensures
        // the file is written before it is read back. That frame also moves the game on by one
        // step.
        app->Render().Renderer().RequestScreenshot(path);
        app->GetRuntime().RunFrame(0.0f);
        app->Render().Renderer().WaitForScreenshots();
        return Engine::Image::LoadFile(path);
    }

    std::unique_ptr<Engine::Application> app;
    // Declared after the application and so destroyed before it, since it was made from the
    // application's project container.
    std::unique_ptr<Engine::Container> context;
    // These three raw pointers do not own anything: they point at components living in the
    // application's world.
    LibraryOrlix::Miscellaneous::Controller::InputController* input = nullptr;
    DefaultNamespace::PlaceholderLevel* level = nullptr;
    Engine::Transform* camera = nullptr;
};

TEST_F(TraversalScreenshotTest, CrouchedBehindCoverAndBalancingOnABeam)
{
    auto& wall = Place<DefaultNamespace::CoverController>("Templates/Obstacles/CoverWall", {0, 0, 4}, 180.0f);
    // Part of the set only; the player does not use it and no check refers to it.
    Place<DefaultNamespace::CoverController>("Templates/Obstacles/MovableCoverWall", {-4.2f, 0, 5}, 180.0f);
    auto& beam =
        Place<DefaultNamespace::BalanceController>("Templates/Obstacles/BalanceBeam", {5, 1.6f, 6}, 0.0f);
    DefaultNamespace::HumanPlayerController& player = Spawn({0.4f, 0, 3.6f});
    // Cover is requested directly, from 0.4 in front of the wall, instead of by steering into it.
    // If it is refused the test stops, as the pictures would show nothing of use.
    ASSERT_TRUE(player.TryStartCover(wall));
    Frames(40);
    EXPECT_EQ(player.CurrentStateKind(), DefaultNamespace::EPlayerStateKind::CoverMove);
    Look(player.GetTransform().Position(), false);
    const Engine::Image game = Screenshot("traversal_cover_game.png");
    // The image was loaded back from disk, so a width above zero shows that the file was written
    // and could be read.
    EXPECT_GT(game.width, 0);
    Look(player.GetTransform().Position(), true);
    Screenshot("traversal_cover_close.png");

    // Onto the beam's end: its volume takes the player.
    player.GetTransform().SetPosition({5, 1.6f, 3.4f});
    // The jump puts the player at the beam's height and 2.6 short of its centre, without ending
    // cover first. These frames therefore have to cover both leaving cover and taking up the
    // balance.
    Frames(40);
    // On the beam this compares null with null; in any other state it reports the beam's address,
    // and the next check names the state. Neither stops the test, so the beam pictures are still
    // written for a look at what went wrong.
    EXPECT_EQ(player.CurrentStateKind() == DefaultNamespace::EPlayerStateKind::Balance ? nullptr : &beam,
              nullptr);
    EXPECT_EQ(player.CurrentStateKind(), DefaultNamespace::EPlayerStateKind::Balance);
    Look(player.GetTransform().Position(), false);
    Screenshot("traversal_beam_game.png");
    Look(player.GetTransform().Position(), true);
    Screenshot("traversal_beam_close.png");
}

} // namespace
