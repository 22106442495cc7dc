// Figures of a fight: the player among 30 armed opponents from the shipped
// templates — a third aiming at him with their lasers on and firing, a
// third standing guard facing away, a third patrolling — with their bullets
// in flight, on the project's layers and tuning. The level stays inactive,
// so the bullets that reach the player leave him standing and the fight
// goes on for as long as it is measured. Everything of a frame but drawing:
// game code, state machines, sight and aim queries, bullets' sweeps,
// animation and physics.

#include "bench/BenchRegistry.h"
#include "bench/TimedStages.h"
#include "game/Levels/PlaceholderLevel.h"
#include "game/Opponents/ComputerPlayerController.h"
#include "game/Opponents/States/ComputerShootPlayerState.h"
#include "game/Opponents/Weapons/AttributeWeaponController.h"
#include "game/Opponents/Weapons/BulletController.h"
#include "game/Opponents/Weapons/BulletControllerFactory.h"
#include "game/Player/HumanPlayerController.h"
#include "game/Session/Settings.h"
#include "game/Session/Signals/ComputerDieSignal.h"
#include "game/Session/Signals/ReviveSignal.h"
#include "library/FloatingJoystick/Controller/FloatingJoystickController.h"
#include "library/FloatingJoystick/Controller/FloatingJoystickSettings.h"
#include "library/Miscellaneous/Controller/InputController.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/app/Runtime.h"
#include "engine/container/Container.h"
#include "engine/container/SignalBus.h"
#include "engine/content/Resources.h"
#include "engine/log/Log.h"
#include "engine/math/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/ProjectCollisionMatrix.h"
#include "engine/platform/InputState.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;
using DefaultNamespace::ComputerPlayerController;

// The opponents split by index modulo 3 into ten of each kind. At 1/60 s a frame, 180 frames of
// warm-up are 3 seconds of game time and 600 measured frames are 10.
constexpr int cOpponents = 30;
constexpr int cWarmUpFrames = 180;
constexpr int cMeasuredFrames = 600;
constexpr float cFrame = 1.0f / 60.0f;

double MsBetween(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

} // namespace

