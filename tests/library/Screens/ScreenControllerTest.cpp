/*
 * Runs whole screens through Toggle and checks their order, timing, hooks and recovery. A toggle
 * raises PreToggle, steps through the registered elements, raises PostToggle and settles its
 * promise; while it runs, further toggles are rejected and touches are off. The later tests
 * disturb that sequence with missing animators, objects destroyed midway, handlers that call back
 * into the screen and unusable speeds. In those the main point is that IsAnimating becomes false
 * again, because a screen stuck in a transition would refuse every later toggle.
 */
#include "ScreenFixture.h"

#include "library/Screens/Animators/ScaleScreenElementAnimator.h"
#include "library/Screens/Controller/HidableScreenController.h"

#include "engine/scene/Transform.h"
#include "engine/ui/canvas/CanvasGroup.h"

#include "support/LogCapture.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace
{

using namespace ScreensTest;
using LibraryOrlix::Screens::ScaleScreenElementAnimator;
using LibraryOrlix::Screens::Controller::HidableScreenController;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class ScreenControllerTest : public ScreenFixture
{
};

// Two separate early exits: a screen switched off with SetIsActive, and a screen already in the
// requested state. Both resolve without running a frame.
TEST_F(ScreenControllerTest, AnInactiveOrAlreadyShownScreenResolvesAtOnceAndChangesNothing)
{
    ScreenController& hidden = MakeScreen("Menu", false);
    ScreenController& shown = MakeScreen("Hud", true);
    Inject();
    EXPECT_FALSE(hidden.IsShowing()) << "the authored inactive root counts as hidden";
    EXPECT_TRUE(shown.IsShowing());

    // SetIsActive is the controller's own switch, apart from the object's active state. With it
    // off, even a show request leaves the root inactive.
    hidden.SetIsActive(false);
    EXPECT_TRUE(hidden.Toggle(true).IsResolved());
    EXPECT_FALSE(hidden.Owner().ActiveSelf());
    EXPECT_TRUE(shown.Toggle(true).IsResolved());
    EXPECT_FALSE(shown.IsAnimating());
}

TEST_F(ScreenControllerTest, AToggleWhileAnimatingIsRejectedAndTheRunningShowCompletes)
{
    ScreenController& screen = MakeScreen("Win", false);
    MakeElement<ScaleScreenElementAnimator>(screen, "Title");
    Inject();
    Engine::Promise<> show = screen.Toggle(true);
    EXPECT_TRUE(screen.IsAnimating());
    EXPECT_FALSE(screen.IsInteractable()) << "touches are off during the transition";
    std::string message;
    // No frame runs between this call and the check, so the handler has to be called at once for a
    // promise that is already rejected.
    screen.Toggle(false).Catch([&](const Engine::PromiseError& e) { message = std::string(e.Message()); });
    EXPECT_EQ(message, "Screen Win is still animating.");
    FramesUntil([&] { return !show.IsPending(); });
    EXPECT_TRUE(show.IsResolved());
    EXPECT_TRUE(screen.IsShowing());
    EXPECT_FALSE(screen.IsAnimating());
    EXPECT_TRUE(screen.IsInteractable());
}

TEST_F(ScreenControllerTest, AnEmptyScreenRunsItsHooksAndItsRootFollowsTheState)
{
    ScreenController& screen = MakeScreen("Fade", false);
    Inject();
    // Declared before the connections, so it outlives the handlers that write to it.
    std::vector<std::string> calls;
    Engine::ScopedConnection pre = screen.PreToggle.Subscribe(
        [&](bool toggle, bool) { calls.push_back(std::string("pre ") + (toggle ? "show" : "hide")); });
    Engine::ScopedConnection post = screen.PostToggle.Subscribe(
        [&](bool toggle, bool) { calls.push_back(std::string("post ") + (toggle ? "show" : "hide")); });
    Engine::Promise<> show = screen.Toggle(true);
    FramesUntil([&] { return !show.IsPending(); });
    EXPECT_TRUE(screen.Owner().ActiveSelf());
    Engine::Promise<> hide = screen.Toggle(false);
    FramesUntil([&] { return !hide.IsPending(); });
    EXPECT_FALSE(screen.Owner().ActiveSelf());
    EXPECT_EQ(calls, (std::vector<std::string>{"pre show", "post show", "pre hide", "post hide"}));
}

// First and Last take 0.1 s each, 5 frames apiece, which leaves 2 frames of slack in the limit of
// 12. Off would take 50 frames, so counting it would break the limit at once.
TEST_F(ScreenControllerTest, ElementsShowInOrderHideInReverseAndAnInactiveOneStaysHidden)
{
    ScreenController& screen = MakeScreen("Menu", false);
    ScreenElementController& first = MakeElement<ScaleScreenElementAnimator>(screen, "First", 0.1f);
    ScreenElementController& off = MakeElement<ScaleScreenElementAnimator>(screen, "Off", 1.0f);
    ScreenElementController& last = MakeElement<ScaleScreenElementAnimator>(screen, "Last", 0.1f);
    off.SetIsActive(false);
    Inject();

    Engine::Promise<> show = screen.Toggle(true);
    const int frames = FramesUntil([&] { return !show.IsPending(); });
    EXPECT_LE(frames, 12) << "two 0.1 s elements one after the other; the inactive one adds nothing";
    EXPECT_FALSE(off.Owner().ActiveSelf());
    EXPECT_TRUE(first.Owner().ActiveSelf());
    EXPECT_TRUE(last.Owner().ActiveSelf());

    // Hiding: the last element goes first.
    Engine::Promise<> hide = screen.Toggle(false);
    // 0.06 s, still inside the 0.1 s of whichever element goes first.
    Frames(3);
    EXPECT_TRUE(last.IsAnimating());
    EXPECT_FALSE(first.IsAnimating()) << "waits for the last one";
    FramesUntil([&] { return !hide.IsPending(); });
    EXPECT_FALSE(screen.Owner().ActiveSelf());

    // Read at the next toggle, so the order can be changed between transitions without injecting
    // again.
    screen.hideInReverseOrder = false;
    show = screen.Toggle(true);
    FramesUntil([&] { return !show.IsPending(); });
    hide = screen.Toggle(false);
    Frames(3);
    EXPECT_TRUE(first.IsAnimating());
    EXPECT_FALSE(last.IsAnimating());
    FramesUntil([&] { return !hide.IsPending(); });
}

// During the show, Slow runs from 0 to 0.5 s but blocks only until 0.1 s, so Next runs from 0.1 to
// 0.3 s and both are active at 0.14 s.
TEST_F(ScreenControllerTest, ANonBlockingElementLetsTheNextStartEarlyButTheHideWaitsForBoth)
{
    ScreenController& screen = MakeScreen("Won", false);
    ScreenElementController& slow = MakeElement<ScaleScreenElementAnimator>(screen, "Slow", 0.5f);
    ScreenElementController& next = MakeElement<ScaleScreenElementAnimator>(screen, "Next", 0.2f);
    slow.blocksCompletely = false;
    slow.blockDuration = 0.1f;
    Inject();
    screen.Toggle(true);
    Frames(7); // 0.14 s: past the block, the next one runs while the slow one still does
    EXPECT_TRUE(slow.IsAnimating());
    EXPECT_TRUE(next.IsAnimating());
    // The show's promise was not kept, so the screen's own state tells when it is over. The hide
    // below would be rejected before that.
    FramesUntil([&] { return !screen.IsAnimating(); });

    slow.blockDuration = 0.1f;
    // In reverse order Next hides from 0 to 0.2 s and Slow from 0.2 to 0.7 s. Switching the root
    // off as soon as Slow stops blocking would cut its animation short.
    Engine::Promise<> hide = screen.Toggle(false);
    Frames(12); // 0.24 s: the next one is done, the slow one is not
    EXPECT_TRUE(screen.Owner().ActiveSelf()) << "the root waits for every element";
    FramesUntil([&] { return !hide.IsPending(); });
    EXPECT_FALSE(slow.IsAnimating());
    EXPECT_FALSE(screen.Owner().ActiveSelf());
}

// First shows until 0.1 s and its pause lasts until 0.6 s, so at 0.4 s Second has not begun. Its
// scale is already zero by then, which keeps it from being visible at full size while it waits its
// turn.
TEST_F(ScreenControllerTest, ADelayAfterAnElementHoldsTheNextAndInstantTogglesSkipIt)
{
    ScreenController& screen = MakeScreen("Menu", false);
    ScreenElementController& first = MakeElement<ScaleScreenElementAnimator>(screen, "First", 0.1f);
    ScreenElementController& second = MakeElement<ScaleScreenElementAnimator>(screen, "Second", 0.1f);
    first.hasDelay = true;
    first.delayShow = 0.5f;
    Inject();
    screen.Toggle(true);
    Frames(20); // 0.4 s: the first is done, its pause is not
    EXPECT_FALSE(second.IsAnimating());
    EXPECT_EQ(second.GetTransform().LocalScale(), glm::vec3(0.0f)) << "still in its hidden state";
    FramesUntil([&] { return !screen.IsAnimating(); });
    EXPECT_EQ(second.GetTransform().LocalScale(), glm::vec3(1.0f));

    // The second argument asks for an instant toggle. One frame is allowed for it to settle, far
    // less than the 0.1 s of a single element.
    Engine::Promise<> hide = screen.Toggle(false, true);
    Frames(1);
    EXPECT_TRUE(hide.IsResolved()) << "instant: no animation, no pause";
}

// The element has no animator component and names a type that doesn't exist, so its step fails.
// The error goes to the log, not to the caller, and the promise still resolves.
TEST_F(ScreenControllerTest, AFailedStepIsLoggedAndLeavesTheScreenUsable)
{
    ScreenController& screen = MakeScreen("Revive", false);
    Engine::GameObject& brokenObject = world.CreateObject("Broken", &screen.GetTransform());
    brokenObject.AddComponent<Engine::RectTransform>();
    auto* broken = brokenObject.AddComponent<ScreenElementController>();
    broken->animatorType = "NoSuchAnimator"; // and none on the object
    screen.Register(*broken, true);
    Inject();
    // Has to exist before the toggle, since it is what collects the errors read below.
    TestSupport::LogCapture log;
    Engine::Promise<> show = screen.Toggle(true);
    FramesUntil([&] { return !show.IsPending(); });
    EXPECT_TRUE(show.IsResolved()) << "a failed transition still resolves";
    const std::vector<std::string> errors = log.Texts(Engine::Log::ELevel::Error);
    // Looks for part of a message, so the text around it may change without failing the test.
    auto logged = [&](const std::string& text)
    {
        return std::any_of(errors.begin(), errors.end(),
                           [&](const std::string& e) { return e.find(text) != std::string::npos; });
    };
    // The two texts name both sides of the failure: the element's object, Broken, and the screen,
    // Revive.
    EXPECT_TRUE(logged("Error in Broken:"));
    EXPECT_TRUE(logged("Revive no element animator"));
    EXPECT_FALSE(screen.IsAnimating());
    EXPECT_TRUE(screen.IsInteractable());
    Engine::Promise<> hide = screen.Toggle(false);
    FramesUntil([&] { return !hide.IsPending(); });
    EXPECT_FALSE(screen.IsShowing()) << "a later toggle is honoured";
}

// A hide counts only if the screen was showing when it was asked for. The first TryHide counts and
// the second doesn't, so a single TryUnhide brings the screen back and another one has nothing to
// undo.
TEST_F(ScreenControllerTest, AHidableScreenComesBackOnTheUnhideThatBalancesItsHides)
{
    HidableScreenController& screen = MakeScreen<HidableScreenController>("Currency", true);
    Inject();
    // Checked without running a frame: the hide is complete when the call returns.
    EXPECT_TRUE(screen.TryHide().IsResolved());
    EXPECT_FALSE(screen.Owner().ActiveSelf());
    EXPECT_TRUE(screen.IsHidden());
    screen.TryHide(); // not showing any more: not counted
    Frames(2);
    screen.TryUnhide();
    Frames(2);
    EXPECT_TRUE(screen.IsShowing());
    EXPECT_FALSE(screen.IsHidden());
    EXPECT_TRUE(screen.TryUnhide().IsResolved()) << "nothing left to balance";
}

// Callers that tear things down from inside a transition: the screen must
// settle (or simply stay gone) and never be left refusing every later toggle.
TEST_F(ScreenControllerTest, AnElementDestroyedMidShowLetsTheScreenSettle)
{
    // The element can vanish while the screen waits for its whole animation or only for its block
    // time; the two passes cover both waits.
    for (const bool blocking : {true, false})
    {
        SCOPED_TRACE(blocking ? "blocking element" : "non-blocking element");
        ScreenController& screen = MakeScreen("Hud", false);
        ScreenElementController& doomed = MakeElement<ScaleScreenElementAnimator>(screen, "Doomed", 0.5f);
        ScreenElementController& after = MakeElement<ScaleScreenElementAnimator>(screen, "After", 0.1f);
        doomed.blocksCompletely = blocking;
        doomed.blockDuration = 0.3f;
        doomed.hasDelay = true;
        doomed.delayShow = 0.2f;
        Inject();
        Engine::Promise<> show = screen.Toggle(true);
        // 0.1 s, inside both the 0.5 s animation and the 0.3 s block, so the element is destroyed
        // while the screen still waits on it.
        Frames(5);
        ASSERT_TRUE(doomed.IsAnimating());
        world.Destroy(doomed.Owner());
        FramesUntil([&] { return !show.IsPending(); });
        EXPECT_TRUE(show.IsResolved());
        EXPECT_FALSE(screen.IsAnimating());
        EXPECT_EQ(after.GetTransform().LocalScale(), glm::vec3(1.0f)) << "the rest still shows";
        // A full hide afterwards shows that the destroyed element no longer takes part in the
        // sequence.
        Engine::Promise<> hide = screen.Toggle(false);
        FramesUntil([&] { return !hide.IsPending(); });
        EXPECT_TRUE(hide.IsResolved());
        EXPECT_FALSE(screen.Owner().ActiveSelf());
        // Removes this pass's screen before the next one builds another with the same name; the
        // frame after it lets the destruction finish.
        world.Destroy(screen.Owner());
        Frames(1);
    }
}

// The hide waits for each element that is still animating. A failed one that kept reporting itself
// as running would hold that wait open, so its state is checked before the hide starts.
TEST_F(ScreenControllerTest, AFailedNonBlockingElementDoesNotHoldTheHideForever)
{
    ScreenController& screen = MakeScreen("Shop", false);
    Engine::GameObject& brokenObject = world.CreateObject("Broken", &screen.GetTransform());
    brokenObject.AddComponent<Engine::RectTransform>();
    auto* broken = brokenObject.AddComponent<ScreenElementController>();
    broken->animatorType = "NoSuchAnimator";
    broken->blocksCompletely = false;
    broken->blockDuration = 0.1f;
    screen.Register(*broken, true);
    Inject();
    TestSupport::LogCapture log;
    Engine::Promise<> show = screen.Toggle(true);
    FramesUntil([&] { return !show.IsPending(); });
    EXPECT_FALSE(broken->IsAnimating()) << "a failed animation is not a running one";
    Engine::Promise<> hide = screen.Toggle(false);
    FramesUntil([&] { return !hide.IsPending(); });
    EXPECT_TRUE(hide.IsResolved());
    EXPECT_FALSE(screen.IsAnimating());
    EXPECT_FALSE(screen.Owner().ActiveSelf());
}

// The screen must count as animating before PreToggle is raised. The nested call is then rejected
// on the spot and raises no PreToggle of its own, so the handler runs once and the outer show goes
// on.
TEST_F(ScreenControllerTest, APreToggleHandlerThatTogglesAgainIsRefusedNotRecursed)
{
    ScreenController& screen = MakeScreen("Pause", false);
    MakeElement<ScaleScreenElementAnimator>(screen, "Panel", 0.1f);
    Inject();
    int calls = 0;
    // Records each nested result inside the handler, where the rejection must already be visible.
    std::vector<bool> nested;
    const Engine::Connection connection = screen.PreToggle.Subscribe(
        [&](bool toggle, bool)
        {
            if (++calls > 3)
                return; // the recursion this guards against
            Engine::Promise<> again = screen.Toggle(toggle);
            nested.push_back(again.IsRejected());
        });
    TestSupport::LogCapture log;
    Engine::Promise<> show = screen.Toggle(true);
    FramesUntil([&] { return !show.IsPending(); });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(nested, (std::vector<bool>{true}));
    EXPECT_TRUE(show.IsResolved());
    EXPECT_TRUE(screen.IsShowing());
    EXPECT_FALSE(screen.IsAnimating());
}

// The screen is destroyed while one of its own events is being raised, first before any element
// has moved and then after all have finished.
TEST_F(ScreenControllerTest, AHookThatDestroysTheScreenEndsItsTransitionQuietly)
{
    for (const bool inPre : {true, false})
    {
        SCOPED_TRACE(inPre ? "destroyed in PreToggle" : "destroyed in PostToggle");
        ScreenController& screen = MakeScreen("Ad", false);
        ScreenElementController& panel = MakeElement<ScaleScreenElementAnimator>(screen, "Panel", 0.1f);
        Inject();
        // The references screen and panel can't be used once the hook has run, so the check goes
        // through a Ref.
        const Engine::Ref<ScreenElementController> panelRef(panel);
        auto destroy = [&](bool, bool) { world.Destroy(screen.Owner()); };
        const Engine::Connection connection =
            (inPre ? screen.PreToggle : screen.PostToggle).Subscribe(destroy);
        Engine::Promise<> show = screen.Toggle(true);
        // 0.6 s, several times what the 0.1 s panel needs, so that any step left over from the
        // transition has the chance to run.
        Frames(30);
        EXPECT_FALSE(panelRef.IsValid()) << "gone with its screen";
        // The promise may stay pending, since nothing is left to finish it; only a rejection would
        // be wrong.
        EXPECT_FALSE(show.IsRejected());
    }
}

// Playback speeds a caller may compute badly: every one ends in the wanted
// state within a bounded number of frames.
TEST_F(ScreenControllerTest, AnyPlaybackSpeedEndsTheTransition)
{
    // Dividing 0.2 s by these gives no end at all for 0, a negative time for -1, a value that
    // fails every comparison for NaN and no time for infinity. Speed 4 is the ordinary case, at
    // 0.05 s per element.
    const float speeds[] = {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity(), 4.0f};
    // One screen serves all speeds, so a transition that got stuck would also make the following
    // toggles fail.
    ScreenController& screen = MakeScreen("Speed", false);
    ScreenElementController& blocking = MakeElement<ScaleScreenElementAnimator>(screen, "Blocking", 0.2f);
    ScreenElementController& partial = MakeElement<ScaleScreenElementAnimator>(screen, "Partial", 0.2f);
    partial.blocksCompletely = false;
    partial.blockDuration = 0.1f;
    blocking.hasDelay = true;
    blocking.delayShow = 0.1f;
    Inject();
    for (const float speed : speeds)
    {
        SCOPED_TRACE(speed);
        for (const bool toggle : {true, false})
        {
            Engine::Promise<> done = screen.Toggle(toggle, false, speed);
            // 200 frames are 4 s, against about 0.5 s for the show at normal speed.
            FramesUntil([&] { return !done.IsPending(); }, 200);
            EXPECT_TRUE(done.IsResolved());
            EXPECT_FALSE(screen.IsAnimating());
            EXPECT_EQ(screen.Owner().ActiveSelf(), toggle);
        }
    }
}

} // namespace
