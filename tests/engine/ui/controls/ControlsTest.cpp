/*
 * Drives the scroll view and the joystick with scripted finger positions, and the slider through
 * its setters, then checks where the content, fill, ring and knob end up. The drags go through an
 * EventSystem as screen points with a fixed-step frame after nearly every one, so springs move
 * alike on each run. ControlsTest holds that plumbing; ScrollViewTest and JoystickTest build their
 * control's hierarchy on top of it. The screen is 1080 by 1920 at scale 1, so canvas units and
 * screen points have the same size.
 */
#include "../UiFixture.h"

#include "engine/ui/canvas/EventSystem.h"
#include "engine/ui/canvas/LayoutGroup.h"
#include "engine/ui/canvas/RectMask.h"
#include "engine/ui/canvas/UiImage.h"
#include "engine/ui/controls/Joystick.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Slider.h"
#include "support/FailureRecorder.h"

#include <cmath>

namespace
{

using UiTest::ExpectNear;

class ControlsTest : public UiTest::UiFixture
{
protected:
    Engine::EventSystem* events = nullptr;

    void SetUp() override
    {
        UiFixture::SetUp();
        SetScreen({1080, 1920}); // scale 1
        events = world.CreateObject("EventSystem").AddComponent<Engine::EventSystem>();
        world.GetTime().SetFixedFrameDelta(1.0f / 60.0f);
    }

    // Steps the world by hand: time first, then pending starts, then update and late update, so a
    // component added since the last frame starts before its first update. 60 calls make one
    // second.
    void Frame()
    {
        world.GetTime().BeginFrame(1.0f / 60.0f);
        world.RunPendingStarts();
        world.DispatchUpdate();
        world.DispatchLateUpdate();
    }
    // One pointer sample, then one frame. A gesture ends only with a call that has down false;
    // without it the next press would continue the old drag.
    void Pointer(bool down, glm::vec2 at)
    {
        events->ProcessPointer({down, at});
        Frame();
    }
};

// A 600-wide viewport at the canvas centre holding ten 200-wide items in a
// row (content 2000 wide, left-aligned at the start).
class ScrollViewTest : public ControlsTest
{
protected:
    Engine::ScrollRect* scroll = nullptr;
    Engine::RectTransform* content = nullptr;

    void SetUp() override
    {
        ControlsTest::SetUp();
        Engine::RectTransform& view = Element("view", nullptr, {600, 300});
        Add<Engine::UiImage>(view);
        Add<Engine::RectMask>(view);
        content = &Element("content", &view.Owner(), {0, 300});
        // Pinned by its left edge to the viewport's left edge, so the anchored x is 0 at the left
        // end and falls as the view scrolls right.
        content->SetAnchors({0, 0}, {0, 1});
        content->SetPivot({0, 0.5f});
        auto& row = Add<Engine::HorizontalLayoutGroup>(*content);
        row.fitContent = true;
        for (int i = 0; i < 10; ++i)
            Add<Engine::UiImage>(Element("item" + std::to_string(i), &content->Owner(), {200, 300}));
        scroll = &Add<Engine::ScrollRect>(view);
        scroll->content = Engine::Ref<Engine::RectTransform>(content);
        canvas->Rebuild(); // the row sizes its content
    }
};

TEST_F(ScrollViewTest, LayoutRowSizesTheContentAndPlacesItems)
{
    EXPECT_FLOAT_EQ(content->Width(), 2000);
    // GetChild counts from 0, so this is item2, with two items (400) before it. The position is
    // that of the pivot in the item's middle, hence the extra 100.
    const Engine::Transform* third = content->GetTransform().GetChild(2);
    // In the content's space its left edge is at 400.
    EXPECT_FLOAT_EQ(third->LocalPosition().x, 400 + 100);
    // An item made at run time joins the row at the next layout.
    Add<Engine::UiImage>(Element("late", &content->Owner(), {200, 300}));
    canvas->Rebuild();
    EXPECT_FLOAT_EQ(content->Width(), 2200);
    EXPECT_FLOAT_EQ(content->GetTransform().GetChild(10)->LocalPosition().x, 2000 + 100);
    // The row grows to the right, so a view at the left end stays there.
    EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 0.0f);
}

