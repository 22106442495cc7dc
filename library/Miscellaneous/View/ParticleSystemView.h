#pragma once

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Engine
{
class GameObject;
class Transform;
} // namespace Engine

namespace LibraryOrlix::Miscellaneous::View
{

// How every one-shot effect lives: a copy of an effect template plays once
// and removes itself when its last particle could still be alive. An effect
// with a looping system stays (it never ends by itself); its owner stops it
// with StopAndDestroySmoothly or destroys it with the level.
class ParticleSystemView final : public Engine::Component
{
    VL_COMPONENT(ParticleSystemView)
public:
    static constexpr const char* cDestroyInvoke = "ParticleSystemView.Destroy";

    ParticleSystemView() = default;

    void Reflect(Engine::FieldVisitor& visitor) override;

    bool destroyAfterPlayOnAwake = true;

    // The first particle system on the object or below it, found on first
    // use; null without one.
    Engine::ParticleSystem* ParticleSystem();
    // The system's own play-on-creation setting; false without a system.
    bool PlayOnAwake();

    void Play();
    void PlayAndDestroySmoothly();
    // Emission off everywhere below; particles alive finish, then the object
    // goes.
    void StopAndDestroySmoothly();
    // The longest a particle of any system here can live after a play starts
    // (seconds of game time).
    float LongestLifetime();
    bool IsDestroyScheduled() const;

    // A copy of `effect` at a world pose under `runtimeRoot`, the level's
    // root for objects made during play, so that unloading the level takes
    // any effect still alive (a looping one above all) with it. Null when
    // `effect` carries no view.
    static Engine::Ref<ParticleSystemView> Spawn(Engine::GameObject& effect, Engine::Transform* runtimeRoot,
                                                 const glm::vec3& position,
                                                 const glm::quat& rotation = glm::quat(1, 0, 0, 0));

protected:
    void Awake() override;

private:
    void DestroyAfter(float seconds);

    Engine::Ref<Engine::ParticleSystem> particleSystem;
    bool mSearched = false;
};

} // namespace LibraryOrlix::Miscellaneous::View
