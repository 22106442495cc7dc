/*
 * Drives the event system with pointer samples and checks which object is hit and which handlers
 * run. Most tests feed samples by hand through Press, Move and Release, while one lets the system
 * poll an input state during world updates, and another samples that pointer source alone. Probes
 * write the events they receive into the fixture's log, so a test compares both the receivers and
 * their order. The cases go from plain hit testing through press, click and drag to objects that
 * vanish midway, and end with toggles and masks.
 */
#include "../UiFixture.h"

#include "engine/platform/InputState.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/EventSystem.h"
#include "engine/ui/canvas/PointerEventData.h"
#include "engine/ui/canvas/PointerHandlers.h"
#include "engine/ui/canvas/RectMask.h"
#include "engine/ui/canvas/UiImage.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Toggle.h"

#include <functional>
#include <string>
#include <vector>

namespace
{

// Records the events that reach its object, by name.
class Probe final : public Engine::Component,
                    public Engine::IPointerDownHandler,
                    public Engine::IPointerUpHandler,
                    public Engine::IPointerClickHandler
{
    VL_COMPONENT(Probe)
public:
    // Must be set before an event arrives, because the handlers use it without a null check. Panel
    // does this for the probes it makes.
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(Engine::PointerEventData&) override { log->push_back(Owner().Name() + " down"); }
    void OnPointerUp(Engine::PointerEventData&) override { log->push_back(Owner().Name() + " up"); }
    void OnPointerClick(Engine::PointerEventData& data) override
    {
        // Names the receiver and the object under the pointer separately, as the two need not be
        // the same.
        log->push_back(Owner().Name() + " click over " + data.currentRaycast->Name());
    }
};

class EventSystemTest : public UiTest::UiFixture
{
protected:
    Engine::EventSystem* events = nullptr;
    std::vector<std::string> log;

    void SetUp() override
    {
        UiFixture::SetUp();
        // The base SetUp leaves the screen at 540x960, where the scale is 0.5, so it is changed
        // here to let the tests use one set of numbers for both pixels and canvas units.
        SetScreen({1080, 1920}); // scale 1: canvas units are pixels
        events = world.CreateObject("EventSystem").AddComponent<Engine::EventSystem>();
    }

    // A 200x200 image centred at a canvas point (origin bottom-left).
    Engine::RectTransform& Panel(const std::string& name, glm::vec2 centre,
                                 Engine::GameObject* parent = nullptr)
    {
        Engine::RectTransform& rect = Element(name, parent, {200, 200});
        // Only panels directly on the canvas get bottom-left anchors, so for them the position is
        // a canvas point. A panel with a parent keeps the default centre anchors and is placed by
        // its offset from the parent's centre: {0, 0} puts it in the middle.
        if (!parent)
        {
            rect.SetAnchors({0, 0}, {0, 0});
            rect.SetAnchoredPosition(centre);
        }
        else
            rect.SetAnchoredPosition(centre);
        Add<Engine::UiImage>(rect);
        auto& probe = Add<Probe>(rect);
        probe.log = &log;
        return rect;
    }

