#pragma once

#include "engine/physics/IPhysicsListener.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine
{
class Rigidbody;
}

namespace DefaultNamespace::Throwable
{

// One piece of a broken throwable. It brings its own body (unless the piece
// already has one) and, for cDangerTime seconds of game time after it was
// made, strikes any living character it flies into — the player too, as a
// bullet would — with power 1 along its flight. After that it is debris.
class ShardView final : public Engine::Component, public Engine::IPhysicsListener
{
    VL_COMPONENT(ShardView)

public:
    static constexpr float cDangerTime = 0.5f;

    Engine::Rigidbody* Body() const { return body.Get(); }
    double EffectTime() const { return effectTime; }
    bool IsDangerous() const;

    void OnCollisionEnter(const Engine::Collision& collision) override;

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::Rigidbody> body;
    double effectTime = 0.0;
};

} // namespace DefaultNamespace::Throwable
