/*
 * Binds a character's controller, rigid body, animator and visible model, each through a method
 * that looks it up from the installer's own object, so states resolving from this container get
 * the parts of their own character.
 */
#include "game/Player/PlayerInstaller.h"
#include "engine/rig/RigSkin.h"

#include "game/Player/PlayerController.h"

#include "engine/animation/Animator.h"
#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rig/CharacterVisual.h"

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(PlayerInstaller);

void PlayerInstaller::InstallBindings(Engine::Container& container)
{
    // The lambdas hold this plain pointer, so they must not run after the object is destroyed.
    Engine::GameObject* self = &Owner();
    container.Bind<PlayerController>()
        .FromMethod([self](Engine::Container&) { return self->GetComponent<PlayerController>(); })
        .AsSingle();
    container.Bind<Engine::Rigidbody>()
        .FromMethod([self](Engine::Container&) { return self->GetComponent<Engine::Rigidbody>(); })
        .AsSingle();
    // Unlike the controller and the body, the animator may sit on a child object.
    container.Bind<Engine::Animator>()
        .FromMethod([self](Engine::Container&)
                    { return self->GetComponentInChildren<Engine::Animator>(true); })
        .AsSingle();
    // The visible model's root is built by the character's visual; states
    // that turn the model may ask for it before that visual has woken.
    container.Bind<Engine::GameObject>("visuals")
        .FromMethod(
            [self](Engine::Container&) -> Engine::GameObject*
            {
                auto* visual = self->GetComponent<Engine::CharacterVisual>();
                // Build() has to succeed before Parts() is read; no visual, or a failed build,
                // gives null.
                if (visual == nullptr || !visual->Build())
                    return nullptr;
                return visual->Parts().visuals.Get();
            })
        .AsSingle();
}

} // namespace DefaultNamespace
