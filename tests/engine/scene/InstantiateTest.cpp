/*
 * Checks what World::Instantiate produces when it copies an object with its children and
 * components. The tests build a small template, instantiate it, and compare the copy with the
 * template: where references point, where the copy is placed, whether it is awake, and what an
 * injector changed. A test component with reflected fields carries the data and notes in Awake
 * whether its peer already belonged to the same hierarchy. No runtime or frames are needed, since
 * waking happens directly on creation or activation.
 */
#include "engine/scene/World.h"

#include <gtest/gtest.h>

namespace
{

// Holds references of every kind a component can author.
class Linker final : public Engine::Component
{
    VL_COMPONENT(Linker)
public:
    Engine::Ref<Engine::GameObject> object;
    Engine::Ref<Linker> peer;
    std::vector<Engine::Ref<Engine::GameObject>> list;
    float speed = 0.0f;
    // -1 means Awake has not run, 0 that it ran with no peer or one in another hierarchy, 1 that
    // the peer shared its root.
    int awakeSawPeerCopy = -1;

    void Reflect(Engine::FieldVisitor& visitor) override
    {
        // Fields are visited under a name, and awakeSawPeerCopy is not visited: it is a result,
        // not authored data.
        Engine::Field(visitor, "object", object);
        Engine::Field(visitor, "peer", peer);
        Engine::Field(visitor, "list", list);
        Engine::Field(visitor, "speed", speed);
    }

protected:
    void Awake() override
    {
        // References are remapped before any copy wakes.
        awakeSawPeerCopy =
            peer && peer->Owner().GetTransform().Root().IsChildOf(GetTransform().Root()) ? 1 : 0;
    }
};

TEST(InstantiateTest, InternalReferencesPointIntoTheCopyAndExternalOnesStay)
{
    Engine::World world;
    Engine::GameObject& outside = world.CreateObject("outside");
    Engine::GameObject& root = world.CreateObject("template");
    Engine::GameObject& child = world.CreateObject("child", &root.GetTransform());
    child.GetTransform().SetLocalPosition({1, 2, 3});
    auto* rootLinker = root.AddComponent<Linker>();
    auto* childLinker = child.AddComponent<Linker>();
    // The template is active, so its own Awake has already run with peer unset and left 0. The 1
    // expected further down can thus only come from the copy's Awake.
    rootLinker->object = child.GetRef();
    rootLinker->peer = childLinker;
    // One entry for each case: a descendant, an object outside the subtree, and the copied root
    // itself.
    rootLinker->list = {child.GetRef(), outside.GetRef(), root.GetRef()};
    rootLinker->speed = 4.5f;
    childLinker->peer = rootLinker;
    childLinker->object = outside.GetRef();

    Engine::GameObject* copy = world.Instantiate(root);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, &root);
    Engine::GameObject& copyChild = copy->GetTransform().GetChild(0)->Owner();
    auto* copyLinker = copy->GetComponent<Linker>();
    auto* copyChildLinker = copyChild.GetComponent<Linker>();

    EXPECT_EQ(copyChild.Name(), "child");
    EXPECT_EQ(copyChild.GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(copyLinker->object.Get(), &copyChild);
    EXPECT_EQ(copyLinker->peer.Get(), copyChildLinker);
    EXPECT_EQ(copyChildLinker->peer.Get(), copyLinker);
    EXPECT_EQ(copyChildLinker->object.Get(), &outside) << "outside the subtree: unchanged";
    ASSERT_EQ(copyLinker->list.size(), 3u);
    EXPECT_EQ(copyLinker->list[0].Get(), &copyChild);
    EXPECT_EQ(copyLinker->list[1].Get(), &outside);
    EXPECT_EQ(copyLinker->list[2].Get(), copy);
    EXPECT_FLOAT_EQ(copyLinker->speed, 4.5f);
    EXPECT_EQ(copyLinker->awakeSawPeerCopy, 1);
    // The original is untouched.
    EXPECT_EQ(rootLinker->peer.Get(), childLinker);
}

TEST(InstantiateTest, InactiveTemplateGivesInactiveCopyPlacedInTheWorld)
{
    Engine::World world;
    Engine::GameObject& root = world.CreateObject("template");
    root.SetActive(false);
    root.AddComponent<Linker>();
    Engine::GameObject& parent = world.CreateObject("parent");
    parent.GetTransform().SetPosition({10, 0, 0});

    Engine::GameObject* copy =
        world.Instantiate(root, glm::vec3(0, 5, 0), glm::quat(1, 0, 0, 0), &parent.GetTransform());
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(copy->GetComponent<Linker>()->awakeSawPeerCopy, -1) << "inactive: not awake yet";
    EXPECT_EQ(copy->GetTransform().Position(), glm::vec3(0, 5, 0));
    EXPECT_EQ(copy->GetTransform().LocalPosition(), glm::vec3(-10, 5, 0));
    copy->SetActive(true);
    // Awake has now run, and gives 0 because peer was left empty.
    EXPECT_EQ(copy->GetComponent<Linker>()->awakeSawPeerCopy, 0);
}

TEST(InstantiateTest, CopyUnderItsOwnDescendantTerminates)
{
    Engine::World world;
    Engine::GameObject& root = world.CreateObject("root");
    Engine::GameObject& child = world.CreateObject("child", &root.GetTransform());
    // The copy is attached inside the hierarchy being copied. If the walk picked up children added
    // meanwhile, it would meet its own output and not end; the counts show that just one level was
    // copied.
    Engine::GameObject* copy = world.Instantiate(root, &child.GetTransform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTransform().ChildCount(), 1u);
    EXPECT_EQ(child.GetTransform().ChildCount(), 1u);
}

TEST(InstantiateTest, InjectorRunsForEveryCopiedComponentBeforeAwake)
{
    Engine::World world;
    Engine::GameObject& root = world.CreateObject("template");
    root.SetActive(false);
    root.AddComponent<Linker>();
    world.CreateObject("child", &root.GetTransform()).AddComponent<Linker>();
    int injected = 0;
    Engine::Injector injector = [&](Engine::Component& component)
    {
        ++injected;
        // The cast holds because the template has only Linker components. The template's speed is
        // 0, so finding 9 on the copy also shows that copying the fields does not overwrite the
        // injected value.
        static_cast<Linker&>(component).speed = 9.0f;
    };
    Engine::GameObject* copy = world.Instantiate(root, nullptr, &injector);
    EXPECT_EQ(injected, 2) << "inactive copies are injected too";
    EXPECT_FLOAT_EQ(copy->GetComponent<Linker>()->speed, 9.0f);
}

} // namespace
