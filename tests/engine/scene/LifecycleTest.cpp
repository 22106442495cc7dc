/*
 * Checks the order in which components wake, start, tick, get disabled and are destroyed, and how
 * that order reacts to batches, activation, re-parenting and changes made in mid-frame. Recorder
 * components append "name:Event" strings to a shared journal; a test acts on the world, runs
 * frames or flushes by hand, then takes the journal and compares it with the exact sequence
 * expected. Small helper components trigger work from inside callbacks. Later tests cover
 * component lookup, refused input and the list of running components of one type.
 */
#include "engine/app/Runtime.h"
#include "support/FailureRecorder.h"
#include "support/Recorder.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

using Journal = std::vector<std::string>;
using TestSupport::Recorder;

class LifecycleTest : public ::testing::Test
{
protected:
    // The expected journals hold exactly one FixedUpdate per frame, so they depend on this delta.
    LifecycleTest() { runtime.GetTime().SetFixedFrameDelta(0.02f); }

    Journal journal; // outlives the runtime: teardown still writes to it
    Engine::Runtime runtime;
    // Refers into runtime and so must be declared after it.
    Engine::World& world = runtime.GetWorld();

    // Returns the events gathered so far and leaves the journal empty, so each comparison covers
    // only what happened since the last call. Calling it without using the result discards setup
    // events.
    Journal Take() { return std::exchange(journal, {}); }
};

// Runs an action from inside Update.
class OnUpdate final : public Engine::Component
{
    VL_COMPONENT(OnUpdate)
public:
    static constexpr Engine::ETick cTicks = Engine::ETick::Update;
    explicit OnUpdate(std::function<void(OnUpdate&)> action) : action(std::move(action)) {}
    std::function<void(OnUpdate&)> action;

protected:
    void Update() override
    {
        // The action is cleared before it is called, so it runs in one frame only, even when it
        // throws.
        if (action)
            std::exchange(action, nullptr)(*this);
    }
};

// Destroys another object from its own OnDestroy, which queues new work while a flush is already
// under way.
class Chain final : public Engine::Component
{
    VL_COMPONENT(Chain)
public:
    Engine::Ref<Engine::GameObject> next;

protected:
    void OnDestroy() override
    {
        // An empty reference, or one whose target is already gone, is skipped; dereferencing it
        // would throw.
        if (next)
            GetWorld().Destroy(*next);
    }
};

// Not a component itself. It lets the lookup test search by a plain base class that a component
// also derives from.
struct Marker
{
    virtual ~Marker() = default;
};
class Marked final : public Engine::Component, public Marker
{
    VL_COMPONENT(Marked)
};

class Single final : public Engine::Component
{
    VL_COMPONENT(Single)
public:
    // With this set, a second AddComponent of the type on the same object is refused and returns
    // null.
    static constexpr bool cDisallowMultiple = true;
};

