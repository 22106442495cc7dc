/*
 * Exercises a world whose objects are destroyed, moved or switched on and off while earlier
 * changes are still pending or under way. Most tests build a small tree of recording components
 * that append lines such as "c:OnDestroy" to one shared journal, empty that journal, make the
 * change, and compare what was written. Destroy dooms an object but leaves it usable until
 * FlushDestroyed or a later frame, and many tests act in that gap. Hooked adds the reentrant part:
 * it runs an action from inside one of its own callbacks.
 */
#include "engine/app/Runtime.h"
#include "support/Recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

// Callbacks that destroy, disable or move their own objects (and their
// neighbours) while the world is in the middle of a pass.
namespace
{

using Journal = std::vector<std::string>;
using TestSupport::Recorder;

// A recorder that also runs an action from one of its callbacks.
class Hooked final : public Recorder
{
    VL_COMPONENT(Hooked)
public:
    using Recorder::Recorder;
    // Each slot fires once. Run empties it before the call, so a test that wants the action a
    // second time has to set it again.
    std::function<void(Hooked&)> onEnable, onDisable, onDestroy, onUpdate;

protected:
    void OnEnable() override
    {
        Recorder::OnEnable();
        Run(onEnable);
    }
    void OnDisable() override
    {
        // The base call comes first so that the line for this callback is in the journal before
        // anything the action sets off. The reactivation test depends on it: "a:OnDisable" must
        // precede the "a:OnEnable" caused by the hook.
        Recorder::OnDisable();
        Run(onDisable);
    }
    void OnDestroy() override
    {
        Recorder::OnDestroy();
        Run(onDestroy);
    }
    void Update() override
    {
        Recorder::Update();
        Run(onUpdate);
    }

private:
    void Run(std::function<void(Hooked&)>& action)
    {
        // The slot is emptied before the action runs, so an action that leads back to the same
        // callback finds nothing to run and cannot recurse without end. The callable lives in a
        // temporary during the call, and no member is touched afterwards, so the action does not
        // depend on the slot it came from.
        if (action)
            std::exchange(action, nullptr)(*this);
    }
};

class ReentrantLifecycleTest : public ::testing::Test
{
protected:
    // Every frame gets the same delta, so the callbacks of a frame can be compared line by line.
    // One test below expects exactly one FixedUpdate per component in a frame.
    ReentrantLifecycleTest() { runtime.GetTime().SetFixedFrameDelta(0.02f); }

    // Members are destroyed in reverse order of declaration, so this one has to stay above
    // runtime.
    Journal journal; // outlives the runtime: teardown still writes to it
    Engine::Runtime runtime;
    // Bound from runtime, so it has to be declared after it.
    Engine::World& world = runtime.GetWorld();