VL_BENCH(combat, "the player among 30 opponents (aiming with lasers, guarding, patrolling) and their bullets "
                 "(combat_frame_ms: a frame without drawing; bullets_in_flight; opponents_aiming)")
{
    Engine::Log::SetEnabled(false);
    std::string error;
    // The layer table has to be loaded first: the collision matrix and the ground's layer are both
    // taken from it. The path is relative, so the working directory matters.
    if (!Engine::LayerTable::Project().LoadFromFile("assets/Project/Layers.json", error))
    {
        std::fprintf(stderr, "combat bench: %s (run from the repository root)\n", error.c_str());
        return 1;
    }
    Engine::Runtime runtime;
    Engine::World& world = runtime.GetWorld();
    Engine::PhysicsWorldSettings physicsSettings;
    physicsSettings.collisionMatrix = Engine::ProjectCollisionMatrix(Engine::LayerTable::Project());
    auto physics = std::make_shared<Engine::PhysicsSystem>(world, physicsSettings);
    Engine::AnimationSystem animation(world);
    auto tweens = std::make_shared<Engine::TweenManager>();
    auto resources = std::make_shared<Engine::Resources>(world, "assets");
    runtime.GetTime().SetFixedFrameDelta(cFrame);
    // Bullet's step of this scene (30 characters, their ragdolls, the props)
    // is timed alone, to set beside the raw-Bullet twin of the physics bench.
    Bench::TimedPhysics timedPhysics(*physics);
    // Only the runtime gets the timing wrapper. The context below binds the real physics system,
    // so queries made by game code go straight to it and stay out of the wrapper's step samples.
    // The wrapper refers to `physics`, which must outlive it.
    runtime.SetPhysics(&timedPhysics);
    runtime.SetTweens(tweens.get());
    runtime.SetAnimation(&animation);

    Engine::Container context{world, "Level"};
    Engine::LoadErrors errors;
    std::unique_ptr<Engine::Installer> tuning = resources->InstallerAsset("Settings/Settings", errors);
    // The message uses the first load error if there is one and falls back to a fixed text,
    // because `errors` may be empty and front() needs an element.
    if (!tuning)
    {
        std::fprintf(stderr, "combat bench: %s\n",
                     errors.empty() ? "no tuning" : errors.front().Text().c_str());
        return 1;
    }
    // The tuning's bindings go in before any component is created through the context, so that
    // those components can be given them.
    tuning->InstallBindings(context);
    // The input state gets a screen size and density but no touches from this bench, so nothing
    // here steers the player.
    auto device = std::make_shared<Engine::InputState>();
    device->SetScreen({540, 960}, 160.0f);
    context.BindInstance(device);
    context.BindInstance(tweens);
    context.BindInstance(physics);
    context.BindInstance(resources);
    context.BindInstance(
        std::make_shared<LibraryOrlix::FloatingJoystick::Controller::FloatingJoystickSettings>());
    auto* input =
        context.NewComponentOnNewObject<LibraryOrlix::Miscellaneous::Controller::InputController>("Input");
    // The component is created first and then bound as an instance, so later requests get this
    // very object and not a second one. The joystick and the level follow the same pattern.
    context.Bind<LibraryOrlix::Miscellaneous::Controller::InputController>().FromInstance(*input);
    auto* stick =
        context
            .NewComponentOnNewObject<LibraryOrlix::FloatingJoystick::Controller::FloatingJoystickController>(
                "Stick");
    context.Bind<LibraryOrlix::FloatingJoystick::IJoystickController>().FromInstance(*stick);
    auto* level = context.NewComponentOnNewObject<DefaultNamespace::PlaceholderLevel>("Level");
    // The placeholder is bound under the abstract level type, which is what code asking for a
    // level looks up. Nothing here starts it.
    context.Bind<LibraryOrlix::LevelManagement::Model::AbstractLevel>().FromInstance(*level);
    context.Bind<DefaultNamespace::BulletController::Factory>()
        .FromNew<DefaultNamespace::BulletController::Factory>()
        .AsSingle();
    // The bus has to be installed before signals can be declared on it. This bench subscribes to
    // neither signal, so both are declared with optional subscribers.
    context.InstallSignalBus();
    context.Bus()->DeclareSignal<DefaultNamespace::ComputerDieSignal>().OptionalSubscriber();
    context.Bus()->DeclareSignal<DefaultNamespace::ReviveSignal>().OptionalSubscriber();

    Engine::GameObject& ground = world.CreateObject("Ground");
    ground.SetLayer(Engine::LayerTable::Project().NameToLayer("Ground"));
    // The box is 1 high and centred at -0.5, which puts its top at y = 0, where the opponents are
    // placed. Its 80 by 80 area reaches 40 from the centre, well beyond the outer ring at 9.1.
    ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<Engine::BoxCollider>()->SetSize({80.0f, 1.0f, 80.0f});

    Engine::Ref<Engine::GameObject> playerTemplate = resources->Template("Templates/Player", errors);
    Engine::Ref<Engine::GameObject> guardTemplate = resources->Template("Templates/Opponents/Guard", errors);
    Engine::Ref<Engine::GameObject> patrolTemplate =
        resources->Template("Templates/Opponents/Patroller", errors);
    if (!playerTemplate.IsValid() || !guardTemplate.IsValid() || !patrolTemplate.IsValid())
    {
        std::fprintf(stderr, "combat bench: %s\n",
                     errors.empty() ? "templates" : errors.front().Text().c_str());
        return 1;
    }
    // The player is created and run for a frame, then bound, all before the first opponent:
    // opponents made through the context can only be given a player that is already bound.
    Engine::GameObject* playerObject = context.Instantiate(*playerTemplate);
    runtime.RunFrame(0.0f);
    auto* player = playerObject->GetComponent<DefaultNamespace::HumanPlayerController>();
    context.Bind<DefaultNamespace::HumanPlayerController>().FromInstance(*player);

    // A ring round the player: aiming at him (in sight), guarding with their
    // backs to him, patrolling a path out on the ring.
    std::vector<ComputerPlayerController*> opponents;
    // The opponents stand 12 degrees apart around the origin. Index 0 is at (0, 0, 6.5) and turned
    // by 180 degrees, looking back at the centre; index 1 is at 12 degrees and turned by 12,
    // looking outwards; index 2 is a patroller at 24 degrees, turned by 204.
    for (int i = 0; i < cOpponents; ++i)
    {
        const float angle = 360.0f * static_cast<float>(i) / cOpponents;
        const glm::vec3 at = Engine::Math::AngleAxis(angle, Engine::Math::cUp) * glm::vec3(0, 0, 6.5f);
        const int kind = i % 3;
        // A turn equal to the angle on the ring points away from the centre; adding 180 degrees
        // points towards it.
        const float facing = kind == 1 ? angle : angle + 180.0f;
        Engine::GameObject* copy = context.Instantiate(kind == 2 ? *patrolTemplate : *guardTemplate);
        // Patrollers stand at 1.4 times the radius, 9.1 instead of 6.5, which keeps them outside
        // the ring of the other two kinds.
        copy->GetTransform().SetPositionAndRotation(kind == 2 ? at * 1.4f : at,
                                                    Engine::Math::AngleAxis(facing, Engine::Math::cUp));
        // The search can give null, which is stored all the same; the loops below therefore test
        // each entry before using it.
        opponents.push_back(copy->GetComponentInChildren<ComputerPlayerController>(true));
    }
    // One frame runs between creating the opponents and giving them control, so they have been
    // through an update before they start to act.
    runtime.RunFrame(0.0f);
    for (ComputerPlayerController* opponent : opponents)
        if (opponent != nullptr)
            opponent->SetControl(true);

    // These frames are not recorded. They let the opponents take up their states and the first
    // shots be fired before measuring begins.
    for (int i = 0; i < cWarmUpFrames; ++i)
        runtime.RunFrame(0.0f);
    std::vector<double> frames;
    frames.reserve(cMeasuredFrames);
    double bulletFrames = 0.0;
    double aimingFrames = 0.0;
    // The wrapper has been collecting since the first frame; clearing leaves only the steps that
    // belong to the measured frames.
    timedPhysics.stepSamples.clear();
    for (int i = 0; i < cMeasuredFrames; ++i)
    {
        const Clock::time_point start = Clock::now();
        runtime.RunFrame(0.0f);
        // The end time is read before the counting loop below, so the bookkeeping does not add to
        // the frame's figure.
        frames.push_back(MsBetween(start, Clock::now()));
        for (ComputerPlayerController* opponent : opponents)
        {
            if (opponent == nullptr || opponent->Weapon() == nullptr)
                continue;
            // An opponent adds at most 1 per frame, for its weapon's last bullet, however many
            // shots it has fired, so the average cannot go above 30.
            bulletFrames += opponent->Weapon()->LastBullet() != nullptr ? 1.0 : 0.0;
            // Aiming means being in the shoot state during this frame; an opponent without a state
            // machine counts as 0.
            aimingFrames +=
                opponent->StateMachine() &&
                        opponent->StateMachine()->IsIn<DefaultNamespace::ComputerShootPlayerState>()
                    ? 1.0
                    : 0.0;
        }
    }
    out.Add("combat_frame_ms", Bench::Median(frames));
    out.Add("combat_frame_p95_ms", Bench::Percentile(frames, 0.95));
    // The physics figures are left out when no step was recorded, since there would be nothing to
    // take a median of.
    if (!timedPhysics.stepSamples.empty())
    {
        out.Add("physics_step_ms", Bench::Median(timedPhysics.stepSamples));
        out.Add("physics_step_p95_ms", Bench::Percentile(timedPhysics.stepSamples, 0.95));
    }
    // The sums over all measured frames become averages per frame: 6000 counted bullets over 600
    // frames give 10 in flight.
    out.Add("bullets_in_flight", bulletFrames / cMeasuredFrames);
    out.Add("opponents_aiming", aimingFrames / cMeasuredFrames);
    return 0;
}
