/*
 * Checks that switching particle emission off and on from one system also reaches systems on
 * objects below it, even inactive ones, and leaves systems elsewhere alone.
 */
#include "library/Miscellaneous/ExtensionMethods/ParticleSystems.h"

#include "engine/render/particles/ParticleSystem.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

namespace
{

TEST(ParticleSystemsTest, ToggleEmissionReachesInactiveDescendants)
{
    Engine::World world;
    Engine::GameObject& top = world.CreateObject("Muzzle");
    auto* system = top.AddComponent<Engine::ParticleSystem>();
    Engine::GameObject& hidden = world.CreateObject("Sparks", &top.GetTransform());
    hidden.SetActive(false);
    auto* child = hidden.AddComponent<Engine::ParticleSystem>();
    // Created without a parent, so it lies outside the toggled tree and must keep its emission on.
    Engine::GameObject& other = world.CreateObject("Elsewhere");
    auto* unrelated = other.AddComponent<Engine::ParticleSystem>();

    LibraryOrlix::Miscellaneous::ExtensionMethods::ParticleSystems::ToggleEmissionRecursive(*system, false);
    EXPECT_FALSE(system->Settings().emissionEnabled);
    EXPECT_FALSE(child->Settings().emissionEnabled);
    EXPECT_TRUE(unrelated->Settings().emissionEnabled);
    LibraryOrlix::Miscellaneous::ExtensionMethods::ParticleSystems::ToggleEmissionRecursive(*system, true);
    // The child is still inactive here, so switching on reaches it just as switching off did.
    EXPECT_TRUE(child->Settings().emissionEnabled);
}

} // namespace
