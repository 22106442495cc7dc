#pragma once

namespace Engine
{
class ParticleSystem;
}

namespace LibraryOrlix::Miscellaneous::ExtensionMethods::ParticleSystems
{

// Emission of `system` and of every particle system below it, inactive ones
// included, switched to `enabled`. Particles already alive live on.
void ToggleEmissionRecursive(Engine::ParticleSystem& system, bool enabled);

} // namespace LibraryOrlix::Miscellaneous::ExtensionMethods::ParticleSystems
