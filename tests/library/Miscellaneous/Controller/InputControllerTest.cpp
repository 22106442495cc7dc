/*
 * Checks how raw pointer input becomes touch state, movement in inches, touch events and one-shot
 * callbacks. Tests write presses, moves and releases into a shared device state and run a frame,
 * after which the controller's answers are compared. Filters on canvas elements can restrict which
 * touches count; they hear presses through the event system, so some checks need a second frame.
 * The controller is created on first use, which lets a test bind its filter beforehand.
 */
#include "library/Miscellaneous/Controller/InputController.h"
#include "library/Miscellaneous/Controller/InputFilterController.h"
#include "library/Miscellaneous/Controller/TouchEventProvider.h"

#include "engine/app/Runtime.h"
#include "engine/container/Container.h"
#include "engine/platform/InputState.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/EventSystem.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/UiImage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using LibraryOrlix::Miscellaneous::Controller::InputController;
using LibraryOrlix::Miscellaneous::Controller::InputFilterController;
using LibraryOrlix::Miscellaneous::Controller::TouchEventProvider;

// The two ids only have to differ, so that the device can tell the fingers apart.
constexpr std::int64_t cFinger = 7;
constexpr std::int64_t cSecondFinger = 8;

// The device state as the platform fills it, an event system reading its
// first finger, and an InputController from a context, as the game wires
// them. The screen is 1080x1920 at 160 dpi; the canvas matches it 1:1.
class InputControllerTest : public testing::Test
{
protected:
    InputControllerTest()
    {
        runtime.GetTime().SetFixedFrameDelta(0.02f);
        device->SetScreen({1080, 1920}, 160.0f);
        context.BindInstance(device);
        Engine::GameObject& root = world.CreateObject("Canvas");
        root.AddComponent<Engine::RectTransform>();
        canvas = root.AddComponent<Engine::Canvas>();
        // Must agree with the device's screen size above, or a pointer position would not land on
        // the expected element.
        canvas->SetScreenSize({1080, 1920});
        auto* events = world.CreateObject("EventSystem").AddComponent<Engine::EventSystem>();
        events->SetPointerSource(std::make_shared<Engine::InputStatePointerSource>(*device));
    }

    // Creates the controller on the first call and returns the same one afterwards. Bind filters
    // before that first call, since the controller gets its dependencies when it is created.
    InputController& Controller()
    {
        if (!controller)
            controller = context.NewComponentOnNewObject<InputController>("Input");
        return *controller;
    }

    // An element on the lower half of the screen taking touches, as the
    // joystick's touch area does.
    template <class T>
    T& Area(const char* name, glm::vec2 min, glm::vec2 max)
    {
        Engine::GameObject& object = world.CreateObject(name, &canvas->Owner().GetTransform());
        auto* rect = object.AddComponent<Engine::RectTransform>();
        // With a size delta of zero the element fills exactly the span between its anchors: {0, 0}
        // to {1, 0.5} covers 1080x960 pixels, the lower half of the screen.
        rect->SetAnchors(min, max);
        rect->SetSizeDelta({0, 0});
        object.AddComponent<Engine::UiImage>();
        return *object.AddComponent<T>();
    }

    // Time advances by the fixed delta of 0.02 s, whatever is passed here. Device changes made
    // before the call are handled in this frame.
    void Frame() { runtime.RunFrame(0.0f); }

    Engine::Runtime runtime;
    Engine::World& world = runtime.GetWorld();
    std::shared_ptr<Engine::InputState> device = std::make_shared<Engine::InputState>();
    Engine::Container context{world, "Main"};
    Engine::Canvas* canvas = nullptr;
    InputController* controller = nullptr;
};

