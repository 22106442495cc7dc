#pragma once

#include "engine/animation/Animator.h"
#include "engine/rig/RigSkin.h"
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

class GameDataManager;
class PlayerAnimatorRelay;
class PlayerTrack;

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

    // The animator parameters this character's code sets: a controller that
    // lacks one is reported when the player starts.
    static const std::vector<std::pair<const char*, int>>& RequiredAnimatorParameters();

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
};

} // namespace DefaultNamespace
