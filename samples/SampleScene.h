#pragma once

#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/scene/Ref.h"

#include <glm/vec3.hpp>

namespace Engine
{

class Camera;
class GameObject;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;
class RenderSystem;
class World;

// A small scene with one of everything the renderer draws: ground, boxes
// sharing one material, a capsule, a laser line, a burst of particles, a
// sky dome and a directional light with shadows. The pixel tests use it and
// `vaultline --scene sample` shows it. Known places are exposed so tests can
// look at them on screen.
struct SampleScene
{
    static constexpr Color cSkyColor{0.45f, 0.7f, 0.95f, 1.0f};
    static constexpr Color cLaserColor{1.0f, 0.05f, 0.05f, 1.0f};
    static constexpr Color cParticleColor{0.1f, 1.0f, 0.2f, 1.0f};
    static constexpr Color cObjectColor{0.95f, 0.75f, 0.3f, 1.0f};
    static constexpr float cParticleLifetime = 0.6f;

    Ref<GameObject> root;
    Ref<Camera> camera;
    Ref<MeshRenderer> ground;
    Ref<MeshRenderer> boxA; // shares objectMaterial with boxB
    Ref<MeshRenderer> boxB;
    Ref<MeshRenderer> capsule;
    Ref<LineRenderer> laser;
    Ref<ParticleSystem> burst;
    MaterialPtr objectMaterial;

    // Ground points beside box A: one in its shadow, one in full light.
    glm::vec3 shadowedGroundPoint{0.0f};
    glm::vec3 litGroundPoint{0.0f};

    // Builds the scene under a new root object and sets the system's
    // environment (ambient, fog). The burst plays once, on creation.
    static SampleScene Build(World& world, RenderSystem* renderSystem = nullptr);
};

} // namespace Engine