TEST_F(LifecycleTest, BatchRunsEveryAwakeThenEveryEnableThenStartBeforeTheFirstTicks)
{
    // Outside a batch, AddComponent wakes and enables at once, which would give a:Awake,
    // a:OnEnable, b:Awake, b:OnEnable. The batch holds both back so that all Awakes come first.
    world.BeginBatch();
    Engine::GameObject& a = world.CreateObject("a");
    a.AddComponent<Recorder>(&journal, "a");
    world.CreateObject("b", &a.GetTransform()).AddComponent<Recorder>(&journal, "b");
    EXPECT_TRUE(journal.empty()) << "nothing wakes before the batch ends";
    world.EndBatch();
    EXPECT_EQ(Take(), (Journal{"a:Awake", "b:Awake", "a:OnEnable", "b:OnEnable"}));

    runtime.RunFrame(0.0f);
    // Both Starts precede the first FixedUpdate, and each stage finishes for a and b before the
    // next one begins.
    EXPECT_EQ(Take(), (Journal{"a:Start", "b:Start", "a:FixedUpdate", "b:FixedUpdate", "a:Update", "b:Update",
                               "a:LateUpdate", "b:LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringAFrameStartsOnTheNext)
{
    // The new object is made during Update. It wakes immediately, but its Start and ticks wait for
    // the second frame.
    world.CreateObject("spawner").AddComponent<OnUpdate>(
        [&](OnUpdate&) { world.CreateObject("late").AddComponent<Recorder>(&journal, "late"); });
    runtime.RunFrame(0.0f);
    EXPECT_EQ(Take(), (Journal{"late:Awake", "late:OnEnable"}))
        << "created mid-frame: no ticks in that frame";
    runtime.RunFrame(0.0f);
    EXPECT_EQ(Take(), (Journal{"late:Start", "late:FixedUpdate", "late:Update", "late:LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation)
{
    Engine::GameObject& object = world.CreateObject("hidden");
    // Must come before AddComponent, since adding to an active object would wake the component
    // right away.
    object.SetActive(false);
    object.AddComponent<Recorder>(&journal, "hidden");
    runtime.RunFrame(0.0f);
    EXPECT_TRUE(Take().empty());

    object.SetActive(true);
    EXPECT_EQ(Take(), (Journal{"hidden:Awake", "hidden:OnEnable"}));
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_EQ(Take(), (Journal{"hidden:OnDisable", "hidden:OnEnable"})) << "Awake only once";
}

TEST_F(LifecycleTest, ActivationCascadesThroughTheHierarchy)
{
    Engine::GameObject& root = world.CreateObject("root");
    Engine::GameObject& child = world.CreateObject("child", &root.GetTransform());
    Engine::GameObject& grandchild = world.CreateObject("grandchild", &child.GetTransform());
    grandchild.AddComponent<Recorder>(&journal, "g");
    Engine::GameObject& switchedOff = world.CreateObject("off", &child.GetTransform());
    switchedOff.SetActive(false);
    switchedOff.AddComponent<Recorder>(&journal, "off");
    // Drops the wake-up events of "g". "off" has written nothing, as its object was inactive when
    // the component was added.
    Take();

    root.SetActive(false);
    EXPECT_FALSE(grandchild.IsActiveInHierarchy());
    // ActiveSelf is the object's own switch and stays true; only the state combined with its
    // parents turns false.
    EXPECT_TRUE(grandchild.ActiveSelf());
    EXPECT_EQ(Take(), (Journal{"g:OnDisable"}));
    runtime.RunFrame(0.0f);
    EXPECT_TRUE(Take().empty()) << "inactive subtrees do not tick";

    root.SetActive(true);
    EXPECT_EQ(Take(), (Journal{"g:OnEnable"})) << "an object switched off itself stays off";
    EXPECT_FALSE(switchedOff.IsActiveInHierarchy());

    // Re-parenting under an inactive parent deactivates too.
    Engine::GameObject& parked = world.CreateObject("parked");
    parked.SetActive(false);
    grandchild.GetTransform().SetParent(&parked.GetTransform());
    EXPECT_EQ(Take(), (Journal{"g:OnDisable"}));
}

TEST_F(LifecycleTest, DisabledComponentSkipsTicksAndStartWaitsForEnable)
{
    Engine::GameObject& object = world.CreateObject("o");
    auto* recorder = object.AddComponent<Recorder>(&journal, "r");
    // Awake, OnEnable and OnDisable have all happened by now and are discarded below. Start has
    // not, as no frame has run, so it is still owed when the component is enabled again.
    recorder->SetEnabled(false);
    Take();
    runtime.RunFrame(0.0f);
    EXPECT_TRUE(Take().empty());
    recorder->SetEnabled(true);
    runtime.RunFrame(0.0f);
    EXPECT_EQ(Take(), (Journal{"r:OnEnable", "r:Start", "r:FixedUpdate", "r:Update", "r:LateUpdate"}));
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrame)
{
    Engine::GameObject& victim = world.CreateObject("victim");
    victim.AddComponent<Recorder>(&journal, "v");
    Engine::GameObject& child = world.CreateObject("child", &victim.GetTransform());
    // References are taken up front because the raw C++ references dangle once the flush has freed
    // the objects.
    Engine::Ref<Engine::GameObject> victimRef = victim.GetRef();
    Engine::Ref<Engine::GameObject> childRef = child.GetRef();
    Engine::Ref<Recorder> recorderRef = victim.GetComponent<Recorder>();

    bool readableAfterDestroy = false;
    world.CreateObject("killer").AddComponent<OnUpdate>(
        [&](OnUpdate&)
        {
            world.Destroy(*victimRef);
            // Evaluated right after Destroy, still inside Update: the object is only marked as
            // pending, and it and its child remain readable until the frame ends.
            readableAfterDestroy = victimRef.IsValid() && victimRef->Name() == "victim" &&
                                   childRef.IsValid() && victimRef->IsDestroyPending();
        });
    runtime.RunFrame(0.0f);
    EXPECT_TRUE(readableAfterDestroy);
    EXPECT_FALSE(victimRef.IsValid());
    EXPECT_FALSE(childRef.IsValid());
    EXPECT_FALSE(recorderRef.IsValid());
    EXPECT_EQ(recorderRef.Get(), nullptr);
    // Destroyed during Update (after its own): no LateUpdate, then disable and destroy at the flush.
    const Journal expected{"v:Awake",  "v:OnEnable",  "v:Start",    "v:FixedUpdate",
                           "v:Update", "v:OnDisable", "v:OnDestroy"};
    EXPECT_EQ(Take(), expected);
    // Only "killer" is left; the child went with its parent and did not move up to the root.
    EXPECT_EQ(world.Roots().size(), 1u);
}

TEST_F(LifecycleTest, DestroyingOnlyAComponentKeepsTheObject)
{
    Engine::GameObject& object = world.CreateObject("o");
    auto* recorder = object.AddComponent<Recorder>(&journal, "r");
    world.Destroy(*recorder);
    EXPECT_EQ(object.GetComponent<Recorder>(), recorder) << "still there until the flush";
    // No frame is run here, so the flush that would end it is called by hand.
    world.FlushDestroyed();
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(object.GetRef().IsValid());
}

TEST_F(LifecycleTest, OnDestroyMayDestroyMoreAndItIsFlushedTheSameFrame)
{
    Engine::GameObject& first = world.CreateObject("first");
    Engine::GameObject& second = world.CreateObject("second");
    first.AddComponent<Chain>()->next = second.GetRef();
    Engine::Ref<Engine::GameObject> secondRef = second.GetRef();
    world.Destroy(first);
    // A single call has to remove both objects: destroying "first" queues "second" from OnDestroy,
    // so the flush must go on until nothing is pending.
    world.FlushDestroyed();
    EXPECT_FALSE(secondRef.IsValid());
    EXPECT_TRUE(world.Roots().empty());
}

TEST_F(LifecycleTest, ExceptionInOneComponentDoesNotStopTheOthers)
{
    // Created before "good" so that it ticks first; an exception that escaped the update loop
    // would then cost "good" its Update and LateUpdate.
    world.CreateObject("bad").AddComponent<OnUpdate>([](OnUpdate&) { throw std::runtime_error("boom"); });
    world.CreateObject("good").AddComponent<Recorder>(&journal, "good");
    Take();
    runtime.RunFrame(0.0f);
    EXPECT_EQ(Take(), (Journal{"good:Start", "good:FixedUpdate", "good:Update", "good:LateUpdate"}));
}

TEST_F(LifecycleTest, FindComponentVariants)
{
    Engine::GameObject& root = world.CreateObject("root");
    Engine::GameObject& a = world.CreateObject("a", &root.GetTransform());
    Engine::GameObject& b = world.CreateObject("b", &root.GetTransform());
    Engine::GameObject& hidden = world.CreateObject("hidden", &a.GetTransform());
    hidden.SetActive(false);
    auto* inHidden = hidden.AddComponent<Marked>();
    auto* inB = b.AddComponent<Marked>();

    // Search order is root, a, hidden, b. With inactive objects included the match under a comes
    // first; without them the search falls through to b.
    EXPECT_EQ(root.GetComponentInChildren<Marked>(), inB) << "active only skips the hidden one";
    EXPECT_EQ(root.GetComponentInChildren<Marked>(true), inHidden) << "depth first, child order";
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(true).size(), 2u) << "marker interfaces work too";
    // The search upwards begins with the object itself, so the component on hidden is found
    // without reaching a.
    EXPECT_EQ(hidden.GetComponentInParent<Marked>(true), inHidden);
    EXPECT_EQ(world.FindObjectsOfType<Marked>().size(), 1u);
    EXPECT_EQ(world.FindObjectsOfType<Marked>(true).size(), 2u);
    EXPECT_EQ(a.GetComponent<Marked>(), nullptr);
}

TEST_F(LifecycleTest, BadInputIsReportedAndRefused)
{
    // Has to exist before the refused calls, so that the failures they report can be looked up
    // afterwards.
    TestSupport::FailureRecorder failures;
    Engine::GameObject& object = world.CreateObject("o");
    ASSERT_NE(object.AddComponent<Single>(), nullptr);
    EXPECT_EQ(object.AddComponent<Single>(), nullptr);
    EXPECT_TRUE(failures.Saw("already has a Single"));
    EXPECT_EQ(object.GetComponents<Single>().size(), 1u);

    EXPECT_FALSE(object.SetLayer("No Such Layer"));
    EXPECT_TRUE(failures.Saw("Layer \"No Such Layer\" is not in the project's layer table"));
    EXPECT_EQ(object.Layer(), 0);

    Engine::Ref<Engine::GameObject> ref = object.GetRef();
    world.Destroy(object);
    world.FlushDestroyed();
    // Get() on a dead reference returns null, but going through the arrow throws, so a stale use
    // cannot pass unnoticed.
    EXPECT_THROW((void)ref->Name(), Engine::EngineError);
    EXPECT_TRUE(failures.Saw("destroyed"));
}

} // namespace

namespace
{

// The running list of a kind follows enabling, disabling, activation and
// destruction, in the order the components were enabled, and never holds a
// component whose object is inactive or a template's.
TEST_F(LifecycleTest, RunningOfATypeFollowsEnableDisableAndDestruction)
{
    // Reused by every names() call. RunningOfType has to replace the old contents, or components
    // from earlier calls would appear again.
    std::vector<Single*> running;
    auto names = [&]
    {
        world.RunningOfType(running);
        std::vector<std::string> out;
        for (Single* single : running)
            out.push_back(single->Owner().Name());
        return out;
    };
    Engine::GameObject& a = world.CreateObject("A");
    Engine::GameObject& parent = world.CreateObject("Parent");
    Engine::GameObject& b = world.CreateObject("B", &parent.GetTransform());
    Engine::GameObject& c = world.CreateObject("C");
    // Components are added in the order C, A, B, unlike the objects, so the expected list shows
    // that the order of enabling counts and not that of creation.
    auto* singleC = c.AddComponent<Single>();
    a.AddComponent<Single>();
    b.AddComponent<Single>();
    c.AddComponent<Marked>(); // another kind: not in the list
    EXPECT_EQ(names(), (std::vector<std::string>{"C", "A", "B"}));

    singleC->SetEnabled(false);
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B"}));
    // B stays enabled and active itself; its inactive parent alone takes it off the list.
    parent.SetActive(false);
    EXPECT_EQ(names(), (std::vector<std::string>{"A"}));
    // Coming back means joining at the end: A never left, C is enabled next, and B returns last
    // with its parent, giving A, C, B.
    singleC->SetEnabled(true);
    parent.SetActive(true);
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "C", "B"}));

    world.Destroy(a);
    world.FlushDestroyed();
    EXPECT_EQ(names(), (std::vector<std::string>{"C", "B"}));

    // A copy under an inactive holder (as templates are) does not run.
    Engine::GameObject& holder = world.CreateObject("Holder");
    holder.SetActive(false);
    world.Instantiate(c, &holder.GetTransform());
    EXPECT_EQ(names(), (std::vector<std::string>{"C", "B"}));
    // Takes effect without a flush, so the list is already empty on the next line.
    world.DestroyAllImmediately();
    EXPECT_TRUE(names().empty());
}

} // namespace
