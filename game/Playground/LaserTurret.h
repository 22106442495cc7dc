#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <memory>

namespace Engine
{
class AudioService;
class LineRenderer;
class ParticleSystem;
} // namespace Engine

namespace Playground
{

class PlaygroundCharacter;

// A fixed turret whose head turns after the character at a limited rate
// and shines a laser along the head's +z. The beam (a LineRenderer below
// the turret, in world space) stops at the first thing it meets: boxes are
// cover. While the ray rests on the character the beam is red; each time it
// lands on them, sparks burst where it hit and "Audio/hit" plays (no more
// often than `hitCooldown`).
class LaserTurret final : public Engine::Component
{
    VL_COMPONENT(LaserTurret)
public:
    static constexpr Engine::ETick cTicks = Engine::ETick::Update;

    Engine::Ref<PlaygroundCharacter> target;
    // The part that turns (yaw only); the beam starts at `muzzle`.
    Engine::Ref<Engine::GameObject> head;
    Engine::Ref<Engine::GameObject> muzzle;
    // Authored beside the turret: the beam and the sparks it bursts on a hit.
    Engine::Ref<Engine::LineRenderer> beam;
    Engine::Ref<Engine::ParticleSystem> sparks;
    float range = 30.0f;
    float turnSpeed = 40.0f; // degrees per second
    float hitCooldown = 0.6f;
    glm::vec4 idleColor{0.2f, 1.0f, 0.35f, 1.0f};
    glm::vec4 hitColor{1.0f, 0.08f, 0.05f, 1.0f};
    bool tracking = true;

    LaserTurret() = default;
    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    bool IsOnTarget() const { return mOnTarget; }
    int HitCount() const { return mHits; }
    glm::vec3 BeamEnd() const { return mEnd; }
    // Raised with the hit point each time the beam lands on the character.
    Engine::Event<glm::vec3> Hit;

protected:
    LaserTurret(const LaserTurret& other);
    void Awake() override;
    void Update() override;

private:
    void Aim(float dt);
    void OnLanded(const glm::vec3& point);

    std::shared_ptr<Engine::AudioService> mAudio;
    Engine::AudioClipPtr mHitClip;
    bool mOnTarget = false;
    int mHits = 0;
    double mLastHitTime = -1e9;
    glm::vec3 mEnd{0.0f};
};

} // namespace Playground
