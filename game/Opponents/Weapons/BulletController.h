#pragma once

#include "engine/core/RuntimeOnly.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace Engine
{
class PhysicsSystem;
}

namespace DefaultNamespace
{

class PlayerController;
struct Settings;

// A flying bullet. Each frame it moves straight ahead and sweeps exactly the
// path its RaycastPoint covered since the last frame, so however fast it
// flies it cannot skip through a thin character. The first character on
// that path (never its own shooter) is struck; walls and other colliders on
// the shoot mask do not stop it. It is destroyed, with an impact effect,
// when it strikes or when it has flown bulletMaxDistanceBeforeDestruct.
class BulletController final : public Engine::Component
{
    VL_COMPONENT(BulletController)

public:
    class Factory;

    static constexpr Engine::ETick cTicks = Engine::ETick::Update;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    float DistanceTravelled() const { return distanceTravelled; }
    Engine::GameObject* RaycastPoint() const { return raycastPoint.Get(); }
    bool IsDestructed() const { return isDestructed; }
    // The character that fired it: the sweep passes through it.
    PlayerController* Shooter() const;
    void SetShooter(PlayerController* shooter);

    // The impact effect and the end of the bullet; at most once, however
    // many callers reach it in one frame.
    void Destruct();

    Engine::Ref<Engine::GameObject> raycastPoint;

protected:
    void OnEnable() override;
    void Update() override;

private:
    glm::vec3 SweepPoint() const;
    // The first character on the segment, struck; true when the bullet hit.
    bool StrikeFirstCharacter(const glm::vec3& from, const glm::vec3& segment, float length);

    std::shared_ptr<Settings> settings;
    std::shared_ptr<Engine::PhysicsSystem> physics;
    Engine::RuntimeOnly<glm::vec3> lastPosition;
    Engine::RuntimeOnly<float> distanceTravelled;
    Engine::RuntimeOnly<bool, false> isDestructed;
    Engine::RuntimeOnly<Engine::Ref<Engine::GameObject>> shooter;
};

} // namespace DefaultNamespace