    // The comma runs the press before the release, so the event system gets two samples in that
    // order.
    void Tap(glm::vec2 at) { Press(at), Release(at); }
    void Press(glm::vec2 at) { events->ProcessPointer({true, at}); }
    // The sample is the same as for Press. Whether it starts a press or continues one depends on
    // the samples that came before it.
    void Move(glm::vec2 at) { events->ProcessPointer({true, at}); }
    void Release(glm::vec2 at) { events->ProcessPointer({false, at}); }
};

TEST_F(EventSystemTest, TheTopmostGraphicInDrawOrderTakesTheTouch)
{
    // "back" covers 400 to 600 on both axes and "front" 450 to 650. The point 420 is therefore on
    // "back" alone, while 560 is on both and is decided by draw order.
    Panel("back", {500, 500});
    Panel("front", {550, 550}); // drawn later, overlaps the back one's corner
    Engine::RectTransform& parent = Panel("parent", {300, 1200});
    Panel("child", {0, 0}, &parent.Owner()); // children draw over their parent

    EXPECT_EQ(events->Raycast({420, 420})->Name(), "back");
    EXPECT_EQ(events->Raycast({560, 560})->Name(), "front");
    EXPECT_EQ(events->Raycast({300, 1200})->Name(), "child");
    EXPECT_FALSE(events->Raycast({900, 100}).IsValid());

    // Sibling order is draw order.
    world.FindObjectsOfType<Probe>()[0]->GetTransform().SetAsLastSibling(); // "back" to the end
    // "back" was found as the first probe in the world. Now that it is the last sibling it wins
    // the shared point, with no rebuild in between.
    EXPECT_EQ(events->Raycast({560, 560})->Name(), "back");

    // A later canvas (higher sorting order) is above.
    Engine::GameObject& popupRoot = world.CreateObject("Popup");
    popupRoot.AddComponent<Engine::RectTransform>();
    auto* popup = popupRoot.AddComponent<Engine::Canvas>();
    popup->sortingOrder = 5;
    popup->SetScreenSize({1080, 1920});
    Engine::GameObject& cover = world.CreateObject("cover", &popupRoot.GetTransform());
    auto* coverRect = cover.AddComponent<Engine::RectTransform>();
    // Anchors at opposite corners with a zero size delta make the cover as large as its canvas, so
    // it contains the tested point.
    coverRect->SetAnchors({0, 0}, {1, 1});
    coverRect->SetSizeDelta({0, 0});
    cover.AddComponent<Engine::UiImage>();
    EXPECT_EQ(events->Raycast({560, 560})->Name(), "cover");
    // The same cover now sorts below the fixture's canvas, and the touch falls to "back" again.
    // The new order counts from the next raycast.
    popup->sortingOrder = -5;
    EXPECT_EQ(events->Raycast({560, 560})->Name(), "back");
}

TEST_F(EventSystemTest, GroupsAndRaycastTargetsLetTouchesThrough)
{
    // This position is only provisional, as the panel is moved below to share the centre with
    // "over". It is created before the screen, so it is drawn beneath it.
    Panel("under", {500, 500});
    Engine::RectTransform& screen = Element("screen");
    screen.SetAnchors({0, 0}, {1, 1});
    screen.SetSizeDelta({0, 0});
    auto& group = Add<Engine::CanvasGroup>(screen);
    Panel("over", {0, 0}, &screen.Owner());
    // "over" sits on the canvas centre (540, 960); move "under" there too.
    world.FindObjectsOfType<Probe>()[0]->Owner().GetComponent<Engine::RectTransform>()->SetAnchoredPosition(
        {540, 960});

    EXPECT_EQ(events->Raycast({540, 960})->Name(), "over");
    group.blocksRaycasts = false; // the screen is locked during its transition
    EXPECT_EQ(events->Raycast({540, 960})->Name(), "under");
    group.blocksRaycasts = true;
    // Index 1 is the image of "over": "under" made the first image, and the screen has none of its
    // own.
    world.FindObjectsOfType<Engine::UiImage>()[1]->SetRaycastTarget(false);
    EXPECT_EQ(events->Raycast({540, 960})->Name(), "under");

    // An alpha of zero still takes touches (invisible hit areas).
    world.FindObjectsOfType<Engine::UiImage>()[1]->SetRaycastTarget(true);
    group.alpha = 0.0f;
    EXPECT_EQ(events->Raycast({540, 960})->Name(), "over");
    // An inactive object takes none.
    screen.Owner().SetActive(false);
    EXPECT_EQ(events->Raycast({540, 960})->Name(), "under");
}

TEST_F(EventSystemTest, PressCapturesThePointerAndClickNeedsReleaseOverIt)
{
    // "a" spans 200 to 400 across and "b" 700 to 900, so a move from x 300 to 800 leaves the first
    // and ends on the second.
    Panel("a", {300, 300});
    Panel("b", {800, 300});
    Tap({300, 300});
    // The click comes after the up, so an up handler runs before it is known to the object that it
    // was clicked.
    EXPECT_EQ(log, (std::vector<std::string>{"a down", "a up", "a click over a"}));

    log.clear();
    Press({300, 300});
    Move({800, 300});
    Release({800, 300}); // up goes to "a" (which took the press), no click
    EXPECT_EQ(log, (std::vector<std::string>{"a down", "a up"}));

    log.clear();
    Press({1000, 1800}); // on nothing
    // The release is over "a", but the press took no object, so there is nothing to send an up or
    // a click to.
    Release({300, 300});
    EXPECT_TRUE(log.empty());
}

TEST_F(EventSystemTest, ButtonsClickOnlyWhenInteractable)
{
    // Shares the canvas centre with the button made below. Its probe would log a touch that got
    // past the button, which is why the log has to stay empty.
    Engine::RectTransform& under = Panel("under", {540, 960});
    (void)under;
    Engine::RectTransform& screen = Element("screen");
    // The group sits on the button's parent, so switching it off tests that the state is inherited
    // rather than set on the button.
    auto& group = Add<Engine::CanvasGroup>(screen);
    Engine::RectTransform& buttonRect = Element("button", &screen.Owner(), {300, 120});
    auto& image = Add<Engine::UiImage>(buttonRect);
    auto& button = Add<Engine::Button>(buttonRect);
    int clicks = 0;
    Engine::ScopedConnection c = button.onClick.Subscribe([&] { ++clicks; });

    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(log.empty()); // the button is above "under"

    // A control that is switched off still takes the touch: the count stays at 1 and nothing
    // reaches "under".
    button.SetInteractable(false); // blocks, but does nothing
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(log.empty());

    button.SetInteractable(true);
    group.interactable = false; // the group switches its controls off
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
    group.interactable = true;

    // The pressed tint shows while held and goes when released.
    world.RunPendingStarts();
    Press({540, 960});
    // The tint changes during the world's update, not when the pointer sample is processed, so a
    // frame has to run before it is read. A full second is long enough for it to be back at
    // exactly 1 after the release.
    world.GetTime().BeginFrame(1.0f);
    world.DispatchUpdate();
    EXPECT_LT(image.BatchTint().r, 1.0f);
    Release({540, 960});
    world.GetTime().BeginFrame(1.0f);
    world.DispatchUpdate();
    EXPECT_FLOAT_EQ(image.BatchTint().r, 1.0f);
    // Only the first tap and this last press count. The two taps made while the button or its
    // group was switched off added nothing.
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, AButtonClicksThroughThePlatformsTouchState)
{
    // The input forgets a finger as it lifts; the click must still land on
    // the button it was released over.
    Engine::InputState input;
    input.SetScreen({1080, 1920}, 0.0f);
    // From here the event system takes its samples from the input state during the update, so this
    // test never calls ProcessPointer itself.
    events->SetPointerSource(std::make_shared<Engine::InputStatePointerSource>(input));
    Engine::RectTransform& buttonRect = Element("button", nullptr, {300, 120});
    buttonRect.SetAnchors({0, 0}, {0, 0});
    buttonRect.SetAnchoredPosition({700, 300});
    Add<Engine::UiImage>(buttonRect);
    auto& button = Add<Engine::Button>(buttonRect);
    int clicks = 0;
    Engine::ScopedConnection c = button.onClick.Subscribe([&] { ++clicks; });
    world.RunPendingStarts();
    // One call is one polled sample. A frame must run between a pointer's down and up, or the
    // press would be over before it was seen.
    auto frame = [&]
    {
        world.GetTime().BeginFrame(1.0f / 60.0f);
        world.DispatchUpdate();
    };

    input.PointerDown(Engine::InputState::cMouseTouchId, {700, 300});
    frame();
    input.PointerUp(Engine::InputState::cMouseTouchId, {700, 300});
    frame();
    EXPECT_EQ(clicks, 1);
    // Released elsewhere (moved off first): no click.
    input.PointerDown(Engine::InputState::cMouseTouchId, {700, 300});
    frame();
    // The button covers 550 to 850 across and 240 to 360 up, so this point is well outside it when
    // the finger lifts.
    input.PointerMove(Engine::InputState::cMouseTouchId, {100, 1500});
    frame();
    input.PointerUp(Engine::InputState::cMouseTouchId, {100, 1500});
    frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, APressWhoseObjectWentInactiveIsCancelled)
{
    // The panel is hidden and shown again while the finger stays down: it
    // has forgotten the press, so the release must not click it.
    Engine::RectTransform& panel = Panel("panel", {300, 300});
    world.RunPendingStarts();
    Press({300, 300});
    panel.Owner().SetActive(false);
    // This sample arrives while the panel is hidden, so the event system processes the pointer
    // once with the pressed object inactive before it is shown again.
    Move({305, 300});
    panel.Owner().SetActive(true);
    Release({300, 300});
    // The up is missing as well as the click: a cancelled press sends nothing more, even though
    // the release is over the panel.
    EXPECT_EQ(log, (std::vector<std::string>{"panel down"}));
    EXPECT_FALSE(events->Pointer().pointerPress.IsValid());

    // A fresh press works as before.
    log.clear();
    Tap({300, 300});
    EXPECT_EQ(log, (std::vector<std::string>{"panel down", "panel up", "panel click over panel"}));
}

// Handlers that destroy or hide their own object at each step of a press:
// the event system goes on with handles, not with what was there.
TEST_F(EventSystemTest, HandlersThatRemoveTheirOwnObjectEndThePressCleanly)
{
    class Remover final : public Engine::Component,
                          public Engine::IPointerDownHandler,
                          public Engine::IPointerUpHandler,
                          public Engine::IPointerClickHandler,
                          public Engine::IBeginDragHandler,
                          public Engine::IDragHandler,
                          public Engine::IEndDragHandler
    {
        VL_COMPONENT(Remover)
    public:
        std::string at;
        bool destroy = false;
        std::vector<std::string>* log = nullptr;
        // Logs the step before acting on it, so the step that removes the object is the last entry
        // expected. Steps other than the chosen one are only recorded.
        void Act(const char* step)
        {
            log->push_back(step);
            if (at != step)
                return;
            if (destroy)
                GetWorld().Destroy(Owner());
            else
                Owner().SetActive(false);
        }
        void OnPointerDown(Engine::PointerEventData&) override { Act("down"); }
        void OnPointerUp(Engine::PointerEventData&) override { Act("up"); }
        void OnPointerClick(Engine::PointerEventData&) override { Act("click"); }
        void OnBeginDrag(Engine::PointerEventData&) override { Act("begin"); }
        void OnDrag(Engine::PointerEventData&) override { Act("drag"); }
        void OnEndDrag(Engine::PointerEventData&) override { Act("end"); }
    };
    // One run of the gesture: the step at which the object goes, whether it is destroyed or
    // hidden, and the events it may still receive.
    struct Case
    {
        const char* at;
        bool destroy;
        std::vector<std::string> expected;
    };
    // Undisturbed, the gesture gives down, begin, drag, drag, up, click, end, and a case is that
    // list cut off after the chosen step. Hiding at "up", for example, leaves out both the click
    // and the end, although they belong to the same release.
    const Case cases[] = {
        {"down", false, {"down"}},
        {"down", true, {"down"}},
        {"begin", false, {"down", "begin"}},
        {"drag", true, {"down", "begin", "drag"}},
        {"up", false, {"down", "begin", "drag", "drag", "up"}},
        {"click", false, {"down", "begin", "drag", "drag", "up", "click"}},
        {"end", true, {"down", "begin", "drag", "drag", "up", "click", "end"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.at) + (c.destroy ? " destroys" : " hides"));
        Engine::RectTransform& rect = Element("remover", nullptr, {300, 300});
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetAnchoredPosition({500, 500});
        Add<Engine::UiImage>(rect);
        auto& remover = Add<Remover>(rect);
        // A handle rather than a reference, because the object may be gone by the end of the case
        // and has to be asked whether it still exists.
        const Engine::Ref<Engine::GameObject> handle = rect.Owner().GetRef();
        remover.at = c.at;
        remover.destroy = c.destroy;
        remover.log = &log;
        world.RunPendingStarts();
        log.clear();
        Press({500, 500});
        // Destroy only marks the object, so it is flushed after each sample to make the next one
        // run with the object really gone.
        world.FlushDestroyed();
        Move({530, 500});
        world.FlushDestroyed();
        // The rect reaches from 350 to 650, so the pointer is still over it at 560. This is why a
        // full run gets a click as well as a drag.
        Move({560, 500});
        world.FlushDestroyed();
        Release({560, 500});
        world.FlushDestroyed();
        EXPECT_EQ(log, c.expected);
        EXPECT_FALSE(events->Pointer().pointerPress.IsValid());
        EXPECT_FALSE(events->Pointer().pointerDrag.IsValid());
        // Hidden objects are still alive here, while destroyed ones are not. Removing the
        // leftovers gives the next case a world with a single remover.
        if (handle.IsValid())
            world.Destroy(*handle.Get());
        world.FlushDestroyed();
    }
}

TEST(InputStatePointerSourceTest, TheFingerThatPressedOwnsThePointerUntilItLifts)
{
    Engine::InputState input;
    input.SetScreen({1080, 1920}, 0.0f);
    Engine::InputStatePointerSource source(input);
    // An input change and the sample expected right after it. An empty action checks what the
    // source reports when nothing new has happened.
    struct Step
    {
        const char* what;
        std::function<void()> act;
        bool down;
        glm::vec2 position;
    };
    // The steps share one source and build on each other, so they cannot be reordered or run
    // alone: which finger owns the pointer carries over from one to the next.
    const Step steps[] = {
        {"the thumb presses",
         [&] {
             input.PointerDown(1, {100, 100});
         },
         true,
         {100, 100}},
        {"a second finger lands",
         [&] {
             input.PointerDown(2, {900, 900});
         },
         true,
         {100, 100}},
        {"the thumb moves",
         [&] {
             input.PointerMove(1, {150, 120});
         },
         true,
         {150, 120}},
        {"the second finger moves",
         [&] {
             input.PointerMove(2, {800, 900});
         },
         true,
         {150, 120}},
        {"the thumb lifts: released where it was",
         [&] {
             // Finger 2 is still down, but the pointer does not jump to it. The sample reports a
             // release at the thumb's last position.
             input.PointerUp(1, {150, 120});
         },
         false,
         {150, 120}},
        {"the other finger was down before: no press", [] {}, false, {150, 120}},
        {"it lifts, a new finger presses and lifts as a third lands",
         [&]
         {
             // Both changes fall between two samples. Finger 2 was passed over because it was
             // already down during the thumb's press, whereas finger 3 is new and presses at once.
             input.PointerUp(2, {800, 900});
             input.PointerDown(3, {500, 500});
         },
         true,
         {500, 500}},
        {"the pressing finger lifts as a new one lands",
         [&]
         {
             // The lift and the new touch also fall between two samples, but must not merge into
             // one long hold. The source first reports the release at {500, 500}, and only the
             // next sample presses at {700, 200}.
             input.PointerUp(3, {500, 500});
             input.PointerDown(4, {700, 200});
         },
         false,
         {500, 500}},
        {"the new finger was not down during the press: it presses", [] {}, true, {700, 200}},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.act();
        const Engine::PointerSample sample = source.Sample();
        EXPECT_EQ(sample.down, step.down);
        EXPECT_EQ(sample.position, step.position);
    }
}

TEST_F(EventSystemTest, TogglesFlipAndReport)
{
    Engine::RectTransform& rect = Element("toggle", nullptr, {120, 60});
    Add<Engine::UiImage>(rect);
    // The mark lies over the toggle's centre, where the taps land, and has no handler of its own.
    // The first tap must therefore reach the toggle on its parent.
    Engine::RectTransform& markRect = Element("mark", &rect.Owner(), {40, 40});
    auto& mark = Add<Engine::UiImage>(markRect);
    auto& toggle = Add<Engine::Toggle>(rect);
    toggle.graphic = Engine::Ref<Engine::Graphic>(&mark);
    std::vector<bool> changes;
    Engine::ScopedConnection c = toggle.onValueChanged.Subscribe([&](bool on) { changes.push_back(on); });

    Tap({540, 960});
    // The toggle starts on, so the first tap turns it off and disables its mark.
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_FALSE(mark.IsEnabled());
    Tap({540, 960});
    EXPECT_TRUE(toggle.IsOn());
    // Changes the value without raising the event, so the list keeps just the two entries made by
    // the taps.
    toggle.SetIsOnWithoutNotify(false);
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST_F(EventSystemTest, MasksClipTouches)
{
    Engine::RectTransform& view = Element("viewport", nullptr, {200, 200});
    // With its own image out of the way, only the item can answer a raycast here. The mask clips
    // regardless of that setting.
    Add<Engine::UiImage>(view).SetRaycastTarget(false);
    Add<Engine::RectMask>(view);
    Engine::RectTransform& item = Panel("item", {150, 0}, &view.Owner()); // half outside the viewport
    (void)item;
    // The viewport spans 440 to 640 across and the item 590 to 790. At 620 both contain the point;
    // at 720 only the item does, and the mask rejects it.
    EXPECT_EQ(events->Raycast({540 + 80, 960})->Name(), "item");
    EXPECT_FALSE(events->Raycast({540 + 180, 960}).IsValid());
}

} // namespace
