#pragma once

#include "engine/core/RuntimeOnly.h"
#include "engine/physics/Collider.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

#include <glm/vec3.hpp>

#include <memory>

namespace Engine
{
class PhysicsSystem;
}

namespace DefaultNamespace
{

struct Settings;

// The generic part of a gun: the reload clock, the test ray along the aim
// and the shot itself. What a shot makes (a bullet, a flash) is the
// subclass's OnFire.
class AbstractWeaponController : public Engine::Component
{
public:
    static constexpr Engine::ETick cTicks = Engine::ETick::Update;
    // After a shot the clock restarts this far below zero, so two shots are
    // at least shootInterval + ReloadDelay apart.
    static constexpr float ReloadDelay = 0.5f;
    // How far a missed test ray's point is put along the ray.
    static constexpr float cMissDistance = 100.0f;

    struct Ray
    {
        glm::vec3 origin{0.0f};
        glm::vec3 direction{0.0f, 0.0f, 1.0f};
    };

    // What a test ray along the aim found. `collider` is empty on a miss,
    // and `point` then lies cMissDistance along the ray.
    struct Hit
    {
        Engine::Ref<Engine::Collider> collider;
        Ray ray;
        glm::vec3 point{0.0f};
    };

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    // The muzzle: bullets start here and aim rays leave from here.
    Engine::GameObject* BulletPosition() const { return bulletPosition.Get(); }
    float ReloadTime() const { return reloadTime; }
    bool IsReloaded() const { return isReloaded; }

    bool CanShoot() const { return shootInterval <= reloadTime; }
    // Casts `ray` over the sight distance against the shoot mask, triggers
    // ignored. True with the collider and point struck; false with the
    // miss point and no collider.
    bool TryGetHit(const Ray& ray, Hit& hit);
    void Fire(const Hit& hit);

    Engine::Ref<Engine::GameObject> bulletPosition;
    float shootInterval = 1.0f;
    Engine::Ref<Engine::ParticleSystem> muzzleParticles;

protected:
    AbstractWeaponController() = default;
    AbstractWeaponController(const AbstractWeaponController&) = default;

    void Awake() override;
    void Update() override;

    virtual void OnReloaded() {}
    virtual void OnFire(const Hit& hit);

    const std::shared_ptr<Settings>& GetSettings() const { return settings; }
    const std::shared_ptr<Engine::PhysicsSystem>& GetPhysics() const { return physics; }

private:
    std::shared_ptr<Settings> settings;
    std::shared_ptr<Engine::PhysicsSystem> physics;
    Engine::RuntimeOnly<float> reloadTime;
    Engine::RuntimeOnly<bool, true> isReloaded;
};

} // namespace DefaultNamespace
