#pragma once

#include "engine/core/RuntimeOnly.h"
#include "game/Opponents/Weapons/AbstractWeaponController.h"
#include "game/Opponents/Weapons/BulletController.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/Color.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"

#include <memory>
#include <vector>

namespace Engine
{
class TweenManager;
}

namespace DefaultNamespace
{

// An opponent's gun. Besides the reload and the shot it owns the aim line
// (Laser, a two-point line whose far end the owner moves to the aim point
// each frame), coloured by how close the owner is to shooting, the glow at
// the line's end (LaserPointer), the bullets it fires (LastBullet) and its
// own tumble to the ground when its owner dies (ThrowUp).
//
// The line shows while the owner wants it and the gun was not thrown away;
// the pointer glows only while the line type is Active as well.
class AttributeWeaponController final : public AbstractWeaponController
{
    VL_COMPONENT(AttributeWeaponController)

public:
    // The glow line follows the aim line after everything has moved it.
    static constexpr Engine::ETick cTicks = Engine::ETick::Update | Engine::ETick::LateUpdate;

    enum class LineTypes
    {
        Active = 0,    // about to shoot or shooting: the aim rests on the player
        Searching = 1, // the player is in the cone, the aim is off him
        Inactive = 2,  // no target
    };
    // How long the line takes to change colour.
    static constexpr float cLineColorDuration = 0.3f;
    static constexpr float cPointerPullBack = 0.25f;
    // How strong the glow around the aim line is against the line itself.
    static constexpr float cGlowAlpha = 0.35f;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    // The most recent bullet; null once it struck or was destroyed.
    BulletController* LastBullet() const;
    void SetLastBullet(BulletController* bullet);
    Engine::LineRenderer* Laser() const { return laser.Get(); }
    Engine::ParticleSystem* LaserPointer() const { return laserPointer.Get(); }
    LineTypes LineType() const { return lineType; }
    bool LaserEnabled() const { return laserEnabled; }
    bool LaserPointerEnabled() const { return laserPointerEnabled; }

    void SetLineType(LineTypes type);
    // The colour of a line type; any value outside LineTypes is a
    // programming error and throws std::invalid_argument.
    Engine::Color GetLineColor(LineTypes type) const;
    void ToggleLaserEnabled(bool enable);
    void ToggleLaserPointerEnabled(bool enable);
    void ToggleLaserEnabledOverride(bool enable);
    void ToggleLaserPointerEnabledOverride(bool enable);
    // Ends the laser at `aimPoint` (world) and puts the pointer's glow there,
    // pulled cPointerPullBack towards the muzzle: a glow centred on the
    // surface it marks would be half buried in it.
    void ShowAimAt(const glm::vec3& aimPoint);
    // The stretch from the shooter's eye to where `bullet` starts, which the
    // bullet's own sweep never covers: a player standing in it is struck
    // (once, however many of his colliders lie on it) and the bullet goes.
    // True when the player was struck.
    bool TryHitHumanPlayerIfTooClose(const glm::vec3& eyePosition, BulletController* bullet);
    // Out of the dead owner's hand: a free body tossed up and spun, the
    // laser off for good, the gun greyed out.
    void ThrowUp();

    Engine::Ref<Engine::LineRenderer> laser;
    Engine::Ref<Engine::ParticleSystem> laserPointer;
    // Optional: a wider, fainter line under the Laser's object that repeats
    // its points and colours, the glow around the beam.
    Engine::Ref<Engine::LineRenderer> laserGlow;
    Engine::Ref<Engine::Rigidbody> rigidbody;
    // The gun's visible parts; the first is the main body.
    std::vector<Engine::Ref<Engine::MeshRenderer>> meshRenderers;
    float progress = 0.0f;

protected:
    void Awake() override;
    void OnFire(const Hit& hit) override;
    void LateUpdate() override;

private:
    void ReportMissingParts() const;

    std::shared_ptr<BulletController::Factory> bulletControllerFactory;
    std::shared_ptr<Engine::TweenManager> tweens;
    Engine::RuntimeOnly<Engine::Ref<BulletController>> lastBullet;
    Engine::RuntimeOnly<bool, true> laserPointerEnabled;
    Engine::RuntimeOnly<bool, true> laserEnabled;
    Engine::RuntimeOnly<LineTypes, LineTypes::Active> lineType;
};

} // namespace DefaultNamespace
