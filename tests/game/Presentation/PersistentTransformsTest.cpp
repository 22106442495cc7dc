/*
 * Puts pinned children under a parent that moves one unit along x and turns 30 degrees in each
 * update, and checks which part of that motion the pins cancel. Each test builds its objects in
 * the fixture's world, sets the pin's public fields before the first frame and then steps the
 * runtime with Frames. Poses are read after whole frames, so the checks hold only if a pin acts
 * after the mover within the frame.
 */
#include "game/Presentation/PersistentPosition.h"
#include "game/Presentation/PersistentRotation.h"

#include "engine/app/Runtime.h"
#include "engine/math/Math.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace
{

using DefaultNamespace::Assets::Game::Scripts::PersistentPosition;
using DefaultNamespace::Assets::Game::Scripts::PersistentRotation;

// Moves and turns its object every update, before the pins run.
class Mover final : public Engine::Component
{
    VL_COMPONENT(Mover)
public:
    static constexpr Engine::ETick cTicks = Engine::ETick::Update;

protected:
    void Update() override
    {
        Engine::Transform& t = GetTransform();
        t.SetPosition(t.Position() + glm::vec3(1, 0, 0));
        // The step is multiplied on the left, so the turn is about the world's up axis.
        t.SetRotation(Engine::Math::AngleAxis(30.0f, Engine::Math::cUp) * t.Rotation());
    }
};

class PersistentTransformsTest : public testing::Test
{
protected:
    PersistentTransformsTest() { runtime.GetTime().SetFixedFrameDelta(0.02f); }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            runtime.RunFrame(0.0f);
    }

    Engine::Runtime runtime;
    // Bound from runtime, so it has to be declared after it.
    Engine::World& world = runtime.GetWorld();
};

TEST_F(PersistentTransformsTest, APinnedObjectFollowsItsParentsMovementButNotItsTurn)
{
    Engine::GameObject& character = world.CreateObject("character");
    character.AddComponent<Mover>();
    // A child of the moving object, so without the pin it would orbit.
    Engine::GameObject& label = world.CreateObject("label", &character.GetTransform());
    PersistentPosition* pin = label.AddComponent<PersistentPosition>();
    pin->parent = character;
    // Measured along the world's axes: after four updates the parent has turned 120 degrees, and
    // the label must still sit at the parent's position plus (0, 2, 1), not plus a turned offset.
    pin->offset = {0, 2, 1};
    Frames(4);
    EXPECT_LT(
        glm::distance(label.GetTransform().Position(), character.GetTransform().Position() + pin->offset),
        1e-4f);

    // The object the pin was given goes away; the extra frame has no expectation other than
    // running to its end.
    world.Destroy(character);
    Frames(1);
}

TEST_F(PersistentTransformsTest, ARotationPinHoldsItsLookDirectionLocallyOrInTheWorld)
{
    Engine::GameObject& turning = world.CreateObject("turning");
    turning.AddComponent<Mover>();
    Engine::GameObject& worldPinned = world.CreateObject("world", &turning.GetTransform());
    Engine::GameObject& localPinned = world.CreateObject("local", &turning.GetTransform());
    PersistentRotation* inWorld = worldPinned.AddComponent<PersistentRotation>();
    inWorld->lookRotation = {1, 0, 0};
    PersistentRotation* inParent = localPinned.AddComponent<PersistentRotation>();
    inParent->lookRotation = {1, 0, 0};
    inParent->isLocal = true;
    Frames(3);
    const glm::vec3 forward = Engine::Math::cForward;
    EXPECT_LT(glm::distance(worldPinned.GetTransform().Rotation() * forward, glm::vec3(1, 0, 0)), 1e-4f);
    EXPECT_LT(glm::distance(localPinned.GetTransform().LocalRotation() * forward, glm::vec3(1, 0, 0)), 1e-4f);
    // Three updates turn the parent by 90 degrees, and unit vectors at a right angle lie about
    // 1.41 apart, far over the 0.1 limit.
    EXPECT_GT(glm::distance(localPinned.GetTransform().Rotation() * forward, glm::vec3(1, 0, 0)), 0.1f)
        << "the local pin turns with its parent";
}

} // namespace