TEST_F(InputControllerTest, WithoutFiltersEveryTouchCountsWithEventsAndMovementInInches)
{
    InputController& input = Controller();
    std::vector<bool> touches;
    Engine::ScopedConnection c = input.Touch.Subscribe([&](bool t) { touches.push_back(t); });
    Frame();
    EXPECT_FALSE(input.IsTouching());

    device->PointerDown(cFinger, {100, 100});
    Frame();
    EXPECT_TRUE(input.IsTouching());
    EXPECT_EQ(input.FrameDelta(), glm::vec2(0.0f)) << "the start frame measures nothing";
    // The move is (260 - 100, 20 - 100) = (160, -80) pixels, and dividing by 160 dpi gives (1,
    // -0.5) inches.
    device->PointerMove(cFinger, {260, 20});
    Frame();
    EXPECT_EQ(input.FrameDelta(), glm::vec2(1.0f, -0.5f)) << "160 px at 160 dpi is an inch";
    EXPECT_EQ(input.GetTouchPosition(), glm::vec2(260, 20));

    device->PointerUp(cFinger, {260, 20});
    Frame();
    EXPECT_FALSE(input.IsTouching());
    EXPECT_EQ(input.FrameDelta(), glm::vec2(0.0f));
    // One event per change: true at the press and false at the release, with none for the move or
    // the idle first frame.
    EXPECT_EQ(touches, (std::vector<bool>{true, false}));
}

TEST_F(InputControllerTest, ATouchCountsOnlyWhileAFilterHoldsItEvenWhenReleasedOffTheArea)
{
    auto& filter = Area<InputFilterController>("Joystick area", {0, 0}, {1, 0.5f});
    // Once a filter is bound, a press on the screen is not enough; the filter has to hold it.
    context.Bind<InputFilterController>().FromInstance(filter).AsSingle();
    InputController& input = Controller();

    // A touch that starts above the area never counts, even sliding onto it.
    device->PointerDown(cFinger, {540, 1500});
    Frame();
    device->PointerMove(cFinger, {540, 300});
    Frame();
    EXPECT_FALSE(input.IsTouching());
    device->PointerUp(cFinger, {540, 300});
    Frame();

    device->PointerDown(cFinger, {540, 300});
    Frame();
    Frame(); // the filter may hear the press a frame after the controller
    EXPECT_TRUE(input.IsTouching());
    device->PointerMove(cFinger, {540, 1700}); // off the area: still held
    Frame();
    EXPECT_TRUE(input.IsTouching());
    device->PointerUp(cFinger, {540, 1700});
    // Two frames again, since the release also reaches the controller by way of the filter.
    Frame();
    Frame();
    EXPECT_FALSE(input.IsTouching()) << "the filter heard the release of the pointer it captured";
    EXPECT_FALSE(filter.IsTouching());
}

TEST_F(InputControllerTest, AFilterSwitchedOffWhileHeldLetsTheTouchGo)
{
    // Covers the whole screen, so the touch can only be lost by switching the filter off, not by
    // leaving its area.
    auto& filter = Area<InputFilterController>("Joystick area", {0, 0}, {1, 1});
    context.Bind<InputFilterController>().FromInstance(filter).AsSingle();
    InputController& input = Controller();
    device->PointerDown(cFinger, {540, 300});
    Frame();
    Frame();
    ASSERT_TRUE(input.IsTouching());
    // The finger is still down on the device; deactivating the object alone has to end the touch,
    // or it would stay held with no release to come.
    filter.Owner().SetActive(false); // the move screen hidden mid-touch
    Frame();
    EXPECT_FALSE(input.IsTouching());
}

TEST_F(InputControllerTest, TwoFingersTrackTheFirstAndStayActiveWhileAnyIsDown)
{
    InputController& input = Controller();
    device->PointerDown(cFinger, {100, 100});
    Frame();
    device->PointerDown(cSecondFinger, {900, 900});
    // The tracked finger moves 16 pixels, 16 / 160 = 0.1 inch. The second finger lands far away at
    // (900, 900), so a mix-up of the two would show as a large jump.
    device->PointerMove(cFinger, {116, 100});
    Frame();
    EXPECT_EQ(input.FrameDelta(), glm::vec2(0.1f, 0.0f)) << "the first finger is tracked";
    // Lifting the tracked finger does not end the touch; that happens when the last finger goes
    // up.
    device->PointerUp(cFinger, {116, 100});
    Frame();
    EXPECT_TRUE(input.IsTouching()) << "another finger is still down";
    device->PointerUp(cSecondFinger, {900, 900});
    Frame();
    EXPECT_FALSE(input.IsTouching());
}

