/*
 * Checks helpers that search, relayer, copy and measure a small object tree. Most tests share the
 * tree built by the fixture, where numbered markers show which objects a search returned and in
 * what order. One object is inactive and one lacks a marker, so each helper's treatment of both is
 * visible. The helpers differ here: tag searches and layer changes reach the inactive object,
 * while bounds leave it out.
 */
#include "library/Miscellaneous/ExtensionMethods/GameObjects.h"

#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/scene/World.h"
#include "library/Miscellaneous/ExtensionMethods/Collections.h"
#include "library/Miscellaneous/ExtensionMethods/ObjectTools.h"
#include "support/FailureRecorder.h"

#include <gtest/gtest.h>

namespace
{

namespace GameObjects = LibraryOrlix::Miscellaneous::ExtensionMethods::GameObjects;
namespace ObjectTools = LibraryOrlix::Miscellaneous::ExtensionMethods::ObjectTools;

class Marker final : public Engine::Component
{
    VL_COMPONENT(Marker)
public:
    int value = 0;
};

// root
//   a (tag Enemy, Marker 1)
//     a1 (tag Enemy, Marker 11)
//     a2 (tag Enemy, no marker)
//   b (untagged, Marker 2)
//     b1 (tag Enemy, Marker 21, inactive)
class GameObjectsTest : public testing::Test
{
protected:
    GameObjectsTest()
    {
        root = &world.CreateObject("root");
        a = Child(*root, "a", "Enemy", 1);
        Child(*a, "a1", "Enemy", 11);
        Child(*a, "a2", "Enemy", 0);
        b = Child(*root, "b", "Untagged", 2);
        b1 = Child(*b, "b1", "Enemy", 21);
        b1->SetActive(false);
    }

    // Passing 0 as the marker means that no component is added, so 0 cannot serve as a marker
    // value.
    Engine::GameObject* Child(Engine::GameObject& parent, const char* name, const char* tag, int marker)
    {
        Engine::GameObject& object = world.CreateObject(name, &parent.GetTransform());
        object.SetTag(tag);
        if (marker != 0)
            object.AddComponent<Marker>()->value = marker;
        return &object;
    }

    static std::vector<int> Values(const std::vector<Marker*>& found)
    {
        std::vector<int> values;
        // A null entry becomes -1, which lets a test compare the positions of missing components
        // along with the found values.
        for (Marker* m : found)
            values.push_back(m ? m->value : -1);
        return values;
    }

    Engine::World world;
    Engine::GameObject* root = nullptr;
    Engine::GameObject* a = nullptr;
    Engine::GameObject* b = nullptr;
    Engine::GameObject* b1 = nullptr;
};

TEST_F(GameObjectsTest, FindComponentInChildWithTagLooksAtDirectChildrenOnly)
{
    ASSERT_NE(GameObjects::FindComponentInChildWithTag<Marker>(*root, "Enemy"), nullptr);
    EXPECT_EQ(GameObjects::FindComponentInChildWithTag<Marker>(*root, "Enemy")->value, 1);
    // b1 is inactive, yet it is found: the search by tag does not depend on the active state.
    EXPECT_EQ(GameObjects::FindComponentInChildWithTag<Marker>(*b, "Enemy")->value, 21);
    EXPECT_EQ(GameObjects::FindComponentInChildWithTag<Marker>(*root, "Boss"), nullptr);
}

TEST_F(GameObjectsTest, FindComponentsInChildrenWithTagKeepsEmptyEntriesAndGoesDepthFirst)
{
    EXPECT_EQ(Values(GameObjects::FindComponentsInChildrenWithTag<Marker>(*root, "Enemy", false)),
              std::vector<int>{1});
    // a2 has the tag but no marker and so yields -1. b lacks the tag and adds nothing, but the
    // walk still goes below it and reaches b1.
    EXPECT_EQ(Values(GameObjects::FindComponentsInChildrenWithTag<Marker>(*root, "Enemy", true)),
              (std::vector<int>{1, 11, -1, 21}));
}

TEST_F(GameObjectsTest, SetLayerRecursiveReachesInactiveDescendants)
{
    GameObjects::SetLayerRecursive(*root, 8);
    int count = 0;
    root->Walk(
        [&](Engine::GameObject& object)
        {
            EXPECT_EQ(object.Layer(), 8) << object.Name();
            ++count;
            return true;
        });
    // The six are root, a, a1, a2, b and b1; counting them guards against a walk that skips some
    // and so checks too little.
    EXPECT_EQ(count, 6);
    EXPECT_EQ(b1->Layer(), 8);

    TestSupport::FailureRecorder failures;
    // 40 is refused as a layer: the misuse is reported and the earlier value of 8 stays.
    GameObjects::SetLayerRecursive(*root, 40);
    EXPECT_EQ(root->Layer(), 8);
    EXPECT_FALSE(failures.messages.empty());
}

TEST_F(GameObjectsTest, AddComponentsInChildrenHonoursInactiveChildren)
{
    std::vector<Marker*> found;
    LibraryOrlix::Miscellaneous::ExtensionMethods::Collections::AddComponentsInChildren(found, *root, false);
    // a2 has no marker and, unlike in the tag search, leaves no gap. Only b1 is inactive, so its
    // 21 is what the second call adds.
    EXPECT_EQ(Values(found), (std::vector<int>{1, 11, 2}));
    found.clear();
    LibraryOrlix::Miscellaneous::ExtensionMethods::Collections::AddComponentsInChildren(found, *root, true);
    EXPECT_EQ(Values(found), (std::vector<int>{1, 11, 2, 21}));
}

TEST_F(GameObjectsTest, InstantiatePlacesTheCopy)
{
    // The source gets a position and a rotation of its own, so that replacing its position and
    // adding to it give different results.
    a->GetTransform().SetPosition({1, 2, 3});
    a->GetTransform().SetEulerAngles({0, 90, 0});
    Marker& original = *a->GetComponent<Marker>();

    Marker* plain = ObjectTools::Instantiate(original, {10, 0, 0}, &b->GetTransform(), false);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->value, 1);
    EXPECT_EQ(plain->Owner().GetTransform().Parent(), &b->GetTransform());
    EXPECT_NEAR(glm::distance(plain->Owner().GetTransform().Position(), glm::vec3(10, 0, 0)), 0.0f, 1e-5f);

