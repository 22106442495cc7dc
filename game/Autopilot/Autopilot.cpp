/*
 * Plays a level by itself, following a route authored in the scene and feeding a simulated finger
 * to the input. Create checks what the run needs, then Feed is called once per frame: it settles
 * deaths, the level's end and the timeout before Steer works on the current step. Bus handlers
 * only record the level's end and the counts, and Feed turns that end into a result. Steps advance
 * through NextStep, and the first result given to Finish stands. ReportText and ExitCode turn the
 * outcome into text and a process code.
 */
#include "game/Autopilot/Autopilot.h"

#include "game/Autopilot/AutopilotRoute.h"
#include "game/Opponents/Bomb/RemoteController.h"
#include "game/Opponents/ComputerPlayerController.h"
#include "game/Opponents/Throwable/ThrowableController.h"
#include "game/Opponents/Weapons/AttributeWeaponController.h"
#include "game/Player/EPlayerStateKind.h"
#include "game/Player/HumanPlayerController.h"
#include "game/Session/Signals/ComputerDieSignal.h"
#include "game/Session/Signals/CurrencyAwardedSignal.h"
#include "game/Session/Signals/ReviveSignal.h"
#include "library/LevelManagement/Signals/LevelFinishedSignal.h"

#include "engine/physics/Rigidbody.h"
#include "engine/platform/InputState.h"
#include "engine/scene/World.h"

#include <fmt/format.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <utility>

