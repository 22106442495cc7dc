/*
 * Checks how a stick reading becomes a player's velocity and facing, using real physics steps on
 * flat ground. The fixture replaces the stick with one the test sets directly, while touches still
 * pass through the real input, so pressing and deflecting are controlled separately. Each frame,
 * the movement component reads both, turns the body, sets its horizontal velocity from the speed
 * curve and passes it through any registered post-processors. Tests usually call TouchAndHold
 * first and then count frames of 0.02 s, because results depend on the exact step.
 */
#include "library/Joystick/JoystickPlayerController.h"

#include "engine/app/Runtime.h"
#include "engine/container/Container.h"
#include "engine/math/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/InputState.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{

using LibraryOrlix::FloatingJoystick::IJoystickController;
using LibraryOrlix::Joystick::JoystickPlayerController;
using LibraryOrlix::Joystick::JoystickPlayerMovementTypes;
using LibraryOrlix::Joystick::JoystickPlayerSettings;
using LibraryOrlix::Miscellaneous::Controller::InputController;
using LibraryOrlix::Miscellaneous::Model::ScaledAnimationCurve;

// A stick the test holds at a direction and deflection.
class HeldStick final : public Engine::Component, public IJoystickController
{
    VL_COMPONENT(HeldStick)
public:
    // Zero until a test calls Hold, so the player starts with a centred stick.
    glm::vec2 direction{0.0f};
    float magnitude = 0.0f;
    glm::vec2 Direction() const override { return direction; }
    float Magnitude() const override { return magnitude; }
};

// The player as its move state wires it: a body with an upright capsule on
// flat ground, the touch input, the stick, the settings (6 m/s top speed on a
// (0, 0.25)-(1, 1) line) and the movement component under the player's root.
class JoystickPlayerControllerTest : public testing::Test
{
protected:
    // The stick, body, settings and input are all bound before the movement component is created,
    // because the container supplies them to it.
    JoystickPlayerControllerTest()
    {
        runtime.GetTime().SetFixedFrameDelta(0.02f);
        runtime.SetPhysics(&physics);
        Engine::GameObject& ground = world.CreateObject("Ground");
        // The box is 2 thick and centred at -1, which puts its top face at height 0.
        ground.GetTransform().SetPosition({0, -1, 0});
        ground.AddComponent<Engine::BoxCollider>()->SetSize({200, 2, 200});

        player = &world.CreateObject("Player");
        body = player->AddComponent<Engine::Rigidbody>();
        // Tipping about x and z is locked to keep the capsule upright, while y stays free for
        // turning.
        body->SetFreezeRotation({true, false, true});
        Engine::CapsuleCollider* capsule = player->AddComponent<Engine::CapsuleCollider>();
        capsule->SetRadius(0.4f);
        capsule->SetHeight(1.8f);
        // Half of the 1.8 height, so the capsule's bottom rests at the player's origin and on the
        // ground.
        capsule->SetCenter({0, 0.9f, 0});
        stick = world.CreateObject("Stick").AddComponent<HeldStick>();

        // The curve's value is multiplied by 6: full deflection gives 6 m/s and half gives 0.625 *
        // 6 = 3.75. Even near zero it gives about 1.5 m/s, so a slight touch would move the player
        // if no dead zone held it back.
        settings->playerSpeed =
            ScaledAnimationCurve(Engine::AnimationCurve::Linear(0, 0.25f, 1, 1), 1.0f, 6.0f);
        device->SetScreen({540, 960}, 160.0f);
        context.BindInstance(device);
        context.BindInstance(settings);
        context.Bind<IJoystickController>().FromInstance(*stick);
        context.Bind<Engine::Rigidbody>().FromInstance(*body);
        input = context.NewComponentOnNewObject<InputController>("Input");
        context.Bind<InputController>().FromInstance(*input);
        // Parented to the player's root, not placed on it, so the component must reach the body
        // through injection.
        movement =
            context.NewComponentOnNewObject<JoystickPlayerController>("Movement", &player->GetTransform());
        Frames(10); // settle on the ground
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            runtime.RunFrame(0.0f);
    }
    // Down and up share one pointer id and position, so a release ends the same touch with no drag
    // in between.
    void Touch(bool down)
    {
        if (down)
            device->PointerDown(1, {270, 300});
        else
            device->PointerUp(1, {270, 300});
    }
    // Changes the reading without running a frame; the next physics step is the first to use it.
    void Hold(glm::vec2 direction, float magnitude)
    {
        stick->direction = direction;
        stick->magnitude = magnitude;
    }
    // The input sees a touch in the frame's update, after that frame's
    // physics steps: the stick drives the body from the next frame on.
    void TouchAndHold(glm::vec2 direction, float magnitude)
    {
        Touch(true);
        Frames(1);
        Hold(direction, magnitude);
    }
    // Degrees that wrap to stay below 360, so facing left reads 270, not -90.
    float Yaw() const { return Engine::Math::Yaw(player->GetTransform().Rotation()); }
    glm::vec3 Flat(glm::vec3 v) const { return {v.x, 0.0f, v.z}; }

