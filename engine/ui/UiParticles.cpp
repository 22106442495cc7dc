/*
 * Converts the particles of a sibling ParticleSystem into interface quads. While enabled, the
 * component flags the system as drawn elsewhere; LateUpdate marks the mesh dirty when particles
 * exist or have just vanished, and PopulateMesh then emits one quad per particle. MainTexture
 * supplies the matching texture from a cached conversion.
 */
#include "engine/ui/UiParticles.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/render/Texture.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/scene/GameObject.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace Engine
{

VL_REGISTER_COMPONENT(UiParticles);

UiParticles::UiParticles()
{
    SetRaycastTarget(false);
}

// Looked up on each call rather than cached, so callers must handle null when the object has no
// system.
ParticleSystem* UiParticles::System() const
{
    return Owner().GetComponent<ParticleSystem>();
}

void UiParticles::OnEnable()
{
    if (ParticleSystem* system = System())
        system->SetDrawnElsewhere(true);
}

void UiParticles::OnDisable()
{
    if (ParticleSystem* system = System())
        system->SetDrawnElsewhere(false);
}

void UiParticles::LateUpdate()
{
    const ParticleSystem* system = System();
    // With particle counts of 3, 0, 0 over three frames, the first two mark the mesh dirty and the
    // third does not.
    const bool has = system != nullptr && system->ParticleCount() > 0;
    // Moving particles are new geometry every frame; once they are gone,
    // one more rebuild clears the last of them.
    if (has || mHadParticles)
        SetVerticesDirty();
    mHadParticles = has;
}

const UiTexture* UiParticles::MainTexture() const
{
    const ParticleSystem* system = System();
    TexturePtr source = system && system->material ? system->material->MainTexture() : nullptr;
    if (!source)
        source = Texture::ParticleDefault();
    // Converted on first use and again when the source's id changes, such as after a material
    // swap. The cache members are mutable because this runs in a const method.
    if (!*mTexture || mTextureId != source->Id())
    {
        *mTexture = std::make_shared<UiTexture>(source->Name(), source->Width(), source->Height(),
                                                source->Pixels().pixels);
        mTextureId = source->Id();
    }
    return mTexture->get();
}

void UiParticles::PopulateMesh(UiMesh& mesh, const UiRect& /*rect*/, const UiMeshContext& /*context*/)
{
    const ParticleSystem* system = System();
    if (system == nullptr)
        return;
    const ParticleEmitter& emitter = system->Emitter();
    const bool world = emitter.Settings().simulationSpace == EParticleSpace::World;
    // World-space particles must be brought into this object's space, since the mesh is local;
    // particles simulated otherwise are used as they are.
    const glm::mat4 toLocal = world ? glm::inverse(GetTransform().LocalToWorld()) : glm::mat4(1.0f);
    const glm::vec3 scale = GetTransform().LossyScale();
    // Undoes the object's scale so sizes stay right in world units. At scale (2, 2) the factor is
    // 0.5: a size of 10 gives a half-extent of 2.5, which the transform doubles back to 5. The
    // 1e-6 floor prevents a division by zero.
    const float worldToLocalSize =
        world ? 1.0f / std::max({std::fabs(scale.x), std::fabs(scale.y), 1e-6f}) : 1.0f;
    for (const Particle& particle : emitter.Particles())
    {
        const glm::vec3 at = glm::vec3(toLocal * glm::vec4(particle.position, 1.0f));
        const float half = 0.5f * emitter.SizeOf(particle, glm::mat4(1.0f)) * worldToLocalSize;
        const Engine::Color c = emitter.ColorOf(particle);
        const glm::vec4 color(c.r, c.g, c.b, c.a);
        const float angle = glm::radians(particle.rotation);
        // `u` is the rotated half-width and `v` the same vector turned a quarter
        // counter-clockwise. At 0 degrees and half 5, u = (5, 0) and v = (0, 5), so the first
        // corner lies at centre + (-5, -5). Depth is dropped: every corner has z = 0.
        const glm::vec2 u = glm::vec2(std::cos(angle), std::sin(angle)) * half;
        const glm::vec2 v(-u.y, u.x);
        const glm::vec2 centre(at.x, at.y);
        // Counter-clockwise from the bottom-left; v = 0 is the texture's top row.
        const UiVertex corners[4] = {{glm::vec3(centre - u - v, 0.0f), {0.0f, 1.0f}, color},
                                     {glm::vec3(centre + u - v, 0.0f), {1.0f, 1.0f}, color},
                                     {glm::vec3(centre + u + v, 0.0f), {1.0f, 0.0f}, color},
                                     {glm::vec3(centre - u + v, 0.0f), {0.0f, 0.0f}, color}};
        mesh.AddQuad(corners);
    }
}

} // namespace Engine