namespace DefaultNamespace
{

using LibraryOrlix::LevelManagement::Signals::LevelFinishedSignal;

// Returns null with error set when the route, the player or the level's end signal is missing, so
// a run that could not work is refused before its first frame. Of several routes with the same
// name, the first one found is taken.
std::unique_ptr<Autopilot> Autopilot::Create(Engine::World& world, Engine::SignalBus& levelBus,
                                             const std::string& routeName, std::string& error)
{
    AutopilotRoute* route = nullptr;
    std::string names;
    for (AutopilotRoute* candidate : world.FindObjectsOfType<AutopilotRoute>(true))
    {
        // Names are gathered even after a match, as "first, second", but serve only the error that
        // lists what the scene offers.
        names += (names.empty() ? "" : ", ") + candidate->routeName;
        if (candidate->routeName == routeName && route == nullptr)
            route = candidate;
    }
    if (route == nullptr)
    {
        error = names.empty() ? fmt::format("no route \"{}\": the scene has no autopilot routes", routeName)
                              : fmt::format("no route \"{}\"; the scene's routes: {}", routeName, names);
        return nullptr;
    }
    HumanPlayerController* player = world.FindObjectOfType<HumanPlayerController>();
    if (player == nullptr)
    {
        error = "the scene has no player to fly";
        return nullptr;
    }
    if (!levelBus.IsDeclared<LevelFinishedSignal>())
    {
        error = "the level's context does not declare its end (LevelFinishedSignal)";
        return nullptr;
    }
    return std::make_unique<Autopilot>(world, levelBus, *route, *player);
}

Autopilot::Autopilot(Engine::World& world_, Engine::SignalBus& levelBus, AutopilotRoute& route_,
                     HumanPlayerController& player_)
    : world(world_), bus(levelBus), route(route_), player(player_)
{
    report.route = route_.routeName;
    report.stepCount = route_.steps.size();
    // The handlers capture this, so the object must stay where it is while subscribed. The end is
    // only noted here; Feed decides later whether it ends the run, because a route may expect a
    // loss.
    finished =
        bus.Subscribe<LevelFinishedSignal>([this](const LevelFinishedSignal& signal)
                                           { levelEnd = signal.Success() ? EResult::Won : EResult::Lost; });
    // A level without opponents or gems declares neither: nothing to count.
    if (bus.IsDeclared<ComputerDieSignal>())
        killed = bus.Subscribe<ComputerDieSignal>(
            [this](const ComputerDieSignal& signal)
            {
                ++report.kills;
                // The opponent may already be gone when the signal arrives; the kill still counts,
                // but not as a chain kill. Chain kills are a subset of kills.
                if (const ComputerPlayerController* opponent = signal.ComputerPlayerController().Get();
                    opponent != nullptr && opponent->MultiDie())
                    ++report.chainKills;
            });
    if (bus.IsDeclared<CurrencyAwardedSignal>())
        credited = bus.Subscribe<CurrencyAwardedSignal>([this](const CurrencyAwardedSignal& signal)
                                                        { report.gems += signal.Amount(); });
}

const char* Autopilot::ResultName(EResult result)
{
    switch (result)
    {
    case EResult::Running:
        return "running";
    case EResult::Won:
        return "won";
    case EResult::Lost:
        return "lost";
    case EResult::Timeout:
        return "timeout";
    case EResult::Failed:
        return "failed";
    }
    return "unknown";
}

// One "key: value" pair per line. The player's position is left out once the player is gone, and
// the failure line appears only when there is a failure text.
std::string Autopilot::ReportText() const
{
    std::string text =
        fmt::format("result: {}\nroute: {}\nsteps: {}/{}\nframes: {}\ngame_time: {:.3f}\n"
                    "deaths: {}\nrevives: {}\nkills: {}\nchain_kills: {}\ngems: {}\nlaser_wait: {:.2f}\n",
                    ResultName(report.result), report.route, report.stepsDone, report.stepCount,
                    report.frames, report.gameTime, report.deaths, report.revives, report.kills,
                    report.chainKills, report.gems, report.laserWait);
    // Where the player ended: what a route's author needs when it went astray.
    if (const HumanPlayerController* pilot = player.Get())
    {
        const glm::vec3 at = pilot->GetTransform().Position();
        text += fmt::format("player_position: {:.2f}, {:.2f}, {:.2f}\n", at.x, at.y, at.z);
    }
    if (!report.failure.empty())
        text += fmt::format("failure: {}\n", report.failure);
    return text;
}

// Each result has a code of its own, so a calling script can tell them apart without reading the
// report. A run stopped before it had a result gives 5.
int Autopilot::ExitCode() const
{
    switch (report.result)
    {
    case EResult::Won:
        return 0;
    case EResult::Lost:
        return 1;
    case EResult::Timeout:
        return 3;
    case EResult::Failed:
        return 4;
    case EResult::Running:
        return 5;
    }
    return 5;
}

// Turns a ground direction into a drag in pixels; world z becomes screen y. Only the direction of
// the vector counts, its length does not: (3, 4) at magnitude 0.5 on a screen 1000 wide gives
// (300, 400) times cFullReach. Both axes scale by the width, so a drag reaches equally far in each
// direction.
glm::vec2 Autopilot::FingerOffset(glm::vec2 worldDirection, float magnitude, glm::ivec2 screen)
{
    const float length = glm::length(worldDirection);
    // Written as a negated comparison so that NaN is caught as well as a length too short to
    // divide by.
    if (!(length > 1e-4f) || !std::isfinite(length))
        return glm::vec2(0.0f);
    const float reach = std::clamp(magnitude, 0.0f, 1.0f) * cFullReach * static_cast<float>(screen.x);
    return worldDirection / length * reach;
}

void Autopilot::Finish(EResult result, std::string failure)
{
    // The first result wins: a later call changes neither the result nor its failure text.
    if (IsDone())
        return;
    report.result = result;
    report.failure = std::move(failure);
}

// The one place a step ends. Clearing both flags makes Steer restart the step clock and makes the
// next step look for its own target afresh.
void Autopilot::NextStep()
{
    ++stepIndex;
    report.stepsDone = stepIndex;
    stepStarted = false;
    targetSeen = false;
}

template <class T>
T* Autopilot::FindNamed(const std::string& name) const
{
    for (T* candidate : world.FindObjectsOfType<T>(true))
    {
        const Engine::Transform& at = candidate->GetTransform();
        // The name may sit on the component's own object or on its direct parent, so a route can
        // name an object whose controller is on a child. With duplicate names the first one found
        // is used.
        if (at.Owner().Name() == name || (at.Parent() != nullptr && at.Parent()->Owner().Name() == name))
            return candidate;
    }
    return nullptr;
}

bool Autopilot::AnyLaserOnPlayer() const
{
    for (ComputerPlayerController* opponent : world.FindObjectsOfType<ComputerPlayerController>())
    {
        if (opponent->IsDead())
            continue;
        const AttributeWeaponController* gun = opponent->Weapon();
        if (gun != nullptr && gun->LineType() == AttributeWeaponController::LineTypes::Active)
            return true;
    }
    return false;
}

// Gives x and z, the ground plane on which waypoints are compared, for use in failure messages.
std::string Autopilot::Where() const
{
    const HumanPlayerController* pilot = player.Get();
    if (pilot == nullptr)
        return "the player gone";
    const glm::vec3 at = pilot->GetTransform().Position();
    return fmt::format("player at {:.2f}, {:.2f}", at.x, at.z);
}

// Accepts an index past the end, which is where stepIndex stands once the route is done and the
// run is waiting for the level to end.
std::string Autopilot::StepName(std::size_t index) const
{
    const AutopilotRoute* authored = route.Get();
    if (authored == nullptr || index >= authored->steps.size())
        return fmt::format("step {} (after the last)", index);
    const AutopilotStep& step = authored->steps[index];
    // The enum value serves as an index, so the names in EnumTraits must keep the order of the
    // enumerators.
    const char* kind = Engine::EnumTraits<EAutopilotStep>::Names().names[static_cast<int>(step.kind)];
    return step.target.empty() ? fmt::format("step {} ({})", index, kind)
                               : fmt::format("step {} ({} \"{}\")", index, kind, step.target);
}

// Keeps the finger up while a laser is raised and returns true once it is not, so the next step
// starts in the same frame. An empty target watches for an active line from any living opponent; a
// named target watches whether that opponent is still hunting the player.
bool Autopilot::WaitOutLaser(Engine::InputState& input, const AutopilotStep& step, double inStep)
{
    bool raised = false;
    if (step.target.empty())
        raised = AnyLaserOnPlayer();
    else
    {
        const ComputerPlayerController* opponent = FindNamed<ComputerPlayerController>(step.target);
        // A name that was never found is a mistake in the route. Once seen, an opponent who
        // disappears simply counts as having no laser.
        if (opponent == nullptr && !targetSeen)
        {
            Finish(EResult::Failed,
                   fmt::format("{}: no opponent \"{}\" ({})", StepName(stepIndex), step.target, Where()));
            return false;
        }
        // Dead before the wait began, the route waits for a laser that no
        // longer exists: it has lost track of the fight. Dying during the
        // wait (a body falling on him) ends his laser, and the wait.
        if (opponent != nullptr && opponent->IsDead() && !targetSeen)
        {
            Finish(EResult::Failed, fmt::format("{}: the opponent \"{}\" is already dead, there is no laser "
                                                "to wait out ({})",
                                                StepName(stepIndex), step.target, Where()));
            return false;
        }
        targetSeen = true;
        // Raised: he is hunting the player (shooting or sweeping), his line
        // on; he lowers it once he gives up and goes back to his post.
        raised = opponent != nullptr && !opponent->IsDead() && opponent->IsLookingForPlayer();
    }
    if (!raised)
    {
        NextStep();
        return true;
    }
    Lift(input);
    // Added up over the run's laser waits, in frames where a laser was still up.
    report.laserWait += world.GetTime().DeltaTime();
    if (step.seconds > 0.0f && inStep >= step.seconds)
        Finish(EResult::Failed, fmt::format("{}: the laser {} still up after {} s ({})", StepName(stepIndex),
                                            step.target.empty() ? std::string("on the player was")
                                                                : fmt::format("of \"{}\" was", step.target),
                                            step.seconds, Where()));
    return false;
}

// Drags toward a target's present position, so a moving one is followed from frame to frame. It
// finishes the run as failed when the step's time is up; with seconds at 0 there is no limit of
// its own, just the route's timeout.
bool Autopilot::SteerToward(Engine::InputState& input, HumanPlayerController& pilot,
                            const glm::vec3& position, const AutopilotStep& step, double inStep)
{
    const glm::vec3 at = pilot.GetTransform().Position();
    Touch(input,
          FingerOffset(glm::vec2(position.x - at.x, position.z - at.z), step.magnitude, input.ScreenSize()));
    if (step.seconds > 0.0f && inStep > step.seconds)
    {
        Finish(EResult::Failed,
               fmt::format("step {} ({} \"{}\") not done within {} s", stepIndex,
                           Engine::EnumTraits<EAutopilotStep>::Names().names[static_cast<int>(step.kind)],
                           step.target, step.seconds));
        return false;
    }
    return true;
}

// Evaluates a state name from the route. An unknown name is false, so a misspelt one ends as an
// ExpectState failure. With the player gone nothing holds, not even "won" or "lost".
bool Autopilot::StateHolds(const std::string& state) const
{
    const HumanPlayerController* pilot = player.Get();
    if (pilot == nullptr)
        return false;
    if (state == "dead")
        return pilot->IsDead();
    if (state == "alive")
        return !pilot->IsDead();
    if (state == "ragdoll")
    {
        // Limbs simulated: the main body rides along kinematically and the
        // animator is off.
        const Engine::Rigidbody* body = pilot->Body();
        const Engine::Animator* animator = pilot->GetAnimator();
        return pilot->IsDead() && body != nullptr && body->IsKinematic() &&
               (animator == nullptr || !animator->IsEnabled());
    }
    if (state == "grounded")
        return !pilot->IsDead() && const_cast<HumanPlayerController*>(pilot)->IsGrounded();
    if (state == "won")
        return levelEnd == EResult::Won;
    if (state == "lost")
        return levelEnd == EResult::Lost;
    // A gesture that should put the player into a state (take cover, let go
    // of a wall) is proven by the state its machine reports.
    static constexpr std::pair<const char*, EPlayerStateKind> cStateKinds[] = {
        {"DefaultMove", EPlayerStateKind::DefaultMove},
        {"CoverMove", EPlayerStateKind::CoverMove},
        {"EdgeHang", EPlayerStateKind::EdgeHang},
        {"Balance", EPlayerStateKind::Balance},
        {"ClimbLadder", EPlayerStateKind::ClimbLadder},
        {"Vault", EPlayerStateKind::Vault},
        {"Slide", EPlayerStateKind::Slide},
        {"Swing", EPlayerStateKind::Swing},
        {"Zipline", EPlayerStateKind::Zipline},
    };
    // These states also require a living player, whatever kind the state machine still reports.
    for (const auto& [name, kind] : cStateKinds)
        if (state == name)
            return !pilot->IsDead() && pilot->CurrentStateKind() == kind;
    return false;
}

// The offset counts from the press point rather than from the last position, so repeating the same
// offset holds the drag steady. The frame of the press ignores it.
void Autopilot::Touch(Engine::InputState& input, glm::vec2 offset)
{
    const glm::ivec2 screen = input.ScreenSize();
    if (!fingerDown)
    {
        // Where a right thumb rests: mid-width, a quarter up the screen.
        downAt = {0.5f * static_cast<float>(screen.x), 0.25f * static_cast<float>(screen.y)};
        input.PointerDown(cFingerId, downAt);
        fingerDown = true;
        // The press itself: the drag follows from the next frame, as a
        // finger's does.
        return;
    }
    input.PointerMove(cFingerId, downAt + offset);
}

void Autopilot::Lift(Engine::InputState& input)
{
    if (!fingerDown)
        return;
    input.PointerUp(cFingerId, downAt);
    fingerDown = false;
}

// Runs one frame. The order of the checks matters: a win is taken before a loss or the timeout,
// and each ending lifts the finger so that no press outlasts the run.
void Autopilot::Feed(Engine::InputState& input)
{
    const double now = world.GetTime().GameTime();
    // A negative start marks a run that has not begun, so time counts from the first Feed and not
    // from when the scene was loaded.
    if (runStart < 0.0)
        runStart = now;
    if (IsDone())
    {
        Lift(input);
        return;
    }
    ++report.frames;
    report.gameTime = now - runStart;

    HumanPlayerController* pilot = player.Get();
    AutopilotRoute* authored = route.Get();
    if (pilot == nullptr || authored == nullptr)
    {
        Lift(input);
        Finish(EResult::Failed, "the player or the route was destroyed during the run");
        return;
    }
    // Counts the change from alive to dead, so a body lying dead for many frames is one death.
    if (pilot->IsDead() && !wasDead)
        ++report.deaths;
    wasDead = pilot->IsDead();

    if (levelEnd == EResult::Won)
    {
        Lift(input);
        Finish(EResult::Won);
        return;
    }
    // Null once the steps are used up; a loss then ends the run, as no step is left to expect it.
    const AutopilotStep* step = stepIndex < authored->steps.size() ? &authored->steps[stepIndex] : nullptr;
    // A loss ends the run unless the route is ready for it (it expects the
    // death, waits, or grants the revive).
    const bool expectsLoss =
        step != nullptr && (step->kind == EAutopilotStep::ExpectState || step->kind == EAutopilotStep::Wait ||
                            step->kind == EAutopilotStep::Release || step->kind == EAutopilotStep::Revive);
    if (levelEnd == EResult::Lost && !expectsLoss)
    {
        Lift(input);
        Finish(EResult::Lost);
        return;
    }
    // Covers the whole run, including the wait for the level to end after the last step.
    if (report.gameTime > authored->timeout)
    {
        Lift(input);
        Finish(EResult::Timeout, fmt::format("the route did not end within {} s (at {}, {})",
                                             authored->timeout, StepName(stepIndex), Where()));
        return;
    }
    // A reached waypoint hands the same frame to the step after it, so the
    // finger never pauses between points (bounded: a route of points all
    // reached at once still ends the frame).
    for (int guard = 0; guard < 64 && Steer(input, *pilot, *authored, now); ++guard)
    {
    }
}

// Works on the current step. True means it ended without using up the frame, so Feed calls again
// for the next step; false ends the frame, whether the step goes on, has just finished or has
// failed the run.
bool Autopilot::Steer(Engine::InputState& input, HumanPlayerController& pilot, AutopilotRoute& authored,
                      double now)
{
    if (IsDone())
        return false;
    if (stepIndex >= authored.steps.size())
    {
        // Route done: hands off, the level decides.
        Lift(input);
        return false;
    }
    const AutopilotStep& step = authored.steps[stepIndex];
    // A step's first frame has inStep at exactly 0, which Tap relies on to tell its press from its
    // release.
    if (!stepStarted)
    {
        stepStarted = true;
        stepStart = now;
    }
    const double inStep = now - stepStart;

    switch (step.kind)
    {
    case EAutopilotStep::Waypoint:
    {
        // Waypoints are authored in the level's frame: the session places
        // each next level beyond the last, away from the origin.
        const glm::vec3 target = authored.GetTransform().TransformPoint(step.position);
        const glm::vec3 at = pilot.GetTransform().Position();
        // Height is ignored, so a waypoint above or below the player is reached once the ground
        // distance is within the radius.
        const glm::vec2 toGo(target.x - at.x, target.z - at.z);
        if (glm::length(toGo) <= step.radius)
        {
            NextStep();
            return true;
        }
        Touch(input, FingerOffset(toGo, step.magnitude, input.ScreenSize()));
        if (step.seconds > 0.0f && inStep > step.seconds)
            Finish(EResult::Failed, fmt::format("waypoint {} ({}, {}) not reached within {} s", stepIndex,
                                                step.position.x, step.position.z, step.seconds));
        return false;
    }
    case EAutopilotStep::Hold:
        // The direction is used as it stands, without the route's transform that waypoints go
        // through. With seconds at 0 the step lasts a single frame.
        Touch(input, FingerOffset(step.direction, step.magnitude, input.ScreenSize()));
        if (inStep >= step.seconds)
            NextStep();
        return false;
    case EAutopilotStep::Release:
        Lift(input);
        if (inStep >= step.seconds)
            NextStep();
        return false;
    // The finger is left as the previous step had it, so a drag begun by Hold goes on; Release is
    // the step that lets go.
    case EAutopilotStep::Wait:
        if (inStep >= step.seconds)
            NextStep();
        return false;
    case EAutopilotStep::Tap:
        // Down on the step's first frame, up on the next, then the wait.
        if (inStep == 0.0)
            Touch(input, glm::vec2(0.0f));
        else
            Lift(input);
        // The first test keeps a tap of 0 seconds from ending on its press, before the finger has
        // been lifted.
        if (inStep > 0.0 && inStep >= step.seconds)
            NextStep();
        return false;
    case EAutopilotStep::ExpectState:
        if (StateHolds(step.state))
        {
            NextStep();
            return true;
        }
        // Unlike the steering steps, 0 seconds here is a real limit: the state is checked on the
        // first frame, and the run fails as soon as time has moved on.
        if (inStep > step.seconds)
            Finish(EResult::Failed, fmt::format("expected the state \"{}\" within {} s (step {})", step.state,
                                                step.seconds, stepIndex));
        return false;
    case EAutopilotStep::Revive:
        Lift(input);
        if (!pilot.IsDead())
        {
            Finish(EResult::Failed,
                   fmt::format("step {} grants a revive, but the player is alive", stepIndex));
            return false;
        }
        // The recorded loss must be cleared, or Feed would end the run at the next step that does
        // not expect one.
        levelEnd = EResult::Running;
        // A context that does not take the revive leaves the player dead:
        // counting it would blame whatever the route expects next.
        if (!bus.TryFire(ReviveSignal{}))
        {
            Finish(EResult::Failed, fmt::format("step {} grants a revive, but the level's context does not "
                                                "take one (ReviveSignal)",
                                                stepIndex));
            return false;
        }
        ++report.revives;
        NextStep();
        return false;
    case EAutopilotStep::Attack:
    {
        ComputerPlayerController* opponent = FindNamed<ComputerPlayerController>(step.target);
        // Death is the goal, so an opponent who is already dead passes the step at once. One
        // missing from the start fails the run, while one that vanishes after being seen counts as
        // done.
        if (opponent == nullptr || opponent->IsDead())
        {
            if (opponent == nullptr && !targetSeen)
            {
                Finish(EResult::Failed, fmt::format("step {}: no opponent \"{}\"", stepIndex, step.target));
                return false;
            }
            NextStep();
            return true;
        }
        targetSeen = true;
        SteerToward(input, pilot, opponent->GetTransform().Position(), step, inStep);
        return false;
    }
    case EAutopilotStep::PickUp:
    {
        Throwable::ThrowableController* throwable = FindNamed<Throwable::ThrowableController>(step.target);
        // The step is over as soon as the object can no longer be fetched: attached, thrown,
        // destroyed or gone after it was seen.
        if (throwable == nullptr || throwable->IsAttached() || throwable->IsThrown() ||
            throwable->IsDestructed())
        {
            if (throwable == nullptr && !targetSeen)
            {
                Finish(EResult::Failed, fmt::format("step {}: no throwable \"{}\"", stepIndex, step.target));
                return false;
            }
            NextStep();
            return true;
        }
        targetSeen = true;
        SteerToward(input, pilot, throwable->GetTransform().Position(), step, inStep);
        return false;
    }
    case EAutopilotStep::StepOn:
    {
        RemoteController* pad = FindNamed<RemoteController>(step.target);
        // A missing pad fails the run at any time, even if an earlier frame found it, because
        // standing on it is the only way to complete the step.
        if (pad == nullptr)
        {
            Finish(EResult::Failed, fmt::format("step {}: no detonator pad \"{}\"", stepIndex, step.target));
            return false;
        }
        if (pad->IsPlayerOnPad())
        {
            NextStep();
            return true;
        }
        SteerToward(input, pilot, pad->GetTransform().Position(), step, inStep);
        return false;
    }
    case EAutopilotStep::WaitOutLaser:
        return WaitOutLaser(input, step, inStep);
    }
    return false;
}

} // namespace DefaultNamespace
