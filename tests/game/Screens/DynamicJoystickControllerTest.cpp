/*
 * Feeds simulated finger touches to an on-screen stick and checks the direction and magnitude its
 * adapter reports. A touch is written to the InputState, picked up through the pointer source by
 * the event system and handed to the Joystick control, which the adapter reads. Nothing moves
 * until a frame runs, so each step changes the device, runs one frame and only then checks.
 */
#include "game/Screens/DynamicJoystickController.h"

#include "engine/app/Runtime.h"
#include "engine/platform/InputState.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/EventSystem.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/UiImage.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace
{

using DefaultNamespace::DynamicJoystickController;

// The joystick template's shape: a full-screen touch area with the stick
// control and its adapter, a 200-unit ring with a knob, on a 1:1 canvas,
// fed by the device's first finger through the event system.
TEST(DynamicJoystickControllerTest, ReadsTheControlsDirectionAndDeflectionFromRealTouches)
{
    Engine::Runtime runtime;
    // A fixed step keeps the run independent of the wall clock.
    runtime.GetTime().SetFixedFrameDelta(0.02f);
    Engine::World& world = runtime.GetWorld();
    auto device = std::make_shared<Engine::InputState>();
    device->SetScreen({1080, 1920}, 160.0f);
    auto* events = world.CreateObject("EventSystem").AddComponent<Engine::EventSystem>();
    events->SetPointerSource(std::make_shared<Engine::InputStatePointerSource>(*device));

    Engine::GameObject& root = world.CreateObject("Canvas");
    root.AddComponent<Engine::RectTransform>();
    auto* canvas = root.AddComponent<Engine::Canvas>();
    canvas->SetScreenSize({1080, 1920});
    Engine::GameObject& area = world.CreateObject("Joystick", &root.GetTransform());
    auto* areaRect = area.AddComponent<Engine::RectTransform>();
    areaRect->SetAnchors({0, 0}, {1, 1});
    areaRect->SetSizeDelta({0, 0});
    area.AddComponent<Engine::UiImage>();
    Engine::GameObject& ring = world.CreateObject("Ring", &area.GetTransform());
    auto* ringRect = ring.AddComponent<Engine::RectTransform>();
    ringRect->SetSizeDelta({200, 200});
    Engine::GameObject& knob = world.CreateObject("Knob", &ring.GetTransform());
    knob.AddComponent<Engine::RectTransform>()->SetSizeDelta({80, 80});
    auto* control = area.AddComponent<Engine::Joystick>();
    control->kind = Engine::EJoystickKind::Dynamic;
    control->background = ringRect;
    control->handle = knob.GetComponent<Engine::RectTransform>();
    auto* adapter = area.AddComponent<DynamicJoystickController>();
    // The adapter has no touch handling of its own here; it reports on the control it is pointed
    // at.
    adapter->dynamicJoystick = control;
    canvas->Rebuild();

    auto frame = [&] { runtime.RunFrame(0.0f); };
    frame();
    // The press lands away from the ring's centre, yet must read as zero deflection because the
    // ring is moved to the press point first.
    device->PointerDown(1, {300, 400});
    frame();
    EXPECT_EQ(adapter->Magnitude(), 0.0f) << "the ring jumps under the thumb";
    // Deflection is the travel from the press point over the ring's radius: 50 units up on a
    // 200-unit ring is 50 / 100 = 0.5, and Direction() carries that length too, giving (0, 0.5).
    device->PointerMove(1, {300, 450});
    frame();
    EXPECT_NEAR(adapter->Magnitude(), 0.5f, 0.01f);
    EXPECT_NEAR(glm::distance(adapter->Direction(), glm::vec2(0, 0.5f)), 0.0f, 0.01f);
    // 300 units to the right is three radii, so this step covers the clamp to 1.
    device->PointerMove(1, {600, 400});
    frame();
    EXPECT_NEAR(adapter->Magnitude(), 1.0f, 0.01f) << "at most full deflection";
    EXPECT_GT(adapter->Direction().x, 0.9f);
    device->PointerUp(1, {600, 400});
    frame();
    EXPECT_EQ(adapter->Magnitude(), 0.0f);
}

} // namespace
