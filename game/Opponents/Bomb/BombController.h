#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

#include <glm/vec3.hpp>

#include <memory>

namespace Engine
{
class ParticleSystem;
class PhysicsSystem;
} // namespace Engine

namespace DefaultNamespace
{

class AudioManager;

// A remote bomb. When a detonator pad raises RemoteController::boom with
// this bomb's ID, the model vanishes, the blast plays with the "boom"
// sound, and every opponent collider within `radius` (on "Computer Player":
// walls do not shelter anyone, the player is never hurt) is struck through
// the opponent's bomb hit. An opponent is struck once per collider found;
// only the first strike kills.
//
// A bomb goes off once: its model is gone, and a second pad sharing its ID
// must not blow up an empty spot again.
class BombController final : public Engine::Component
{
    VL_COMPONENT(BombController)

public:
    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    // Authored.
    int ID = 0;
    float radius = 2.0f;
    Engine::Ref<Engine::ParticleSystem> fx;
    Engine::Ref<Engine::GameObject> model;

    // Every bomb's blast as it goes off: where (world) and how many opponents
    // it killed, for the screen's flash and its "x3". After the strikes.
    static Engine::Event<const glm::vec3&, int> Exploded;

    bool HasExploded() const { return exploded; }
    void BeginBoom(int id);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Engine::PhysicsSystem> physics;
    Engine::Ref<AudioManager> audioManager;
    Engine::ScopedConnection boomConnection;
    glm::vec3 fxAuthoredScale{1.0f};
    bool exploded = false;
};

} // namespace DefaultNamespace
