/*
 * Plays the particle systems below an object and removes the object once their particles have had
 * time to die. Both smooth-destroy methods compute the wait with LongestLifetime and hand it to
 * DestroyAfter, which keeps one pending call under a fixed name. Spawn makes a copy from a
 * template and switches it on.
 */
#include "library/Miscellaneous/View/ParticleSystemView.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/scenes/ComponentRegistry.h"

#include <algorithm>

namespace LibraryOrlix::Miscellaneous::View
{

VL_REGISTER_COMPONENT(ParticleSystemView);

void ParticleSystemView::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "destroyAfterPlayOnAwake", destroyAfterPlayOnAwake);
}

void ParticleSystemView::Awake()
{
    if (destroyAfterPlayOnAwake && PlayOnAwake())
        PlayAndDestroySmoothly();
}

Engine::ParticleSystem* ParticleSystemView::ParticleSystem()
{
    // An invalid reference triggers a new search, so a system destroyed meanwhile is replaced by
    // another one if the object still has it.
    if (!mSearched || !particleSystem.IsValid())
    {
        mSearched = true;
        particleSystem = Owner().GetComponentInChildren<Engine::ParticleSystem>(true);
    }
    return particleSystem.Get();
}

bool ParticleSystemView::PlayOnAwake()
{
    Engine::ParticleSystem* system = ParticleSystem();
    return system && system->Settings().playOnAwake;
}

void ParticleSystemView::Play()
{
    if (Engine::ParticleSystem* system = ParticleSystem())
        system->Play(true);
}

float ParticleSystemView::LongestLifetime()
{
    // Adds each system's duration to its longest start lifetime, since a particle may be emitted
    // at the very end. A duration of 2 with lifetimes from 0.5 to 1.5 gives 3.5; without systems
    // the result is 0.
    float longest = 0.0f;
    for (Engine::ParticleSystem* system : Owner().GetComponentsInChildren<Engine::ParticleSystem>(true))
    {
        const Engine::ParticleSettings& settings = system->Settings();
        // The upper end of the start lifetime: a particle may get it.
        longest = std::max(longest, settings.duration +
                                        std::max(settings.startLifetime.min, settings.startLifetime.max));
    }
    return longest;
}

void ParticleSystemView::PlayAndDestroySmoothly()
{
    Play();
    // One looping system is enough to leave the whole object unscheduled, because removing it
    // would cut that loop short.
    for (Engine::ParticleSystem* system : Owner().GetComponentsInChildren<Engine::ParticleSystem>(true))
        if (system->Settings().looping)
            return;
    DestroyAfter(LongestLifetime());
}

void ParticleSystemView::StopAndDestroySmoothly()
{
    // Looping systems are included here: with emission off they run dry too, so the wait is
    // finite.
    for (Engine::ParticleSystem* system : Owner().GetComponentsInChildren<Engine::ParticleSystem>(true))
        system->SetEmissionEnabled(false, false);
    DestroyAfter(LongestLifetime());
}

// Cancelling first means that a repeated request restarts the countdown and leaves a single
// pending call.
void ParticleSystemView::DestroyAfter(float seconds)
{
    // A delayed call, not a routine: it still runs when the effect's object
    // is switched off meanwhile, and it is dropped with the view.
    CancelInvoke(cDestroyInvoke);
    Invoke(cDestroyInvoke, seconds,
           [this]
           {
               // Something else may already have asked for the object's destruction during the
               // wait.
               if (!Owner().IsDestroyPending())
                   GetWorld().Destroy(Owner());
           });
}

bool ParticleSystemView::IsDestroyScheduled() const
{
    return IsInvoking(cDestroyInvoke);
}

Engine::Ref<ParticleSystemView> ParticleSystemView::Spawn(Engine::GameObject& effect,
                                                          Engine::Transform* runtimeRoot,
                                                          const glm::vec3& position,
                                                          const glm::quat& rotation)
{
    Engine::GameObject* copy = effect.GetWorld().Instantiate(effect, position, rotation, runtimeRoot);
    if (!copy)
        return {};
    ParticleSystemView* view = copy->GetComponent<ParticleSystemView>();
    if (!view)
    {
        // A copy without a view would have nothing to schedule its removal, so it is destroyed and
        // not left in the level.
        effect.GetWorld().Destroy(*copy);
        return {};
    }
    // Templates are kept switched off so that they never play themselves.
    copy->SetActive(true);
    return view;
}

} // namespace LibraryOrlix::Miscellaneous::View