    Engine::Runtime runtime;
    Engine::World& world = runtime.GetWorld();
    // Built from the world reference, so it has to stay below it in the declaration order.
    Engine::PhysicsSystem physics{world};
    std::shared_ptr<Engine::InputState> device = std::make_shared<Engine::InputState>();
    std::shared_ptr<JoystickPlayerSettings> settings = std::make_shared<JoystickPlayerSettings>();
    Engine::Container context{world, "Player"};
    Engine::GameObject* player = nullptr;
    Engine::Rigidbody* body = nullptr;
    HeldStick* stick = nullptr;
    InputController* input = nullptr;
    JoystickPlayerController* movement = nullptr;
};

TEST_F(JoystickPlayerControllerTest, JoystickDirectionRunsStraightAlongTheStickAtTheCurvesSpeed)
{
    // In this mode the velocity follows the stick at once and does not wait for the body to turn.
    settings->movementType = JoystickPlayerMovementTypes::MoveJoystickDirection;
    TouchAndHold({1, 0}, 1.0f);
    Frames(10);
    // Read after the world step: ground friction has taken a little.
    EXPECT_NEAR(body->Velocity().x, 6.0f, 0.2f);
    EXPECT_NEAR(body->Velocity().z, 0.0f, 0.05f);
    EXPECT_NEAR(Yaw(), 90.0f, 0.5f) << "faces the stick: stick right is world +x";
    // A ratio, not metres per second: 6 m/s over the curve's 6 m/s is 1.
    EXPECT_NEAR(movement->MoveSpeed(), 1.0f, 0.02f);
    EXPECT_EQ(movement->LastDirection(), glm::vec3(1, 0, 0));
}

TEST_F(JoystickPlayerControllerTest, ForwardDirectionCurvesWhileItTurnsAtTheCappedRate)
{
    // The movement type is left at the settings' default, which here moves the body along its
    // facing.
    TouchAndHold({1, 0}, 1.0f); // the player faces +z; the stick says +x
    Frames(1);
    // One 0.02 s step at full deflection turns at most 4000 * 0.7 * 0.02 = 56°,
    // and the velocity of that step follows the facing before the turn.
    EXPECT_NEAR(Yaw(), 56.0f, 0.5f);
    EXPECT_NEAR(body->Velocity().z, 6.0f, 0.2f);
    EXPECT_NEAR(body->Velocity().x, 0.0f, 0.1f);
    // After the first step 34° remain, less than the 56° cap, so the second step completes the
    // turn. The velocity uses the facing before the turn and so points along +x from the third
    // step; the last frame is a margin.
    Frames(3);
    EXPECT_NEAR(Yaw(), 90.0f, 0.5f);
    EXPECT_NEAR(body->Velocity().x, 6.0f, 0.2f);
}

TEST_F(JoystickPlayerControllerTest, ACentredStickOrADeadZoneDeflectionLeavesTheVelocityToPhysics)
{
    // A reading this small counts as centred: it must neither turn the body nor be recorded as a
    // last direction.
    TouchAndHold({0.005f, 0.0f}, 0.005f);
    // Set after the touch frame, so that the step under test is the first to see this speed.
    body->SetVelocity({0, 0, 2});
    Frames(1);
    EXPECT_NEAR(Yaw(), 0.0f, 0.01f) << "centred: no turn";
    EXPECT_GT(body->Velocity().z, 1.5f) << "centred: the body coasts";
    EXPECT_EQ(movement->LastDirection(), glm::vec3(0.0f));

    Hold({-1, 0}, 0.05f); // past centre, inside the 0.1 dead zone
    body->SetVelocity({0, 0, 2});
    Frames(1);
    EXPECT_LT(Yaw(), 360.0f);
    // The turn rate falls as deflection grows: 4000 * (1 - 0.3 * 0.05) * 0.02 = 78.8°. Turning
    // left from 0 wraps to about 281.2, so DeltaAngle is used to recover the size of the turn.
    EXPECT_NEAR(Engine::Math::DeltaAngle(Yaw(), 0.0f), 4000.0f * (1 - 0.3f * 0.05f) * 0.02f, 0.5f)
        << "turns toward the stick at nearly the full rate";
    // The curve would give about 1.7 m/s to the left here, so keeping the forward coast proves
    // that the dead zone applied.
    EXPECT_GT(body->Velocity().z, 1.5f) << "below the dead zone the stick sets no velocity";
}

