/*
 * Gives a visitor the tuning values one at a time, each under a string key equal to the member's
 * name. The same walk serves whatever the visitor does with a value, because the code here neither
 * reads nor changes one itself. Nothing is checked or clamped on the way, so ranges and signs are
 * up to the data and to the code that uses them. The calls follow the order of declaration in the
 * struct, which makes the two lists easy to compare.
 */
#include "game/Session/Settings.h"

namespace DefaultNamespace
{

// A member reaches the visitor only through its own line here. The key is a separate string that
// the compiler does not compare with the member, so renaming one leaves the other as it was, and
// data stored under the old key matches only while that string stays the same.
void Settings::Reflect(Engine::FieldVisitor& v)
{
    Engine::Field(v, "coverColliderHeightMultiplier", coverColliderHeightMultiplier);
    Engine::Field(v, "crouchColliderHeightMultiplier", crouchColliderHeightMultiplier);
    Engine::Field(v, "playerSpeed", playerSpeed);
    Engine::Field(v, "playerJumpForce", playerJumpForce);
    Engine::Field(v, "playerJumpRaycastDistance", playerJumpRaycastDistance);
    Engine::Field(v, "playerDieRecolorDuration", playerDieRecolorDuration);
    // This curve and the fever settings below are compound values under one key each; how their
    // inner parts are laid out is decided by their own types.
    Engine::Field(v, "runExtraSpeedCurve", runExtraSpeedCurve);
    Engine::Field(v, "feverSettings", feverSettings);
    Engine::Field(v, "playerTrackInterval", playerTrackInterval);
    Engine::Field(v, "playerTrackMinDistanceToEnemy", playerTrackMinDistanceToEnemy);
    Engine::Field(v, "kickForwardMoveVelocity", kickForwardMoveVelocity);
    Engine::Field(v, "aimAssistMaxDistance", aimAssistMaxDistance);
    Engine::Field(v, "aimAssistMaxAngle", aimAssistMaxAngle);
    Engine::Field(v, "playerRunForKickTime", playerRunForKickTime);
    Engine::Field(v, "ladderClimbSpeed", ladderClimbSpeed);
    Engine::Field(v, "ladderEnterDelay", ladderEnterDelay);
    Engine::Field(v, "breakFromCoverDuration", breakFromCoverDuration);
    Engine::Field(v, "breakFromCoverMinJoystick", breakFromCoverMinJoystick);
    Engine::Field(v, "breakFromCoverSideDuration", breakFromCoverSideDuration);
    Engine::Field(v, "coverPushForce", coverPushForce);
    Engine::Field(v, "coverPushDeadZone", coverPushDeadZone);
    // A vector travels as one value under one key, not as three separate floats.
    Engine::Field(v, "coverBreakOutPositionOffset", coverBreakOutPositionOffset);
    Engine::Field(v, "coverMaxAngleUntilForcedTransformJoystick", coverMaxAngleUntilForcedTransformJoystick);
    Engine::Field(v, "edgeHangExtraDrag", edgeHangExtraDrag);
    Engine::Field(v, "edgeHangClimbDelay", edgeHangClimbDelay);
    Engine::Field(v, "vaultEndVelocity", vaultEndVelocity);
    Engine::Field(v, "ziplineEndVelocity", ziplineEndVelocity);
    Engine::Field(v, "throwVelocity", throwVelocity);
    Engine::Field(v, "bulletImpactForceBody", bulletImpactForceBody);
    Engine::Field(v, "bulletImpactForceLimb", bulletImpactForceLimb);
    // The three line colours have four components, so alpha is part of the value as well.
    Engine::Field(v, "lineSearchingColor", lineSearchingColor);
    Engine::Field(v, "lineActiveColor", lineActiveColor);
    Engine::Field(v, "lineInactiveColor", lineInactiveColor);
    Engine::Field(v, "throwWeaponOnDeathForce", throwWeaponOnDeathForce);
    Engine::Field(v, "bulletSpeed", bulletSpeed);
    Engine::Field(v, "bulletMaxDistanceBeforeDestruct", bulletMaxDistanceBeforeDestruct);
    // The key starts with a capital, as the member does. Keys are plain strings, so a lower-case
    // spelling would be a different key.
    Engine::Field(v, "ShootLayerMask", ShootLayerMask);
    Engine::Field(v, "shootOnlyHumanMask", shootOnlyHumanMask);
    Engine::Field(v, "gunRecolorStart", gunRecolorStart);
    Engine::Field(v, "gunRecolorEnd", gunRecolorEnd);
    Engine::Field(v, "kickImpactBody", kickImpactBody);
    Engine::Field(v, "kickImpactLimb", kickImpactLimb);
    Engine::Field(v, "computerAimFollowRotationLerp", computerAimFollowRotationLerp);
    Engine::Field(v, "computerStandAimRotationLerp", computerStandAimRotationLerp);
    Engine::Field(v, "computerSightDistance", computerSightDistance);
    Engine::Field(v, "computerConeAngle", computerConeAngle);
    Engine::Field(v, "computerLookAroundSpeed", computerLookAroundSpeed);
    Engine::Field(v, "computerStartShootDelay", computerStartShootDelay);
    Engine::Field(v, "computerStartShootSlowDelay", computerStartShootSlowDelay);
    Engine::Field(v, "computerLosePlayerDelay", computerLosePlayerDelay);
    Engine::Field(v, "enemyDeadColor", enemyDeadColor);
    Engine::Field(v, "patrolWalkSpeed", patrolWalkSpeed);
    Engine::Field(v, "cameraOffset", cameraOffset);
    Engine::Field(v, "cameraAngle", cameraAngle);
    Engine::Field(v, "cameraSmoothTime", cameraSmoothTime);
    Engine::Field(v, "cameraSmoothTimeForward", cameraSmoothTimeForward);
    Engine::Field(v, "mainMenuCameraOffset", mainMenuCameraOffset);
    Engine::Field(v, "mainMenuCameraAngle", mainMenuCameraAngle);
    Engine::Field(v, "levelOffset", levelOffset);
    // A list of whole numbers under a single key, so its length is data too and not fixed by the
    // code.
    Engine::Field(v, "levelsPerWorld", levelsPerWorld);
    Engine::Field(v, "worldTransitionDuration", worldTransitionDuration);
    Engine::Field(v, "currencySpawnVelocity", currencySpawnVelocity);
    Engine::Field(v, "currencyMagnetDistance", currencyMagnetDistance);
    Engine::Field(v, "currencyMagnetForce", currencyMagnetForce);
    Engine::Field(v, "finishGemForce", finishGemForce);
    Engine::Field(v, "finishCameraOffset", finishCameraOffset);
    Engine::Field(v, "finishDefaultGemReward", finishDefaultGemReward);
    Engine::Field(v, "upgradeInitialCost", upgradeInitialCost);
    Engine::Field(v, "upgradeBase", upgradeBase);
    Engine::Field(v, "punchLevelForceCurve", punchLevelForceCurve);
    Engine::Field(v, "bonusEnabledFromLevel", bonusEnabledFromLevel);
    Engine::Field(v, "reviveRvDuration", reviveRvDuration);
    Engine::Field(v, "reviveShowNoThanksDelay", reviveShowNoThanksDelay);
    Engine::Field(v, "joystickFadeOnTouch", joystickFadeOnTouch);
    Engine::Field(v, "joystickFadeTime", joystickFadeTime);
    Engine::Field(v, "joystickOldFadeTime", joystickOldFadeTime);
    Engine::Field(v, "footstepAppearDuration", footstepAppearDuration);
    Engine::Field(v, "footstepStayDuration", footstepStayDuration);
    Engine::Field(v, "footstepDisappearDuration", footstepDisappearDuration);
    Engine::Field(v, "footstepInterval", footstepInterval);
    Engine::Field(v, "footstepMinimumAlpha", footstepMinimumAlpha);
    // From here on the values are references to game objects: the visitor is handed the reference,
    // not the contents of the object it points to.
    Engine::Field(v, "bulletControllerPrefab", bulletControllerPrefab);
    Engine::Field(v, "bulletImpactParticles", bulletImpactParticles);
    // The one template entry that is a list; the others hold a single reference.
    Engine::Field(v, "meleeImpactParticles", meleeImpactParticles);
    Engine::Field(v, "currencyUiPrefab", currencyUiPrefab);
    Engine::Field(v, "gemPrefab", gemPrefab);
    Engine::Field(v, "reviveParticles", reviveParticles);
}

} // namespace DefaultNamespace