    // Returns the lines so far and empties the journal in one step, so a check sees only what was
    // written since the previous Take. The vector object stays where it is, which matters because
    // the recorders were given its address.
    Journal Take() { return std::exchange(journal, {}); }
    // Matches whole lines, so counting "g:OnDisable" does not pick up "g2:OnDisable".
    int Count(const Journal& entries, const std::string& entry)
    {
        return static_cast<int>(std::count(entries.begin(), entries.end(), entry));
    }
};

// Destroying a part and then the whole of a tree in one frame, in either
// order: every component gets one OnDisable and one OnDestroy.
struct OverlapCase
{
    // Becomes part of the test's name through the generator at the end of the suite, so it must be
    // unique and made of letters, digits and underscores.
    const char* name;
    // Destroys some of root ("r"), child ("c") and grandchild ("g", with a
    // second component "g2") in an order of its own.
    std::function<void(Engine::World&, Engine::GameObject& root, Engine::GameObject& child,
                       Engine::GameObject& grandchild, Engine::Component& second)>
        destroy;
    // gtest finds this by argument-dependent lookup and prints the case name instead of the raw
    // bytes of the struct.
    friend void PrintTo(const OverlapCase& c, std::ostream* out) { *out << c.name; }
};

// The base fixture already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class OverlappingDestroyTest : public ReentrantLifecycleTest,
                               public ::testing::WithParamInterface<OverlapCase>
{
};

TEST_P(OverlappingDestroyTest, EveryComponentIsDestroyedOnce)
{
    Engine::GameObject& root = world.CreateObject("root");
    root.AddComponent<Recorder>(&journal, "r");
    Engine::GameObject& child = world.CreateObject("child", &root.GetTransform());
    child.AddComponent<Recorder>(&journal, "c");
    Engine::GameObject& grandchild = world.CreateObject("grandchild", &child.GetTransform());
    grandchild.AddComponent<Recorder>(&journal, "g");
    Engine::Component& second = *grandchild.AddComponent<Recorder>(&journal, "g2");
    // The frame lets everything start up, and Take then drops those lines, so the counts below
    // cover teardown alone.
    runtime.RunFrame(0.0f);
    Take();

    // The case works with plain references through several Destroy calls in a row. That holds
    // because the objects stay alive until the flush on the next line.
    GetParam().destroy(world, root, child, grandchild, second);
    world.FlushDestroyed();
    const Journal entries = Take();
    for (const char* name : {"r", "c", "g", "g2"})
    {
        EXPECT_EQ(Count(entries, std::string(name) + ":OnDisable"), 1) << name;
        EXPECT_EQ(Count(entries, std::string(name) + ":OnDestroy"), 1) << name;
    }
    // The callbacks having run is not enough: the objects must also be gone from the world's own
    // lists.
    EXPECT_TRUE(world.Roots().empty());
    EXPECT_EQ(world.ObjectCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Orders, OverlappingDestroyTest,
                         ::testing::Values(OverlapCase{"ChildThenParent",
                                                       [](auto& w, auto& r, auto& c, auto&, auto&)
                                                       {
                                                           w.Destroy(c);
                                                           w.Destroy(r);
                                                       }},
                                           OverlapCase{"ParentThenChild",
                                                       [](auto& w, auto& r, auto& c, auto&, auto&)
                                                       {
                                                           // By the time the child is named, it is already
                                                           // doomed through its parent.
                                                           w.Destroy(r);
                                                           w.Destroy(c);
                                                       }},
                                           OverlapCase{"ComponentThenItsObjectThenTheRoot",
                                                       [](auto& w, auto& r, auto&, auto& g, auto& second)
                                                       {
                                                           // "g2" is doomed three times over: by itself,
                                                           // through its object and through the root. It must
                                                           // still get one OnDestroy.
                                                           w.Destroy(second);
                                                           w.Destroy(g);
                                                           w.Destroy(r);
                                                       }},
                                           OverlapCase{"GrandchildThenRoot",
                                                       [](auto& w, auto& r, auto&, auto& g, auto&)
                                                       {
                                                           w.Destroy(g);
                                                           w.Destroy(r);
                                                       }}),
                         [](const auto& info) { return info.param.name; });

// A doom inherited from a parent ends when the child leaves the tree before the flush, and the
// child's own subtree is released along with it.
TEST_F(ReentrantLifecycleTest, AChildMovedOutOfADoomedParentSurvivesWhole)
{
    Engine::GameObject& parent = world.CreateObject("parent");
    parent.AddComponent<Recorder>(&journal, "p");
    Engine::GameObject& child = world.CreateObject("child", &parent.GetTransform());
    child.AddComponent<Recorder>(&journal, "c");
    Engine::GameObject& grandchild = world.CreateObject("grandchild", &child.GetTransform());
    grandchild.AddComponent<Recorder>(&journal, "g");
    // A Ref can still be asked whether its object exists after the object is gone, which a plain
    // reference cannot.
    Engine::Ref<Engine::GameObject> childRef = child.GetRef();
    runtime.RunFrame(0.0f);
    Take();

    world.Destroy(parent);
    child.GetTransform().SetParent(nullptr);
    EXPECT_FALSE(child.IsDestroyPending()) << "out of the doomed tree, nothing dooms it";
    EXPECT_FALSE(grandchild.IsDestroyPending());
    EXPECT_TRUE(grandchild.GetComponent<Recorder>()->IsActiveAndEnabled());
    runtime.RunFrame(0.0f);
    const Journal frame = Take();
    EXPECT_EQ(Count(frame, "p:OnDestroy"), 1);
    EXPECT_EQ(Count(frame, "c:OnDestroy") + Count(frame, "g:OnDestroy"), 0);
    ASSERT_TRUE(childRef.IsValid());

    runtime.RunFrame(0.0f);
    // Each pass covers both objects, the child before the grandchild, before the next pass begins.
    // The whole journal is compared, so a stray OnEnable or OnDisable here would also fail.
    EXPECT_EQ(Take(), (Journal{"c:FixedUpdate", "g:FixedUpdate", "c:Update", "g:Update", "c:LateUpdate",
                               "g:LateUpdate"}))
        << "the survivors still tick";

    world.Destroy(child);
    world.FlushDestroyed();
    // Teardown finishes both callbacks of one object before going on to the object below it.
    EXPECT_EQ(Take(), (Journal{"c:OnDisable", "c:OnDestroy", "g:OnDisable", "g:OnDestroy"}))
        << "and a later Destroy still works";
    EXPECT_FALSE(childRef.IsValid());
}

// Leaving the tree lifts only an inherited doom. The child and "lone" were each passed to Destroy
// themselves and stay doomed; "kept" was doomed only through its ancestors and is released.
TEST_F(ReentrantLifecycleTest, WhatWasDestroyedOnItsOwnStaysDoomedWhenMovedOut)
{
    Engine::GameObject& parent = world.CreateObject("parent");
    Engine::GameObject& child = world.CreateObject("child", &parent.GetTransform());
    child.AddComponent<Recorder>(&journal, "c");
    Engine::GameObject& kept = world.CreateObject("kept", &child.GetTransform());
    Engine::Component& lone = *kept.AddComponent<Recorder>(&journal, "lone");
    kept.AddComponent<Recorder>(&journal, "k");
    Engine::Ref<Engine::GameObject> childRef = child.GetRef();
    Engine::Ref<Engine::GameObject> keptRef = kept.GetRef();
    Take();

    world.Destroy(lone);
    world.Destroy(child);
    world.Destroy(parent);
    // At this point "kept" sits under two doomed ancestors, child and parent, and moving it to the
    // top level must free it from both.
    kept.GetTransform().SetParent(nullptr);
    child.GetTransform().SetParent(nullptr);
    EXPECT_TRUE(child.IsDestroyPending());
    EXPECT_TRUE(lone.IsDestroyPending());
    EXPECT_FALSE(kept.IsDestroyPending());
    world.FlushDestroyed();
    const Journal entries = Take();
    EXPECT_EQ(Count(entries, "c:OnDestroy"), 1);
    EXPECT_EQ(Count(entries, "lone:OnDestroy"), 1);
    EXPECT_EQ(Count(entries, "k:OnDestroy"), 0);
    EXPECT_FALSE(childRef.IsValid());
    ASSERT_TRUE(keptRef.IsValid());
    // Of the two recorders only "k" is left. The size of 1 also shows that the Transform is not
    // listed among the components.
    EXPECT_EQ(keptRef->Components().size(), 1u);
}

// The reverse of moving out: joining a doomed tree dooms the newcomer at once, inside SetParent,
// without waiting for the flush.
TEST_F(ReentrantLifecycleTest, AnObjectMovedIntoADoomedTreeGoesWithIt)
{
    Engine::GameObject& doomed = world.CreateObject("doomed");
    Engine::GameObject& mover = world.CreateObject("mover");
    auto* recorder = mover.AddComponent<Recorder>(&journal, "m");
    Engine::Ref<Engine::GameObject> moverRef = mover.GetRef();
    runtime.RunFrame(0.0f);
    Take();

    world.Destroy(doomed);
    mover.GetTransform().SetParent(&doomed.GetTransform());
    EXPECT_TRUE(mover.IsDestroyPending());
    EXPECT_FALSE(recorder->IsActiveAndEnabled()) << "no more ticks once doomed";
    runtime.RunFrame(0.0f);
    // The journal holds teardown alone, so the mover got no FixedUpdate, Update or LateUpdate in
    // its last frame.
    EXPECT_EQ(Take(), (Journal{"m:OnDisable", "m:OnDestroy"}));
    EXPECT_FALSE(moverRef.IsValid());
}

// Once the flush has begun, moving out no longer saves a child. It must still get its OnDestroy
// and be removed, not be left behind as a new root.
TEST_F(ReentrantLifecycleTest, AChildMovedOutDuringTheFlushIsDestroyedWithItsCallbacks)
{
    Engine::GameObject& parent = world.CreateObject("parent");
    Engine::GameObject& child = world.CreateObject("child", &parent.GetTransform());
    child.AddComponent<Recorder>(&journal, "c");
    Engine::Ref<Engine::GameObject> childRef = child.GetRef();
    // The hook runs while the flush is tearing down the parent, and makes the child a root at that
    // moment.
    parent.AddComponent<Hooked>(&journal, "p")->onDestroy = [childRef](Hooked&)
    { childRef->GetTransform().SetParent(nullptr); };
    Take();

    world.Destroy(parent);
    world.FlushDestroyed();
    const Journal entries = Take();
    EXPECT_EQ(Count(entries, "c:OnDestroy"), 1);
    EXPECT_FALSE(childRef.IsValid()) << "no zombie left behind";
    EXPECT_EQ(world.ObjectCount(), 0u);
}

// Switching off starts with "a", whose hook switches the object on again before "b" and the
// child's "c" are reached. The outer call must then stop, or it would turn those two off in an
// object that is active.
TEST_F(ReentrantLifecycleTest, ReactivationInsideOnDisableLeavesEverySiblingRunning)
{
    Engine::GameObject& object = world.CreateObject("o");
    Engine::Ref<Engine::GameObject> ref = object.GetRef();
    object.AddComponent<Hooked>(&journal, "a")->onDisable = [ref](Hooked&) { ref->SetActive(true); };
    auto* sibling = object.AddComponent<Recorder>(&journal, "b");
    Engine::GameObject& child = world.CreateObject("child", &object.GetTransform());
    auto* below = child.AddComponent<Recorder>(&journal, "c");
    runtime.RunFrame(0.0f);
    Take();

    object.SetActive(false);
    EXPECT_TRUE(object.IsActiveInHierarchy());
    EXPECT_TRUE(sibling->IsActiveAndEnabled());
    EXPECT_TRUE(below->IsActiveAndEnabled());
    EXPECT_EQ(Take(), (Journal{"a:OnDisable", "a:OnEnable"}))
        << "only the component that already went off comes back on";

    runtime.RunFrame(0.0f);
    const Journal frame = Take();
    for (const char* name : {"a", "b", "c"})
        EXPECT_EQ(Count(frame, std::string(name) + ":Update"), 1) << name << " runs";
}

// The mirror image: "a" switches the object off while it is being switched on.
TEST_F(ReentrantLifecycleTest, DeactivationInsideOnEnableLeavesNoSiblingRunning)
{
    Engine::GameObject& object = world.CreateObject("o");
    // Inactive before any component is added, so OnEnable waits for the SetActive(true) below,
    // when the hook is already set.
    object.SetActive(false);
    Engine::Ref<Engine::GameObject> ref = object.GetRef();
    object.AddComponent<Hooked>(&journal, "a")->onEnable = [ref](Hooked&) { ref->SetActive(false); };
    auto* sibling = object.AddComponent<Recorder>(&journal, "b");

    object.SetActive(true);
    EXPECT_FALSE(object.IsActiveInHierarchy());
    EXPECT_FALSE(sibling->IsActiveAndEnabled());
    runtime.RunFrame(0.0f);
    const Journal entries = Take();
    EXPECT_EQ(Count(entries, "a:OnEnable"), Count(entries, "a:OnDisable"));
    // Compares the two counts instead of fixing them: "b" may never have been enabled (0 and 0) or
    // been enabled and disabled again (1 and 1).
    EXPECT_EQ(Count(entries, "b:OnEnable"), Count(entries, "b:OnDisable"));
    EXPECT_EQ(Count(entries, "b:Update"), 0);
}

TEST_F(ReentrantLifecycleTest, CallbacksThatDestroyTheirOwnObject)
{
    // Each row first arms a hook on a new component, then pulls the trigger between two frames.
    struct Case
    {
        const char* name;
        std::function<void(Hooked&, Engine::World&)> arm;
        std::function<void(Engine::GameObject&, Engine::World&)> trigger;
    };
    // In the third row only the Hooked component is destroyed, and its OnDestroy then dooms the
    // whole object from inside the flush.
    const Case cases[] = {
        {"OnDisable",
         [](Hooked& h, Engine::World& w) { h.onDisable = [&w](Hooked& self) { w.Destroy(self.Owner()); }; },
         [](Engine::GameObject& o, Engine::World&) { o.SetActive(false); }},
        {"OnDestroy",
         [](Hooked& h, Engine::World& w) { h.onDestroy = [&w](Hooked& self) { w.Destroy(self.Owner()); }; },
         [](Engine::GameObject& o, Engine::World& w) { w.Destroy(o); }},
        {"OnDestroyOfAComponentOnly",
         [](Hooked& h, Engine::World& w) { h.onDestroy = [&w](Hooked& self) { w.Destroy(self.Owner()); }; },
         [](Engine::GameObject& o, Engine::World& w) { w.Destroy(*o.GetComponent<Hooked>()); }},
        {"Update",
         [](Hooked& h, Engine::World& w)
         {
             h.onUpdate = [&w](Hooked& self)
             {
                 // The component and then its owner are doomed from the component's own Update.
                 // The first frame already sets this off, so the row needs no trigger.
                 w.Destroy(self);
                 w.Destroy(self.Owner());
             };
         },
         [](Engine::GameObject&, Engine::World&) {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Engine::GameObject& object = world.CreateObject(c.name);
        Engine::Ref<Engine::GameObject> ref = object.GetRef();
        c.arm(*object.AddComponent<Hooked>(&journal, "h"), world);
        object.AddComponent<Recorder>(&journal, "other");
        runtime.RunFrame(0.0f);
        // The Update row has already destroyed its object in the frame above, so a trigger for
        // such a row must leave its arguments alone.
        c.trigger(object, world);
        runtime.RunFrame(0.0f);
        const Journal entries = Take();
        EXPECT_FALSE(ref.IsValid());
        EXPECT_EQ(Count(entries, "h:OnDestroy"), 1);
        EXPECT_EQ(Count(entries, "other:OnDestroy"), 1);
        EXPECT_EQ(Count(entries, "other:OnEnable"), Count(entries, "other:OnDisable"));
    }
    EXPECT_EQ(world.ObjectCount(), 0u);
}

} // namespace
