#pragma once

#include "engine/animation/Animator.h"
#include "engine/rig/RigSkin.h"
#include "game/Obstacles/CoverController.h"
#include "game/Player/EPlayerStateKind.h"
#include "game/Player/IPlayerCheer.h"
#include "game/Player/PlayerController.h"
#include "game/Player/PlayerStateRequests.h"
#include "library/Miscellaneous/Controller/OverlapSphereController.h"
#include "library/Miscellaneous/Feedback/IFeedbackObject.h"
#include "library/StateMachine/StateMachineController.h"

#include "engine/core/Event.h"
#include "engine/core/RuntimeOnly.h"
#include "engine/haptics/EHapticKind.h"
#include "engine/physics/PhysicsSystem.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace Engine
{
class CharacterVisual;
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

class BalanceController;
class GameDataManager;
class EdgeHangController;
class LadderView;
class PlayerAnimatorRelay;
class SlideController;
class SwingController;
class VaultController;
class ZiplineController;
class PlayerTrack;
namespace Game::Scripts
{
class UpgradeController;
}
namespace Throwable
{
class ThrowableController;
}
class ComputerPlayerController;

// The player's character, and the one place that decides which state its
// machine enters: obstacles, pick-ups and the level ask through the Try…
// requests and are refused by the rules of IsRequestRefused. It also owns
// the ground test, the automatic hop off edges, death and revive, the skin
// and the few animations the level's end sequences play.
class HumanPlayerController final : public PlayerController,
                                    public IPlayerCheer,
                                    public LibraryOrlix::Miscellaneous::Feedback::IFeedbackObject
{
    VL_COMPONENT(HumanPlayerController)

public:
    static constexpr Engine::ETick cTicks =
        Engine::ETick::Update | Engine::ETick::FixedUpdate | Engine::ETick::LateUpdate;
    // Radius of the ground probe, and how close to the soles a contact must
    // be to count as standing.
    static constexpr float cGroundProbeRadius = 0.1f;
    static constexpr float cGroundedDistance = 0.2f;

    using Hits = std::vector<Engine::PhysicsSystem::Hit>;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    // Raised when the shield takes a shot instead of the player.
    Engine::Event<> hitShield;

    Engine::Ref<Engine::GameObject> groundedPosition;
    Engine::Ref<Engine::GameObject> aimTarget;
    // The reach probes of the automatic attacks, nearest first.
    std::vector<Engine::Ref<LibraryOrlix::Miscellaneous::Controller::OverlapSphereController>>
        meleeOverlapSphereControllers;
    Engine::Ref<LibraryOrlix::Miscellaneous::Controller::OverlapSphereController> dropOverlapSphereController;
    bool GetShoes = false;
    float power = 1.0f;
    // The shield bubble's template.
    Engine::Ref<Engine::GameObject> shieldRes;

    Engine::GameObject* AimTarget() const { return aimTarget.Get(); }
    int MeleeAnimationIndex() const { return meleeAnimationIndex; }
    void SetMeleeAnimationIndex(int value) { meleeAnimationIndex = value; }
    float RunningTotalTime() const { return runningTotalTime; }
    void SetRunningTotalTime(float value) { runningTotalTime = value; }
    bool HasShield() const { return hasShield; }
    // Shows the shield bubble (made from shieldRes on first need) around the
    // player, or hides it.
    void SetHasShield(bool value);
    Engine::GameObject* ShieldItem() const { return shieldItem->Get(); }
    LibraryOrlix::StateMachine::StateMachineController* StateMachine() const
    {
        return stateMachineController.Get();
    }

    // The kind of the active state (None before the first start or after
    // control was withdrawn).
    EPlayerStateKind CurrentStateKind() const;

    // Starts running, or refuses when dead.
    bool TryStartMoveState();
    // Starts `TState` unless `request` is refused in the current state.
    template <class TState>
    bool TryStartRequested(EPlayerRequest request, const std::function<void(TState&)>& prepare = {})
    {
        if (!stateMachineController.IsValid() || IsRequestRefused(request, CurrentStateKind(), IsDead()))
            return false;
        stateMachineController->StartState<TState>(prepare);
        return true;
    }

    // True: start running. False: no state, the body stopped, the locomotion
    // at rest.
    void SetControl(bool hasControl);

    // Whether a ground contact lies within reach of the soles; the answer
    // (and the probe's hits) hold for the rest of the frame.
    bool IsGrounded(Hits& hits);
    bool IsGrounded();

    void OnHit(const glm::vec3& worldHitPoint, const glm::vec3& direction, float powerMultiplier) override;
    void Die() override;
    void Revive(const glm::vec3& position);
    // The last place the player stood on the ground (its start place before
    // that): where a revive goes when no safer place is known.
    const glm::vec3& LastGroundedPosition() const { return lastGroundedPosition; }
    // Where a granted revive puts the player: the safest recorded place when
    // the level keeps a track, the last grounded place otherwise — never
    // nowhere, so a watched revive video always brings the player back.
    glm::vec3 GetAndPopRevivePosition();

    void PlayAlternatingQuickPunchAnimation();
    void PlayPunchAnimation();
    void PlayCheerAnimation() override;
    void PlayCheerAfterChestAnimation();

    // Shows the skin of the selected character; a selection that names no
    // skin (an old or damaged career file) shows the first, so the player
    // is never invisible.
    void ChangeSkin();
    void ChangeSkin(int selectedCharacter);

    void CreateAttributeWeapon() override {}

    // Obstacles: a ladder climbed from its trigger, and the four passes
    // (one generic request, refused while another pass runs).
    bool TryClimbLadder(LadderView& ladder);
    // Hangs from a ledge (forgetting any wall), unless already hanging.
    bool TryStartEdgeHangState(EdgeHangController& edge);
    bool TryStartVaultState(VaultController& vault);
    bool TryStartSlideState(SlideController& slide);
    bool TryStartSwingState(SwingController& swing);
    bool TryStartZiplineState(ZiplineController& zipline);
    template <class TState, class TController>
    bool TryStartAbstractPassState(TController& controller)
    {
        if (!stateMachineController.IsValid() ||
            IsRequestRefused(EPlayerRequest::Pass, CurrentStateKind(), IsDead()))
            return false;
        // A pass takes the player away from the wall it was behind.
        coverController = {};
        return TryStartRequested<TState>(EPlayerRequest::Pass, [&controller](TState& state)
                                         { state.SetAnimatedPassController(controller); });
    }

    // The animator parameters this character's code sets: a controller that
    // lacks one is reported when the player starts.
    static const std::vector<std::pair<const char*, int>>& RequiredAnimatorParameters();

    // Attacks, throws and aim assist. There is no attack button: the move
    // states and the zipline run the search every frame, and an opponent
    // inside a reach probe is attacked at once — the drop probe (below and
    // ahead, for landing on someone) first, then the melee probes in order.
    bool CanAttackPlayer(const PlayerController* character) const;
    void TryStartMeleeStateIfNeccessary();
    // On a zipline a kick in passing (no change of state), on the ground a
    // punch or a run-up kick, in the air the air attack; refused when dead
    // or hanging from a ledge.
    bool TryStartMeleeState(ComputerPlayerController& opponent);
    bool TryStartThrowState(Throwable::ThrowableController& throwable);
    // The level's opponents in the level's order, dead ones included.
    std::vector<ComputerPlayerController*> ComputerPlayerControllers() const;
    // The first opponent of the level (in its order, not the nearest) within
    // aimAssistMaxDistance and aimAssistMaxAngle of the flattened
    // `lookDirection`, with the flat offset to it (not normalised); the
    // flattened `lookDirection` and null when none qualifies.
    std::pair<glm::vec3, ComputerPlayerController*> GetAimAssistDirectionInternal(
        const glm::vec3& lookDirection, const std::function<bool(const ComputerPlayerController&)>& predicate) const;
    std::pair<glm::vec3, ComputerPlayerController*> GetAimAssist() const;
    // Toward another opponent standing in the cone around the line to
    // `target`, else flat toward `target`: the direction of an attack.
    glm::vec3 GetAimAssistDirection(const ComputerPlayerController& target) const;
    // The punch power of the bought upgrades (1 without an upgrade service).
    float CurrentPowerMultiplier() const;
    // Cover and beams. The wall the player is attached to (or returns to
    // after an attack started from it); null when none.
    DefaultNamespace::CoverController* CoverController() const { return coverController.Get(); }
    // Remembers the wall and takes cover behind it.
    bool TryStartCover(DefaultNamespace::CoverController& cover);
    // Forgets `cover` (and only it: leaving a wall the player has already
    // switched from does nothing) and returns to running.
    bool TryStopCover(DefaultNamespace::CoverController& cover);
    bool TryStartBalanceState(BalanceController& beam);
    // Only while balancing on `beam`.
    bool TryStopBalanceState(BalanceController& beam);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    void JumpLogic();
    void StartJump();
    void EndJump();
    void RequestFeedback(Engine::EHapticKind kind, int id);
    void ReportMissingAnimatorParameters() const;

    int meleeAnimationIndex = 0;
    float runningTotalTime = 0.0f;
    bool isLeftPunch = false;
    bool wasGrounded = false;
    bool hasShield = false;
    std::optional<std::pair<bool, Hits>> cachedIsGrounded;
    glm::vec3 lastGroundedPosition{0.0f};
    int groundMask = 0;

    Engine::Ref<LibraryOrlix::StateMachine::StateMachineController> stateMachineController;
    Engine::Ref<LibraryOrlix::Miscellaneous::Controller::IFeedbackController> feedbackController;
    Engine::Ref<LibraryOrlix::LevelManagement::Model::AbstractLevel> levelController;
    Engine::Ref<PlayerAnimatorRelay> playerAnimatorRelay;
    Engine::Ref<Engine::Rigidbody> deadPlayerCollider;
    Engine::Ref<GameDataManager> gameDataManager;
    std::shared_ptr<Engine::PhysicsSystem> physics;
    std::shared_ptr<PlayerTrack> playerTrack;
    Engine::ScopedConnection stepConnection;
    // One bubble for the player's whole life, re-made if something
    // destroyed it (a level torn down under it).
    Engine::RuntimeOnly<Engine::Ref<Engine::GameObject>> shieldItem;
    Engine::Ref<Game::Scripts::UpgradeController> upgradeController;
    Engine::Ref<DefaultNamespace::CoverController> coverController;
};

} // namespace DefaultNamespace
