#pragma once

#include "engine/animation/Animator.h"
#include "engine/rig/RigSkin.h"
#include "game/Levels/GemController.h"
#include "game/Opponents/ExtraType.h"
#include "game/Player/PlayerController.h"
#include "library/Miscellaneous/Feedback/IFeedbackObject.h"
#include "library/StateMachine/StateMachineController.h"

#include "engine/core/Event.h"
#include "engine/physics/IPhysicsListener.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Ref.h"

#include <glm/vec3.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace Engine
{
class Preferences;
class SignalBus;
class SplineFollower;
class SplinePath;
} // namespace Engine
namespace LibraryOrlix::LevelManagement::Controller
{
class AbstractLevelManagementController;
}
namespace LibraryOrlix::LevelManagement::Model
{
class AbstractLevel;
}
namespace LibraryOrlix::Miscellaneous::Controller
{
class IFeedbackController;
}

namespace DefaultNamespace
{

class AttributeWeaponController;
class AudioManager;
class GameDataManager;
class HumanPlayerController;

// An armed opponent. Besides the character base it owns what makes it an
// opponent: the sight test against the player (distance, angle, a clear
// line from the eye), the aim point its gun's laser ends at, how it is
// struck down (a blow, a bullet, a bomb, another opponent's falling body)
// and what its death gives — gems, a heavy pulse, ComputerDieSignal and
// the kill extra. Its states (ComputerIdleState and the others) decide the
// rest through the operations here.
//
// Delayed work (the avoided-bullet checks, the bomb mark, the late layer
// change of the body) runs as this component's named invocations, so none
// of it outlives the opponent.
class ComputerPlayerController final : public PlayerController,
                                       public Engine::IPhysicsListener,
                                       public LibraryOrlix::Miscellaneous::Feedback::IFeedbackObject
{
    VL_COMPONENT(ComputerPlayerController)

public:
    static constexpr const char* cBombKey = "Bomb";
    // The rig's nodes used when the template names no eye or gun hand.
    static constexpr const char* cEyeNode = "Eye";
    static constexpr const char* cWeaponHandNode = "WeaponHand";
    static constexpr const char* cCheckShootExtra = "CheckShootExtra";
    static constexpr const char* cSetPrefs = "SetPrefs";
    static constexpr const char* cDeadLayerPhase2 = "DeadLayerPhase2";
    static constexpr float cShootExtraDelay = 1.5f;
    static constexpr float cSetPrefsDelay = 0.1f;
    static constexpr float cDeadLayerPhase2Delay = 1.0f;
    // The vertical reach of a sight ray at the player's distance, either way.
    static constexpr float cSightRayMaxRise = 0.2f;
    // Extra gems appear here relative to the player, where the player sees them.
    static constexpr glm::vec3 cExtraGemOffset{-0.2f, 1.5f, 0.0f};
    static constexpr int cExtraGems = 2;
    // The career counter of avoided volleys.
    static constexpr int cAvoidBulletCareerId = 3;

    using Hit = Engine::PhysicsSystem::Hit;

    // Every opponent's announcements, one per death (normal included) and
    // one per avoided volley. Subscribers keep a ScopedConnection, so a
    // destroyed screen is never called. ExtraAnnouncer::ExtraAnnounced
    // follows each with where it happened, its gems and its streak count.
    static Engine::Event<ExtraType> ComputerPlayerExtra;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    // Where the sight ray last struck the player; the aim tilts down to it.
    const std::optional<glm::vec3>& OverrideAimPoint() const { return overrideAimPoint; }
    void SetOverrideAimPoint(std::optional<glm::vec3> point) { overrideAimPoint = point; }
    // How many gems this death drops (and a kill worth two points above 1).
    int DeathInChain() const { return deathInChain; }
    void SetDeathInChain(int value) { deathInChain = value; }
    // The aiming states' switch that lets the aim tilt down to the player:
    // SetLaserPrecise() reads it, SetLaserPrecise(v) writes it.
    bool SetLaserPrecise() const { return setLaserPrecise; }
    void SetLaserPrecise(bool value) { setLaserPrecise = value; }
    bool Shoot() const { return shoot; }
    // True schedules one more avoided-bullet check.
    void SetShoot(bool value);

    Engine::GameObject* DropPoint() const { return dropPoint.Get(); }
    Engine::GameObject* EyePosition() const { return eyePosition.Get(); }
    Engine::GameObject* CurrencySpawnPosition() const { return currencySpawnPosition.Get(); }
    bool CrouchWhenPlayerOutOfReach() const { return crouchWhenPlayerOutOfReach; }
    Engine::SplinePath* SplinePath() const;
    const glm::vec3& AimRayPoint() const { return aimRayPoint; }
    bool BeQuiet() const { return beQuiet; }
    bool MultiDie() const { return multiDie; }
    bool DieByBomb() const { return dieByBomb; }
    bool GetShootExtra() const { return getShootExtra; }

    // Along the facing, tilted down (never up) towards OverrideAimPoint
    // while SetLaserPrecise is on.
    glm::vec3 AimDirection() const;
    bool IsLookingForPlayer() const;

    HumanPlayerController* GetHumanPlayer() const;
    DefaultNamespace::AttributeWeaponController* Weapon() const;
    LibraryOrlix::StateMachine::StateMachineController* StateMachine() const
    {
        return stateMachineController.Get();
    }
    const std::shared_ptr<Engine::PhysicsSystem>& GetPhysics() const { return physics; }

    void SetControl(bool hasControl);
    void TryStartIdleState();

    // The player is seen: within the sight distance and the first thing the
    // (almost level) ray from the eye to the player's aim target strikes.
    // `angle` receives the horizontal angle off the facing, even when the
    // player is not seen.
    bool IsHumanPlayerInSight(Hit& hit, float* angle) const;
    // Seen and within `maxAngle`; the first such sight ends the quiet.
    bool IsHumanPlayerInSight(Hit& hit, float maxAngle);
    bool IsPointInViewArea(const glm::vec3& position) const;
    void UpdateAimPointAndLaser();

    void OnHit(const glm::vec3& worldHitPoint, const glm::vec3& direction, float powerMultiplier) override;
    void OnHitByBmob(const glm::vec3& worldHitPoint, const glm::vec3& direction,
                     float powerMultiplier) override;
    void OnHitByComputerPlayer(const glm::vec3& worldHitPoint, ComputerPlayerController& hitByPlayer);
    void IgnoreCollisions(Engine::Collider& collider, bool enabled);
    void Die() override;

    void CheckExtraType();
    void CheckShootExtra();
    void SetPrefs();
    void playerRevive();

    void OnCollisionEnter(const Engine::Collision& collision) override;

    Engine::Ref<Engine::GameObject> dropPoint;
    Engine::Ref<Engine::GameObject> eyePosition;
    Engine::Ref<Engine::GameObject> currencySpawnPosition;
    bool crouchWhenPlayerOutOfReach = false;
    Engine::Ref<Engine::SplinePath> splinePath;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void StartDieState();
    void SpawnEffect(const Engine::Ref<Engine::GameObject>& effect, const glm::vec3& position,
                     const glm::vec3& facing);
    void SpawnMeleeImpact(const glm::vec3& position, const glm::vec3& facing);
    void PlayHitSound();
    void DropGems(const glm::vec3& position, int amount);
    glm::vec3 ExtraGemPosition() const;
    // Where the body is now: its first limb, else above the root.
    glm::vec3 BodyPosition() const;
    int LevelProgression() const;
    Engine::Transform* RuntimeRoot() const;

    std::optional<glm::vec3> overrideAimPoint;
    int deathInChain = 1;
    glm::vec3 aimRayPoint{0.0f};
    bool setLaserPrecise = false;
    bool beQuiet = true;
    bool shoot = false;
    bool multiDie = false;
    bool getShootExtra = false;
    bool dieByBomb = false;

    Engine::Ref<LibraryOrlix::StateMachine::StateMachineController> stateMachineController;
    Engine::Ref<HumanPlayerController> humanPlayerController;
    std::shared_ptr<Engine::SignalBus> signalBus;
    Engine::Ref<LibraryOrlix::Miscellaneous::Controller::IFeedbackController> feedbackController;
    std::shared_ptr<Game::Scripts::GemController::Factory> gemControllerFactory;
    Engine::Ref<Engine::SplineFollower> splineController;
    Engine::Ref<LibraryOrlix::LevelManagement::Controller::AbstractLevelManagementController>
        levelManagementController;
    Engine::Ref<LibraryOrlix::LevelManagement::Model::AbstractLevel> levelController;
    Engine::Ref<AudioManager> audioManager;
    Engine::Ref<GameDataManager> gameDataManager;
    std::shared_ptr<Engine::Preferences> preferences;
    std::shared_ptr<Engine::PhysicsSystem> physics;
    Engine::ScopedConnection reviveConnection;
    Engine::ScopedConnection hitShieldConnection;
};

} // namespace DefaultNamespace
