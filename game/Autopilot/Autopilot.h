#pragma once

#include "engine/physics/Rigidbody.h"
#include "game/Autopilot/AutopilotRoute.h"
#include "game/Autopilot/AutopilotStep.h"
#include "game/Player/HumanPlayerController.h"

#include "engine/container/SignalBus.h"
#include "engine/scene/Ref.h"

#include <glm/vec2.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Engine
{
class InputState;
class World;
} // namespace Engine

namespace DefaultNamespace
{

// Plays a level the way a thumb does: one finger that goes down, drags and
// lifts on the device's input state, once per frame, before the frame's
// input is read — so every touch takes the game's own path (the interface's
// pointer, the stick's touch filter, the floating stick, the movement). It
// steps through an authored route (waypoints to steer to, holds, releases,
// taps, waits, expectations, a granted revive) and watches the level's end.
//
// Nothing in it reads the wall clock: under a fixed frame time the same
// route gives the same run, frame for frame.
class Autopilot
{
public:
    enum class EResult
    {
        Running,
        Won,
        Lost,
        Timeout,
        // An expectation of the route did not come true.
        Failed,
    };

    struct Report
    {
        EResult result = EResult::Running;
        std::string route;
        std::size_t stepsDone = 0;
        std::size_t stepCount = 0;
        std::uint64_t frames = 0;
        double gameTime = 0.0;
        int deaths = 0;
        int revives = 0;
        // Opponents that died during the run, those of them knocked down by
        // a falling body, and the gems credited to the balance.
        int kills = 0;
        int chainKills = 0;
        int gems = 0;
        // Game seconds the finger stayed up waiting out raised lasers.
        double laserWait = 0.0;
        std::string failure;
    };

    // The finger's touch id (the mouse is -1).
    static constexpr std::int64_t cFingerId = 7;
    // Full deflection is this share of the screen width away from where the
    // finger went down: the shipped stick's ring radius (160 of 1080 canvas
    // units) and a hair more, so the ring barely chases the finger and the
    // direction stays what the pilot asked for.
    static constexpr float cFullReach = 0.15f;

    // Finds `routeName` among the world's routes and the level's player;
    // null and `error` when either is missing. `levelBus` is where the
    // level's end and the revive travel.
    static std::unique_ptr<Autopilot> Create(Engine::World& world, Engine::SignalBus& levelBus,
                                             const std::string& routeName, std::string& error);

    Autopilot(Engine::World& world, Engine::SignalBus& levelBus, AutopilotRoute& route,
              HumanPlayerController& player);

    // One frame of the pilot: decides this frame's finger and writes it
    // into `input`. After the run is over it only lifts the finger.
    void Feed(Engine::InputState& input);

    bool IsDone() const { return report.result != EResult::Running; }
    const Report& GetReport() const { return report; }
    // "key: value" lines; the exit status a command line run returns.
    std::string ReportText() const;
    int ExitCode() const;
    static const char* ResultName(EResult result);

    // The screen offset of the finger from where it went down for a stick
    // along `worldDirection` (x, z) at `magnitude`: the camera never yaws,
    // so world +x is screen right and world +z screen up.
    static glm::vec2 FingerOffset(glm::vec2 worldDirection, float magnitude, glm::ivec2 screen);

private:
    void Finish(EResult result, std::string failure = {});
    void NextStep();
    // The current step's part of this frame; true when it ended at once
    // and the next step may act in the same frame.
    bool Steer(Engine::InputState& input, HumanPlayerController& pilot, AutopilotRoute& authored, double now);
    bool StateHolds(const std::string& state) const;
    void Touch(Engine::InputState& input, glm::vec2 offset);
    // Steers toward `position`; false (and the run failed) once the step's
    // `seconds` (0: no limit) ran out.
    bool SteerToward(Engine::InputState& input, HumanPlayerController& pilot, const glm::vec3& position,
                     const AutopilotStep& step, double inStep);
    // The component of type T on the object named `name` or on a child of
    // an object of that name; null when there is none.
    template <class T>
    T* FindNamed(const std::string& name) const;
    bool AnyLaserOnPlayer() const;
    // The WaitOutLaser step: lifts the finger while the laser is up; a
    // target that is missing, already dead or keeps it up past `seconds`
    // fails the run naming the step and where the player stands.
    bool WaitOutLaser(Engine::InputState& input, const AutopilotStep& step, double inStep);
    // "step 4 (WaitOutLaser \"Lookout\")" and "player at x, z", for failures.
    std::string StepName(std::size_t index) const;
    std::string Where() const;
    void Lift(Engine::InputState& input);

    Engine::World& world;
    Engine::SignalBus& bus;
    Engine::Ref<AutopilotRoute> route;
    Engine::Ref<HumanPlayerController> player;
    Report report;
    Engine::ScopedConnection finished;
    Engine::ScopedConnection killed;
    Engine::ScopedConnection credited;
    // The step's target once found: a target that is gone afterwards is
    // done with (a broken throwable), not missing.
    bool targetSeen = false;

    std::size_t stepIndex = 0;
    double stepStart = 0.0;
    double runStart = -1.0;
    bool stepStarted = false;
    bool fingerDown = false;
    glm::vec2 downAt{0.0f};
    bool wasDead = false;
    // The level's last end, until a revive makes it play again.
    EResult levelEnd = EResult::Running;
};

} // namespace DefaultNamespace