TEST_F(JoystickPlayerControllerTest, TheStickNeverOverwritesTheVerticalVelocity)
{
    settings->movementType = JoystickPlayerMovementTypes::MoveJoystickDirection;
    player->GetTransform().SetPosition({0, 20, 0});
    // Both the transform and the body are moved, so neither can pull the player back to the old
    // place.
    body->SetPosition({0, 20, 0});
    TouchAndHold({0, 1}, 1.0f);
    // 0.4 s of falling from 20 m ends well above the ground, so there is no friction and the z
    // tolerance can be tight.
    Frames(20);
    EXPECT_LT(body->Velocity().y, -3.0f) << "falling under gravity";
    EXPECT_NEAR(body->Velocity().z, 6.0f, 0.05f);
}

TEST_F(JoystickPlayerControllerTest, PostProcessorsRunInOrderOncePerIdAndCanBeRemoved)
{
    settings->movementType = JoystickPlayerMovementTypes::MoveJoystickDirection;
    // A unit vector, so the curve's 6 m/s splits into 3.6 sideways and 4.8 forward.
    TouchAndHold({0.6f, 0.8f}, 1.0f);
    std::vector<std::string> calls;
    // Scales x and z but leaves y at 1, so gravity's part of the velocity is not doubled.
    movement->RegisterVelocityPostProcessor("double",
                                            [&](const glm::vec3& v)
                                            {
                                                calls.push_back("double");
                                                return v * glm::vec3(2, 1, 2);
                                            });
    // Registering a used id again is ignored: the first callback stays, and "again" must never
    // appear in the list.
    movement->RegisterVelocityPostProcessor("double",
                                            [&](const glm::vec3& v)
                                            {
                                                calls.push_back("again");
                                                return v;
                                            });
    movement->RegisterVelocityPostProcessor("no sideways",
                                            [&](const glm::vec3& v)
                                            {
                                                calls.push_back("no sideways");
                                                return glm::vec3(0, v.y, v.z);
                                            });
    // One frame runs one physics step here, so each registered callback appears once in the list.
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"double", "no sideways"}));
    EXPECT_NEAR(body->Velocity().x, 0.0f, 1e-3f);
    // Doubling turns (3.6, 4.8) into (7.2, 9.6), then the sideways part is dropped. The 9.6 left
    // over 6 gives the MoveSpeed of 1.6 below, so the ratio is taken after the post-processors and
    // may exceed 1.
    EXPECT_NEAR(body->Velocity().z, 2 * 0.8f * 6.0f, 0.3f);
    EXPECT_NEAR(movement->MoveSpeed(), 1.6f, 0.02f) << "extra speed shows in MoveSpeed";

    movement->UnregisterVelocityPostProcessor("double");
    movement->UnregisterVelocityPostProcessor("no sideways");
    // Emptied after both removals, so any entry found later would come from a callback that was
    // still registered.
    calls.clear();
    Frames(1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(JoystickPlayerControllerTest, WithoutControlTheBodyIsLeftAloneAndMoveSpeedDecays)
{
    TouchAndHold({0, 1}, 1.0f);
    Frames(5);
    const float running = movement->MoveSpeed();
    ASSERT_GT(running, 0.9f);
    movement->SetHasControl(false);
    // The stick is held sideways on purpose: if control were still on, the player would turn away
    // from 0.
    Hold({1, 0}, 1.0f);
    Frames(1);
    // Without control each step keeps 80% of the value, so it fades out and does not snap to zero.
    EXPECT_NEAR(movement->MoveSpeed(), running * (1 - 0.2f), 1e-3f);
    EXPECT_NEAR(Yaw(), 0.0f, 0.5f) << "no turn without control";
    // 51 steps in all leave 0.8^51, about 0.00001 of the running value, far under the limit.
    Frames(50);
    EXPECT_LT(movement->MoveSpeed(), 0.01f);
}

TEST_F(JoystickPlayerControllerTest, ACurveOfZeroGivesAZeroMoveSpeedNotInfinity)
{
    // The curve is 0 at each deflection, so a ratio against its speed would divide by zero.
    settings->playerSpeed = ScaledAnimationCurve(Engine::AnimationCurve::Constant(0, 1, 0), 1.0f, 6.0f);
    TouchAndHold({0, 1}, 1.0f);
    // The body already moves, so a zero result cannot be explained by a body at rest.
    body->SetVelocity({0, 0, 3});
    Frames(1);
    EXPECT_EQ(movement->MoveSpeed(), 0.0f);
    EXPECT_TRUE(std::isfinite(movement->MoveSpeed()));
}

TEST_F(JoystickPlayerControllerTest, LiftingTheFingerStopsTheSpinButKeepsTheLastDirection)
{
    TouchAndHold({-1, 0}, 1.0f);
    // One step turns 56° of the 90° to the left, so the turn is still unfinished when the finger
    // lifts.
    Frames(1);
    Touch(false);
    Frames(1); // the release reaches the input in this frame's update
    // Stands in for a spin picked up from a collision; it is set after the release is seen, so the
    // next step has to clear it.
    body->SetAngularVelocity({0, 5, 0});
    Frames(1);
    EXPECT_NEAR(body->AngularVelocity().y, 0.0f, 1e-3f);
    EXPECT_EQ(movement->LastDirection(), glm::vec3(-1, 0, 0));
    Frames(5);
    // The spin is cleared but the facing is still steered, so the remaining 34° are finished
    // without a touch.
    EXPECT_NEAR(Yaw(), 270.0f, 0.5f) << "it keeps turning toward the last direction";
}

// A broken stick reading must never reach the body: the step is left to
// physics as for a centred stick, and the last good direction is kept.
TEST_F(JoystickPlayerControllerTest, ANonFiniteStickReadingLeavesTheBodyAndFacingUntouched)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Reading
    {
        const char* what;
        glm::vec2 direction;
        float magnitude;
    };
    // Direction and magnitude are spoiled separately, including a single bad component, so a check
    // of just one of them would fail some row.
    const Reading readings[] = {
        {"NaN direction", {nan, nan}, 1.0f},       {"NaN x only", {nan, 1.0f}, 1.0f},
        {"infinite direction", {inf, 0.0f}, 1.0f}, {"NaN magnitude", {1.0f, 0.0f}, nan},
        {"infinite magnitude", {1.0f, 0.0f}, inf},
    };
    // Both modes run because one takes its velocity from the stick and the other from the facing,
    // so a bad reading could get in by different routes.
    for (const JoystickPlayerMovementTypes type : {JoystickPlayerMovementTypes::MoveJoystickDirection,
                                                   JoystickPlayerMovementTypes::MoveForwardDirection})
    {
        settings->movementType = type;
        // A good reading first, so that there is a known last direction, +z, for the bad ones to
        // leave alone.
        TouchAndHold({0, 1}, 1.0f);
        Frames(2);
        for (const Reading& reading : readings)
        {
            SCOPED_TRACE(reading.what);
            Hold(reading.direction, reading.magnitude);
            // Several steps give a bad value time to spread from one step's result into the next.
            Frames(3);
            const glm::vec3 velocity = body->Velocity();
            EXPECT_TRUE(std::isfinite(velocity.x) && std::isfinite(velocity.y) && std::isfinite(velocity.z));
            EXPECT_TRUE(std::isfinite(Yaw()));
            EXPECT_TRUE(std::isfinite(movement->MoveSpeed()));
            EXPECT_EQ(movement->LastDirection(), glm::vec3(0, 0, 1)) << "the last good direction is kept";
            // A good step between rows makes each one start from the same direction and speed.
            Hold({0, 1}, 1.0f);
            Frames(1);
        }
        // The touch is released and seen, so the next mode begins with a fresh press.
        Touch(false);
        Frames(2);
    }
}

TEST_F(JoystickPlayerControllerTest, APostProcessorMayUnregisterItselfWhileItRuns)
{
    settings->movementType = JoystickPlayerMovementTypes::MoveJoystickDirection;
    TouchAndHold({0, 1}, 1.0f);
    int runs = 0;
    movement->RegisterVelocityPostProcessor("once",
                                            [&](const glm::vec3& v)
                                            {
                                                ++runs;
                                                // Changes the set of callbacks while it is being
                                                // run, so the component's loop has to survive losing
                                                // the current entry. After this the callback uses
                                                // its argument alone, not its captures.
                                                movement->UnregisterVelocityPostProcessor("once");
                                                return v;
                                            });
    Frames(3);
    // Three steps but one run: the removal takes effect from the next step on.
    EXPECT_EQ(runs, 1);
    // The velocity returned by the removed callback still counts, and later steps go on at the
    // curve's speed without it.
    EXPECT_NEAR(body->Velocity().z, 6.0f, 0.3f);
}

} // namespace
