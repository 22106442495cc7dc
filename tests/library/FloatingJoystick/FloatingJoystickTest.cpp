/*
 * Plays finger touches into a simulated device and checks what the floating stick reports and
 * where its view draws the ring and knob. A touch travels from the device to the input controller,
 * then to the stick, then to the view, so the tests run two frames after each change before they
 * look. Build must come first in each test, because it wires the whole chain for one screen
 * density. That density sets the swipe length for full speed, 2000 / dpi pixels.
 */
#include "library/FloatingJoystick/Controller/FloatingJoystickController.h"
#include "library/FloatingJoystick/Controller/FloatingJoystickSettingsInstaller.h"
#include "library/FloatingJoystick/View/FloatingJoystickView.h"

#include "engine/app/Runtime.h"
#include "engine/container/Container.h"
#include "engine/platform/InputState.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/RectTransform.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace
{

using LibraryOrlix::FloatingJoystick::IJoystickController;
using LibraryOrlix::FloatingJoystick::Controller::FloatingJoystickController;
using LibraryOrlix::FloatingJoystick::Controller::FloatingJoystickSettingsInstaller;
using LibraryOrlix::FloatingJoystick::View::FloatingJoystickView;
using LibraryOrlix::Miscellaneous::Controller::InputController;

// The studio stick from its settings asset, read by a view on a 1:1 canvas.
class FloatingJoystickTest : public testing::Test
{
protected:
    // A call rather than a constructor, because each test picks its own density.
    void Build(float dpi)
    {
        runtime.GetTime().SetFixedFrameDelta(0.02f);
        device->SetScreen({540, 960}, dpi);
        context.BindInstance(device);
        input = context.NewComponentOnNewObject<InputController>("Input");
        context.Bind<InputController>().FromInstance(*input);
        FloatingJoystickSettingsInstaller installer;
        context.Install(installer);
        // The stick is resolved twice: through the interface that players read, and as the
        // concrete type that also exposes the start position.
        stick = context.Resolve<Engine::Ref<IJoystickController>>().Get();
        floating = context.Resolve<Engine::Ref<FloatingJoystickController>>().Get();

        Engine::GameObject& root = world.CreateObject("Canvas");
        root.AddComponent<Engine::RectTransform>();
        Engine::Canvas* canvas = root.AddComponent<Engine::Canvas>();
        // Same size as the device screen, so one touch pixel equals one canvas unit and positions
        // compare without conversion.
        canvas->SetScreenSize({540, 960});
        canvas->Rebuild(); // the interface pass does this each frame in the game
        Engine::GameObject& viewObject = world.CreateObject("Joystick", &root.GetTransform());
        // Both anchors sit on the parent's zero corner, so the anchored position equals the touch
        // position, such as (100, 200).
        viewObject.AddComponent<Engine::RectTransform>()->SetAnchors({0, 0}, {0, 0});
        Engine::GameObject& ring = world.CreateObject("Ring", &viewObject.GetTransform());
        ring.AddComponent<Engine::RectTransform>();
        Engine::GameObject& knob = world.CreateObject("Knob", &ring.GetTransform());
        knob.AddComponent<Engine::RectTransform>();
        view = viewObject.AddComponent<FloatingJoystickView>();
        // The view's parts and reach are filled in before injection and the first frame, so it
        // never runs half wired.
        view->container = ring.GetComponent<Engine::RectTransform>();
        view->stick = knob.GetComponent<Engine::RectTransform>();
        // Knob travel at full deflection, in canvas units; half deflection moves it 40.
        view->stickMax = 80.0f;
        context.Inject(static_cast<Engine::Component&>(*view));
        // One frame without a touch, so each test starts from a settled idle stick.
        Frame();
    }

    void Frame() { runtime.RunFrame(0.0f); }

    Engine::Runtime runtime;
    Engine::World& world = runtime.GetWorld();
    // Shared by the test, which writes touches into it, and the container, which hands it to the
    // input.
    std::shared_ptr<Engine::InputState> device = std::make_shared<Engine::InputState>();
    Engine::Container context{world, "Move Screen"};
    InputController* input = nullptr;
    IJoystickController* stick = nullptr;
    FloatingJoystickController* floating = nullptr;
    FloatingJoystickView* view = nullptr;
};

TEST_F(FloatingJoystickTest, TheStickStartsWhereTheFingerLandsAndReachesFullSpeedAtTheSwipeLength)
{
    Build(160.0f); // full speed at 2000 / 160 = 12.5 px
    device->PointerDown(1, {100, 200});
    Frame(); // the input sees the touch
    Frame(); // the stick reads it
    EXPECT_EQ(floating->StartPosition(), glm::vec2(100, 200));
    // A landing finger has no distance from its own start, so the stick reads zero until it moves.
    EXPECT_EQ(stick->Magnitude(), 0.0f);

    // 6.25 px up out of the 12.5 px for full speed gives a magnitude of 0.5, and the knob goes 0.5
    // * 80 = 40 up.
    device->PointerMove(1, {100, 206.25f});
    Frame();
    Frame();
    EXPECT_NEAR(stick->Magnitude(), 0.5f, 1e-4f);
    EXPECT_EQ(stick->Direction(), glm::vec2(0, 1));
    EXPECT_TRUE(view->container->Owner().ActiveSelf()) << "the ring shows while touching";
    EXPECT_EQ(view->Owner().GetComponent<Engine::RectTransform>()->AnchoredPosition(), glm::vec2(100, 200));
    EXPECT_NEAR(glm::distance(view->stick->AnchoredPosition(), glm::vec2(0, 40)), 0.0f, 1e-3f);

    // 200 px is 16 times the full-speed length, so this checks that the magnitude stops at 1.
    device->PointerMove(1, {300, 200});
    Frame();
    Frame();
    EXPECT_EQ(stick->Magnitude(), 1.0f);
    EXPECT_EQ(floating->StartPosition(), glm::vec2(100, 200)) << "past full speed by far, but 12.5 px > 1 px";

    // Lifting the finger must clear both magnitude and direction and hide the ring, or a player
    // would keep running.
    device->PointerUp(1, {300, 200});
    Frame();
    Frame();
    EXPECT_EQ(stick->Magnitude(), 0.0f);
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
    EXPECT_FALSE(view->container->Owner().ActiveSelf());
}

TEST_F(FloatingJoystickTest, OnADenseScreenTheStartChasesAFingerPullingAway)
{
    Build(4000.0f); // full speed at 0.5 px
    device->PointerDown(1, {100, 200});
    Frame();
    Frame();
    // The finger jumps 200 px while full speed needs 0.5 px. Here the start is pulled along to 300
    // - 1 = 299, whereas at 12.5 px in the test above it stayed put. A short pull back can then
    // change the direction at once.
    device->PointerMove(1, {300, 200});
    Frame();
    Frame();
    EXPECT_EQ(stick->Magnitude(), 1.0f);
    EXPECT_NEAR(floating->StartPosition().x, 299.0f, 1e-3f) << "one pixel behind the finger";
}

} // namespace
