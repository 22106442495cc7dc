#pragma once

#include "engine/scene/FieldVisitor.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>

namespace DefaultNamespace
{

// What one step of an autopilot route does with the finger.
enum class EAutopilotStep
{
    // Steer toward `position` (its x and z) until within `radius`.
    Waypoint,
    // Hold the stick along `direction` (screen right +x, up +y) for `seconds`.
    Hold,
    // Lift the finger and wait `seconds`.
    Release,
    // Keep the finger as it is for `seconds`.
    Wait,
    // Touch and lift at once, then wait `seconds`.
    Tap,
    // Wait up to `seconds` for the state named in `state`; the run fails
    // when it does not come.
    ExpectState,
    // Grant the revive a watched video grants (the game's revive signal).
    Revive,
    // Run at the opponent named `target` until it is dead: the player's own
    // attack starts when it comes in reach.
    Attack,
    // Run into the throwable named `target` until the player holds or threw
    // it: the throw goes to the aim assist's opponent by itself.
    PickUp,
    // Run onto the detonator pad named `target` until the player stands on it.
    StepOn,
    // Lift the finger while the opponent named `target` hunts the player
    // (his laser up: shooting or sweeping), or without a target while any
    // living opponent's laser is settled on him, and go on once it is down.
    // Fails when the target is missing or already dead, or when the laser is
    // still up after `seconds` (0: the route's timeout bounds it).
    WaitOutLaser,
};

// One step of a route, authored in the level file.
struct AutopilotStep
{
    EAutopilotStep kind = EAutopilotStep::Waypoint;
    glm::vec3 position{0.0f};
    float radius = 1.0f;
    glm::vec2 direction{0.0f, 1.0f};
    // Stick deflection, 0..1.
    float magnitude = 1.0f;
    float seconds = 0.0f;
    // For ExpectState: "dead", "alive", "ragdoll", "grounded", "won", "lost", or a
    // state of the player's machine ("DefaultMove", "CoverMove", ...).
    std::string state;
    // For Attack, PickUp, StepOn and WaitOutLaser: the name of the object (or
    // of its parent).
    std::string target;

    void Reflect(Engine::FieldVisitor& visitor);
};

} // namespace DefaultNamespace

template <>
struct Engine::EnumTraits<DefaultNamespace::EAutopilotStep>
{
    static EnumNames Names()
    {
        static const char* const names[] = {"Waypoint", "Hold",        "Release",     "Wait",
                                            "Tap",      "ExpectState", "Revive",      "Attack",
                                            "PickUp",   "StepOn",      "WaitOutLaser"};
        return {names, 11};
    }
};