TEST_F(ScrollViewTest, DraggingPastTheEndStretchesThenSpringsBack)
{
    // Pull right at the left end: the content follows with resistance.
    Pointer(true, {400, 960});
    for (int x = 400; x <= 700; x += 50)
        Pointer(true, {static_cast<float>(x), 960});
    // Read while the finger is still down, as the release lets the content spring back.
    const float pulled = content->AnchoredPosition().x;
    EXPECT_GT(pulled, 0.0f);
    EXPECT_LT(pulled, 300.0f - 10.0f); // less than the finger moved (300 minus the drag threshold)
    EXPECT_NEAR(pulled, Engine::ScrollRect::RubberDelta(300.0f - 10.0f, 600.0f), 40.0f);
    Pointer(false, {700, 960});
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_NEAR(content->AnchoredPosition().x, 0.0f, 0.5f);
    // The position could be near 0 in mid-swing; a velocity of 0 shows the spring has come to
    // rest.
    EXPECT_FLOAT_EQ(scroll->Velocity().x, 0.0f);
}

TEST_F(ScrollViewTest, ClampedStopsAtTheEndsAndNormalisedPositionMovesIt)
{
    scroll->movementType = Engine::EMovementType::Clamped;
    // Without inertia the content stays where the release leaves it, so the position read
    // afterwards is exact.
    scroll->inertia = false;
    Pointer(true, {400, 960});
    Pointer(true, {900, 960});
    EXPECT_FLOAT_EQ(content->AnchoredPosition().x, 0.0f);
    // The finger is now 2400 left of the press, beyond the 1400 there is to scroll, so the limit
    // sets the result and not the finger.
    Pointer(true, {-2000, 960});
    EXPECT_FLOAT_EQ(content->AnchoredPosition().x, -1400.0f); // the right end: 2000 - 600
    Pointer(false, {-2000, 960});
    EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 1.0f);

    scroll->SetHorizontalNormalizedPosition(0.0f); // "scroll to the left end"
    EXPECT_FLOAT_EQ(content->AnchoredPosition().x, 0.0f);
    // The normalised value spans the scrollable 1400 and not the content's 2000, so 0.5 gives
    // -700.
    scroll->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().x, -700.0f);
}

TEST_F(ScrollViewTest, ADragThatStartsOnAnItemScrollsInsteadOfClicking)
{
    // Sent without a frame, so the press is read before anything updates. item0 covers 240 to 440
    // and item1 440 to 640, which puts 540 in the middle of item1.
    events->ProcessPointer({true, {540, 960}});
    EXPECT_EQ(events->Pointer().rawPointerPress->Name(), "item1"); // the viewport's left edge is at 240
    Pointer(true, {500, 960});
    EXPECT_TRUE(scroll->IsDragging());
    Pointer(false, {500, 960});
    EXPECT_FALSE(scroll->IsDragging());
}

TEST_F(ScrollViewTest, AViewHiddenMidDragLetsGoAndSpringsBackWhenShown)
{
    Pointer(true, {400, 960});
    for (int x = 400; x <= 700; x += 50)
        Pointer(true, {static_cast<float>(x), 960});
    ASSERT_TRUE(scroll->IsDragging());
    // Without a real stretch here, the final check for 0 would pass with nothing to spring back.
    ASSERT_GT(content->AnchoredPosition().x, 0.0f);
    // The screen goes away under the finger, which lifts while it is gone.
    scroll->Owner().SetActive(false);
    Pointer(true, {720, 960});
    Pointer(false, {720, 960});
    scroll->Owner().SetActive(true);
    // Checked before another frame runs: the drag must be over as soon as the view is shown again.
    EXPECT_FALSE(scroll->IsDragging());
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_NEAR(content->AnchoredPosition().x, 0.0f, 0.5f) << "the stretched content came back";
}

TEST_F(ScrollViewTest, NonFinitePositionsAreRefused)
{
    TestSupport::FailureRecorder failures;
    // Starting halfway, at -700, makes a bad value that was turned into 0 or 1 show up as a move.
    scroll->SetHorizontalNormalizedPosition(0.5f);
    const glm::vec2 before = content->AnchoredPosition();
    for (const float bad : {std::nanf(""), INFINITY, -INFINITY})
    {
        scroll->SetHorizontalNormalizedPosition(bad);
        scroll->SetNormalizedPosition({bad, bad});
        ExpectNear(content->AnchoredPosition(), before);
    }
    EXPECT_FALSE(failures.messages.empty());
    // One update more, in case a bad value was stored and would only take effect there.
    Frame();
    ExpectNear(content->AnchoredPosition(), before);
}

