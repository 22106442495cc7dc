/*
 * Holds the tuning values as plain public members, grouped by the part of the game they concern,
 * with an initialiser wherever a plain number, vector or colour needs one. A new record therefore
 * has defined values before anything is loaded into it. Reflect then offers members by name to a
 * visitor, which can work on them in place. No member guards its range or depends on another being
 * set first, so code that divides by a value or indexes a list has to allow for zero and for
 * empty.
 */
#pragma once

#include "engine/container/TypeName.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "game/Session/FeverSettings.h"
#include "game/World/WorldMaterialModel.h"
#include "game/World/WorldStylingModel.h"
#include "library/Miscellaneous/Model/ScaledAnimationCurve.h"

#include <glm/glm.hpp>

#include <vector>

namespace DefaultNamespace
{

// The single tuning record of the game, injected wherever gameplay needs a
// constant. The defaults are those of a freshly created asset; the shipped
// asset (assets/Settings/Settings.json) sets the rest. Distances in metres,
// times in seconds, angles in degrees, colours RGBA 0..1.
struct Settings
{
    VL_TYPE_NAME(Settings);
    using Curve = LibraryOrlix::Miscellaneous::Model::ScaledAnimationCurve;
    using Template = Engine::Ref<Engine::GameObject>;

    // Character and movement.
    float coverColliderHeightMultiplier = 0.7f;
    float crouchColliderHeightMultiplier = 0.6f;
    float playerSpeed = 1.0f;
    float playerJumpForce = 1.0f;
    float playerJumpRaycastDistance = 1.0f;
    float playerDieRecolorDuration = 0.2f;
    // Has no initialiser here, so a new record starts with whatever curve the type's own default
    // gives.
    Curve runExtraSpeedCurve;
    Assets::Game::Scripts::Player::FeverSettings feverSettings;
    float playerTrackInterval = 0.0f;
    float playerTrackMinDistanceToEnemy = 0.0f;
    float kickForwardMoveVelocity = 0.0f;
    float aimAssistMaxDistance = 0.0f;
    float aimAssistMaxAngle = 0.0f;
    float playerRunForKickTime = 1.0f;
    float ladderClimbSpeed = 0.0f;
    float ladderEnterDelay = 0.0f;
    float breakFromCoverDuration = 0.0f;
    float breakFromCoverMinJoystick = 0.9f;
    float breakFromCoverSideDuration = 0.0f;
    float coverPushForce = 0.0f;
    float coverPushDeadZone = 0.2f;
    // A single number in the braces fills all three components, so this is (0, 0, 0).
    glm::vec3 coverBreakOutPositionOffset{0.0f};
    float coverMaxAngleUntilForcedTransformJoystick = 50.0f;
    float edgeHangExtraDrag = 0.1f;
    float edgeHangClimbDelay = 0.3f;
    glm::vec3 vaultEndVelocity{0.0f};
    glm::vec3 ziplineEndVelocity{0.0f};
    glm::vec3 throwVelocity{0.0f};

    // Combat and opponents.
    float bulletImpactForceBody = 0.0f;
    float bulletImpactForceLimb = 0.0f;
    // One number fills all four components, alpha included: 1 gives opaque white.
    glm::vec4 lineSearchingColor{1.0f};
    glm::vec4 lineActiveColor{1.0f};
    glm::vec4 lineInactiveColor{1.0f};
    float throwWeaponOnDeathForce = 500.0f;
    float bulletSpeed = 10.0f;
    // At the defaults, a bullet moving at a steady 10 metres per second takes 5 seconds to cover
    // these 50 metres.
    float bulletMaxDistanceBeforeDestruct = 50.0f;
    Engine::LayerMask ShootLayerMask;
    Engine::LayerMask shootOnlyHumanMask;
    glm::vec4 gunRecolorStart{1.0f};
    glm::vec4 gunRecolorEnd{1.0f};
    float kickImpactBody = 0.0f;
    float kickImpactLimb = 0.0f;
    float computerAimFollowRotationLerp = 10.0f;
    float computerStandAimRotationLerp = 5.0f;
    float computerSightDistance = 100.0f;
    float computerConeAngle = 45.0f;
    float computerLookAroundSpeed = 1.0f;
    float computerStartShootDelay = 1.0f;
    float computerStartShootSlowDelay = 1.0f;
    float computerLosePlayerDelay = 1.0f;
    glm::vec4 enemyDeadColor{1.0f};
    float patrolWalkSpeed = 0.8f;

    // Camera.
    glm::vec3 cameraOffset{0.0f};
    glm::vec3 cameraAngle{0.0f};
    float cameraSmoothTime = 0.0f;
    float cameraSmoothTimeForward = 0.0f;
    glm::vec3 mainMenuCameraOffset{0.0f};
    glm::vec3 mainMenuCameraAngle{0.0f};

    // Levels, worlds, finish and rewards.
    glm::vec3 levelOffset{0.0f};
    // Braces make this a list with one entry of value 10, where parentheses would make ten entries
    // of zero.
    std::vector<int> levelsPerWorld{10};
    float worldTransitionDuration = 0.5f;
    glm::vec3 currencySpawnVelocity{0.0f};
    float currencyMagnetDistance = 0.0f;
    float currencyMagnetForce = 0.0f;
    float finishGemForce = 0.0f;
    glm::vec3 finishCameraOffset{0.0f};
    int finishDefaultGemReward = 10;
    float upgradeInitialCost = 100.0f;
    float upgradeBase = 1.5f;
    Curve punchLevelForceCurve;
    int bonusEnabledFromLevel = 4;

    // Screens and presentation.
    float reviveRvDuration = 6.0f;
    // Counted from the same moment as the duration above, the default runs out halfway, after 3 of
    // 6 seconds.
    float reviveShowNoThanksDelay = 3.0f;
    float joystickFadeOnTouch = 0.5f;
    float joystickFadeTime = 0.1f;
    float joystickOldFadeTime = 0.3f;
    float footstepAppearDuration = 0.2f;
    float footstepStayDuration = 0.3f;
    float footstepDisappearDuration = 0.6f;
    // If the phases above run back to back, a footstep lasts 0.2 + 0.3 + 0.6 = 1.1 seconds. With a
    // new one every 0.5 seconds, up to three are visible together, aged 0, 0.5 and 1.0 seconds.
    float footstepInterval = 0.5f;
    float footstepMinimumAlpha = 0.1f;

    // Templates and shared assets.
    Template bulletControllerPrefab;
    Template bulletImpactParticles;
    // Empty in a new record, so picking an entry needs a check of the size first.
    std::vector<Template> meleeImpactParticles;
    Template currencyUiPrefab;
    Template gemPrefab;
    Template reviveParticles;

    // Worlds: the styles in order (they repeat after the last) and the
    // shared material table level geometry is drawn with.
    std::vector<Game::Scripts::World::WorldStylingModel> worlds;
    Game::Scripts::World::WorldMaterialModel worldMaterialModel;

    // Not const, since a visitor may write to the members as well as read them.
    void Reflect(Engine::FieldVisitor& v);
};

} // namespace DefaultNamespace