    // Additive placement adds the offset to the original's position, (1, 2, 3) + (10, 0, 0) = (11,
    // 2, 3). The offset is not turned by the original's 90 degrees, though the copy keeps that
    // rotation.
    Marker* additive = ObjectTools::Instantiate(original, {10, 0, 0}, nullptr, true);
    ASSERT_NE(additive, nullptr);
    EXPECT_NEAR(glm::distance(additive->Owner().GetTransform().Position(), glm::vec3(11, 2, 3)), 0.0f, 1e-5f);
    EXPECT_NEAR(additive->Owner().GetTransform().EulerAngles().y, 90.0f, 1e-3f);

    Engine::GameObject* object = ObjectTools::Instantiate(*b, {0, 5, 0}, nullptr);
    ASSERT_NE(object, nullptr);
    // Compared with the live count and not with 1, because the first copy in this test was placed
    // under b beside b1.
    EXPECT_EQ(object->GetTransform().ChildCount(), b->GetTransform().ChildCount())
        << "the subtree comes along";
    EXPECT_NEAR(object->GetTransform().Position().y, 5.0f, 1e-5f);
}

TEST_F(GameObjectsTest, CalculateBoundsUnitesTheDrawnRenderers)
{
    EXPECT_FALSE(GameObjects::CalculateBounds(*root).has_value()) << "nothing renders yet";
    auto box = [&](Engine::GameObject& parent, const char* name, glm::vec3 position)
    {
        Engine::GameObject& object = world.CreateObject(name, &parent.GetTransform());
        object.GetTransform().SetPosition(position);
        object.AddComponent<Engine::MeshFilter>(Engine::Primitives::Box());
        object.AddComponent<Engine::MeshRenderer>();
        return &object;
    };
    box(*a, "box a", {0, 0, 0});
    box(*b, "box b", {4, 0, 2});
    box(*b1, "hidden box", {50, 0, 0}); // under an inactive object
    // Far out on the negative side, so that counting the particle system would pull the minimum
    // well below -0.5.
    Engine::GameObject& fx = world.CreateObject("fx", &root->GetTransform());
    fx.GetTransform().SetPosition({-30, 0, 0});
    fx.AddComponent<Engine::ParticleSystem>();

    const std::optional<Engine::Bounds> bounds = GameObjects::CalculateBounds(*root);
    ASSERT_TRUE(bounds.has_value());
    // The box reaches 0.5 each way, so boxes at (0, 0, 0) and (4, 0, 2) span -0.5 to (4.5, 0.5,
    // 2.5). Including the hidden box would push the maximum x past 50. These values are exact in
    // binary, so plain equality works.
    EXPECT_EQ(bounds->Min(), glm::vec3(-0.5f, -0.5f, -0.5f));
    EXPECT_EQ(bounds->Max(), glm::vec3(4.5f, 0.5f, 2.5f));
}

} // namespace
