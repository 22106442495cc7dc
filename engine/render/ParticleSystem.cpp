/*
 * Connects a particle emitter to a scene object. Awake subscribes to the emitter's end and may
 * start it, Update advances it with the frame's time and the object's current transform, and the
 * control methods forward to this emitter alone or to those of the whole subtree. When a play
 * finishes, Stopped is raised and the stop action is applied to the owner.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/render/AssetField.h"
#include "engine/render/ParticleFields.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace Engine
{

// Only the emitter's settings are carried over, not its running state. Stopped and mFinished start
// empty, because the source's subscription captures the source's `this`; Awake makes a new one.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other), material(other.material), stopAction(other.stopAction),
      useUnscaledTime(other.useUnscaledTime), mEmitter(other.mEmitter.Settings()),
      mMaterialPath(other.mMaterialPath)
{
}

void ParticleSystem::Reflect(FieldVisitor& visitor)
{
    AssetField(visitor, "material", material, mMaterialPath);
    Field(visitor, "stopAction", stopAction);
    Field(visitor, "useUnscaledTime", useUnscaledTime);
    ReflectParticleSettings(visitor, mEmitter.MutableSettings());
}

EnumNames EnumTraits<EParticleStopAction>::Names()
{
    // Names match enumerators by position, so both lists must keep the same order.
    static const char* const names[] = {"None", "Disable", "Destroy"};
    return {names, std::size(names)};
}

void ParticleSystem::Awake()
{
    // Subscribed before playOnAwake starts the emitter, so no finish can be missed.
    mFinished = mEmitter.Finished.Subscribe(
        [this]
        {
            // Listeners run first, while the object has not yet been disabled or destroyed by the
            // stop action.
            Stopped.Invoke();
            if (stopAction == EParticleStopAction::Destroy)
                GetWorld().Destroy(Owner());
            else if (stopAction == EParticleStopAction::Disable)
                Owner().SetActive(false);
        });
    if (mEmitter.Settings().playOnAwake)
        mEmitter.Play();
}

void ParticleSystem::Update()
{
    const Time& time = GetWorld().GetTime();
    mEmitter.Simulate(useUnscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime(),
                      GetTransform().LocalToWorld());
}

void ParticleSystem::Play(bool withChildren)
{
    if (!withChildren)
    {
        mEmitter.Play();
        return;
    }
    // Passing false leaves inactive children alone, whereas stopping, clearing and switching
    // emission pass true to reach them too. The own emitter is not played separately, so it has to
    // be part of the list.
    for (ParticleSystem* system : Owner().GetComponentsInChildren<ParticleSystem>(false))
        system->mEmitter.Play();
}

void ParticleSystem::Stop(bool withChildren, bool clear)
{
    if (!withChildren)
    {
        mEmitter.Stop(clear);
        return;
    }
    for (ParticleSystem* system : Owner().GetComponentsInChildren<ParticleSystem>(true))
        system->mEmitter.Stop(clear);
}

void ParticleSystem::Clear(bool withChildren)
{
    if (!withChildren)
    {
        mEmitter.Clear();
        return;
    }
    for (ParticleSystem* system : Owner().GetComponentsInChildren<ParticleSystem>(true))
        system->mEmitter.Clear();
}

void ParticleSystem::SetEmissionEnabled(bool enabled, bool withChildren)
{
    if (!withChildren)
    {
        mEmitter.SetEmissionEnabled(enabled);
        return;
    }
    for (ParticleSystem* system : Owner().GetComponentsInChildren<ParticleSystem>(true))
        system->mEmitter.SetEmissionEnabled(enabled);
}

bool ParticleSystem::IsAlive(bool withChildren) const
{
    if (!withChildren)
        return mEmitter.IsAlive();
    // One living system anywhere in the subtree, inactive ones included, is enough.
    for (ParticleSystem* system : Owner().GetComponentsInChildren<ParticleSystem>(true))
        if (system->mEmitter.IsAlive())
            return true;
    return false;
}

} // namespace Engine
