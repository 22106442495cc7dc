/*
 * Switches emission for a whole effect, walking the hierarchy from the object that owns the given
 * system.
 */
#include "library/Miscellaneous/ExtensionMethods/ParticleSystems.h"

#include "engine/render/particles/ParticleSystem.h"
#include "engine/scene/GameObject.h"

namespace LibraryOrlix::Miscellaneous::ExtensionMethods::ParticleSystems
{

void ToggleEmissionRecursive(Engine::ParticleSystem& system, bool enabled)
{
    // Starting at the owner also reaches other systems on that same object.
    for (Engine::ParticleSystem* found : system.Owner().GetComponentsInChildren<Engine::ParticleSystem>(true))
        found->SetEmissionEnabled(enabled, false);
}

} // namespace LibraryOrlix::Miscellaneous::ExtensionMethods::ParticleSystems