TEST_F(ControlsTest, ASliderRefusesAValueThatIsNoNumber)
{
    TestSupport::FailureRecorder failures;
    Engine::RectTransform& area = Element("slider", nullptr, {400, 40});
    Engine::RectTransform& fill = Element("fill", &area.Owner(), {0, 0});
    auto& slider = Add<Engine::Slider>(area);
    slider.fillRect = Engine::Ref<Engine::RectTransform>(&fill);
    int changes = 0;
    Engine::ScopedConnection changed = slider.onValueChanged.Subscribe([&](float) { ++changes; });
    slider.SetValue(0.25f);
    slider.SetValue(std::nanf(""));
    slider.SetValueWithoutNotify(std::nanf(""));
    EXPECT_FLOAT_EQ(slider.Value(), 0.25f);
    EXPECT_FLOAT_EQ(fill.AnchorMax().x, 0.25f);
    EXPECT_EQ(changes, 1);
    // One report for each refused call, the one without notification included.
    EXPECT_EQ(failures.messages.size(), 2u);
    slider.SetValue(INFINITY); // the far end, as any value past it
    EXPECT_FLOAT_EQ(slider.Value(), 1.0f);
}

// The joystick's area fills the lower half; the ring is 300 across.
class JoystickTest : public ControlsTest
{
protected:
    Engine::Joystick* stick = nullptr;
    Engine::RectTransform* ring = nullptr;
    Engine::RectTransform* knob = nullptr;

    void SetUp() override
    {
        ControlsTest::SetUp();
        Engine::RectTransform& area = Element("area");
        // Anchored over the lower half with no extra size, the area is 1080 by 960 with its centre
        // at (540, 480).
        area.SetAnchors({0, 0}, {1, 0.5f});
        area.SetSizeDelta({0, 0});
        // Fully transparent, yet it is the graphic that takes the touches: the ring and knob opt
        // out of raycasts, so a finger on them reaches the area as well.
        Add<Engine::UiImage>(area).SetColor({1, 1, 1, 0});
        ring = &Element("ring", &area.Owner(), {300, 300});
        ring->SetAnchoredPosition({0, -200});
        Add<Engine::UiImage>(*ring).SetRaycastTarget(false);
        knob = &Element("knob", &ring->Owner(), {120, 120});
        Add<Engine::UiImage>(*knob).SetRaycastTarget(false);
        stick = &Add<Engine::Joystick>(area);
        stick->background = Engine::Ref<Engine::RectTransform>(ring);
        stick->handle = Engine::Ref<Engine::RectTransform>(knob);
    }
};

struct DragCase
{
    const char* name;
    Engine::EJoystickKind kind;
    glm::vec2 from, to;
    // The expected Direction(), whose length is the magnitude, so it is no unit vector: {60, 80}
    // over the radius of 150 gives {0.4, 0.5333}, of length 0.6667.
    glm::vec2 direction;
    float magnitude;
};