TEST_F(InputControllerTest, OneShotsRunAtTheNextTouchStartOnceAndInOrder)
{
    InputController& input = Controller();
    std::vector<std::string> calls;
    device->PointerDown(cFinger, {100, 100});
    Frame();
    // Without a callback the call returns a promise, resolved immediately during a touch and
    // otherwise pending until the next one starts.
    EXPECT_TRUE(input.OnSingleTouch().IsResolved()) << "already touching: resolved at once";
    Engine::Promise<> later;
    // Unlike the promise form, a callback given during a touch is kept for the next touch start.
    input.OnSingleTouch(
        [&]
        {
            calls.push_back("first");
            // Registered while running: belongs to the touch after this one.
            input.OnSingleTouch([&] { calls.push_back("nested"); });
        });
    // An empty callback must be accepted without disturbing the ones queued around it.
    input.OnSingleTouch(nullptr);
    input.OnSingleTouch([&] { calls.push_back("second"); });
    Frame();
    EXPECT_TRUE(calls.empty()) << "registered during a touch: waits for the next";

    device->PointerUp(cFinger, {100, 100});
    Frame();
    later = input.OnSingleTouch();
    EXPECT_TRUE(later.IsPending());
    device->PointerDown(cFinger, {100, 100});
    Frame();
    // Both callbacks have run in the order they were registered, and the nested one is still
    // waiting.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(later.IsResolved());
    device->PointerUp(cFinger, {100, 100});
    Frame();
    device->PointerDown(cFinger, {100, 100});
    Frame();
    // The first two are not repeated: each callback is used up by one touch.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "nested"}));
}

TEST_F(InputControllerTest, TheProviderRaisesItsEventOnAPressOnItsElement)
{
    // Covers the upper right quarter, x from 540 to 1080 and y from 960 to 1920. The press at
    // (100, 100) misses it and the one at (1000, 1800) hits.
    auto& provider = Area<TouchEventProvider>("Toggle", {0.5f, 0.5f}, {1, 1});
    int presses = 0;
    Engine::ScopedConnection c = provider.PointerDown.Subscribe([&] { ++presses; });
    device->PointerDown(cFinger, {100, 100}); // elsewhere
    Frame();
    device->PointerUp(cFinger, {100, 100});
    Frame();
    device->PointerDown(cFinger, {1000, 1800});
    Frame();
    EXPECT_EQ(presses, 1);
}

// Handlers that tear the input down: it goes at the frame's end, the
// one-shots of that touch still run, and nothing reaches it after.
TEST_F(InputControllerTest, ATouchHandlerMayDestroyTheInputAndItsOneShotsStillRun)
{
    InputController& input = Controller();
    // The plain reference may not be used once the object is gone; this one can still be asked
    // whether its target exists.
    const Engine::Ref<InputController> ref(input);
    int touches = 0;
    int oneShots = 0;
    Engine::ScopedConnection c = input.Touch.Subscribe(
        [&](bool)
        {
            ++touches;
            // The owner is destroyed from inside the controller's own event, so the controller has
            // to last until the event and the one-shots have finished.
            world.Destroy(input.Owner());
        });
    input.OnSingleTouch([&] { ++oneShots; });
    // Asks for the destruction a second time in the same frame, which must do no harm.
    input.OnSingleTouch([&] { world.Destroy(input.Owner()); });
    device->PointerDown(cFinger, {100, 100});
    Frame();
    EXPECT_EQ(touches, 1);
    EXPECT_EQ(oneShots, 1);
    EXPECT_FALSE(ref.IsValid());
    // The release would normally raise a second touch event; the count staying at 1 shows that the
    // controller no longer listens.
    device->PointerUp(cFinger, {100, 100});
    Frame();
    EXPECT_EQ(touches, 1) << "no event from a destroyed input";
}

} // namespace