TEST_F(JoystickTest, ScriptedDragsGiveDirectionAndMagnitude)
{
    const DragCase cases[] = {
        {"dynamic, half right", Engine::EJoystickKind::Dynamic, {300, 400}, {375, 400}, {0.5f, 0}, 0.5f},
        {"dynamic, full up", Engine::EJoystickKind::Dynamic, {300, 400}, {300, 550}, {0, 1}, 1.0f},
        {"dynamic, past the edge", Engine::EJoystickKind::Dynamic, {300, 400}, {300, 100}, {0, -1}, 1.0f},
        {"floating, diagonal",
         Engine::EJoystickKind::Floating,
         {800, 300},
         {800 + 60, 300 + 80},
         {0.4f, 0.5333f},
         0.6667f},
        {"fixed, from the ring's centre",
         Engine::EJoystickKind::Fixed,
         {540, 280},
         {540 - 150, 280},
         {-1, 0},
         1.0f},
    };
    for (const DragCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        stick->kind = c.kind;
        // Dynamic and Floating move the ring to the finger, so it is put back for each case; the
        // fixed one measures from this spot.
        ring->SetAnchoredPosition({0, -200}); // centre (540, 280) on screen
        Pointer(true, c.from);
        if (c.kind != Engine::EJoystickKind::Fixed)
            ExpectNear(glm::vec2(ring->WorldPosition()), c.from); // the ring came to the finger
        // Move in steps, as a finger does.
        for (int step = 1; step <= 4; ++step)
            Pointer(true, c.from + (c.to - c.from) * (static_cast<float>(step) / 4.0f));
        ExpectNear(stick->Direction(), c.direction, 2e-3f);
        EXPECT_NEAR(stick->Magnitude(), c.magnitude, 2e-3f);
        // The knob shows it, at most the ring's radius out.
        ExpectNear(knob->AnchoredPosition(), c.direction * 150.0f, 0.5f);
        Pointer(false, c.to);
        EXPECT_FLOAT_EQ(stick->Magnitude(), 0.0f);
        ExpectNear(knob->AnchoredPosition(), {0, 0});
    }
}

TEST_F(JoystickTest, AStickHiddenWhileHeldIsReleased)
{
    // Pause opens over the game while the thumb holds the stick; the thumb
    // lifts on the pause screen, where the stick is not.
    for (const bool hide : {false, true})
    {
        SCOPED_TRACE(hide ? "ring hidden when released" : "ring always shown");
        stick->kind = Engine::EJoystickKind::Floating;
        stick->hideWhenReleased = hide;
        Pointer(true, {300, 400});
        Pointer(true, {300, 550});
        ASSERT_FLOAT_EQ(stick->Magnitude(), 1.0f);
        stick->Owner().SetActive(false);
        // The stick is inactive when the finger lifts, so it cannot depend on this release to let
        // go.
        Pointer(false, {300, 550});
        Frame();
        stick->Owner().SetActive(true);
        Frame();
        EXPECT_FALSE(stick->IsHeld());
        EXPECT_FLOAT_EQ(stick->Magnitude(), 0.0f);
        ExpectNear(knob->AnchoredPosition(), {0, 0});
        EXPECT_EQ(ring->Owner().ActiveSelf(), !hide);
        // And it takes the next touch as usual.
        Pointer(true, {600, 300});
        Pointer(true, {675, 300});
        EXPECT_NEAR(stick->Magnitude(), 0.5f, 2e-3f);
        // Both passes share one stick, so the second must start with no finger down.
        Pointer(false, {675, 300});
    }
}

TEST_F(JoystickTest, ARingScaledToNothingGivesNoDirection)
{
    // A pop-in tween of the ring starting from scale 0.
    ring->GetTransform().SetLocalScale({0, 0, 1});
    stick->kind = Engine::EJoystickKind::Fixed;
    Pointer(true, {540, 280});
    Pointer(true, {600, 280});
    // The finger is 60 right of the centre, and dividing that by a radius of 0 would give infinity
    // or NaN. Finite alone is not enough: the stick must read 0.
    EXPECT_TRUE(std::isfinite(stick->Magnitude()));
    EXPECT_FLOAT_EQ(stick->Magnitude(), 0.0f);
    Pointer(false, {600, 280});
}

TEST_F(JoystickTest, DynamicRingFollowsAFingerThatPullsPastIt)
{
    // No kind is set here, so the test relies on the Joystick's default being one whose ring
    // follows the finger.
    Pointer(true, {300, 400});
    // The ring trails the finger by its radius: 750 - 150 = 600.
    Pointer(true, {300 + 450, 400}); // three radii right
    ExpectNear(glm::vec2(ring->WorldPosition()), {300 + 300, 400}, 0.5f);
    // 0.2 of the radius is 30, and the finger ends 20 from the moved ring. Had the ring stayed at
    // 300, the finger would be 320 away and the stick at full.
    stick->deadZone = 0.2f;
    Pointer(true, {600 + 20, 400}); // well inside the dead zone of the moved ring
    EXPECT_FLOAT_EQ(stick->Magnitude(), 0.0f);
}

} // namespace
