/*
 * Spreads one world style over the sky, skyline, water, fog and backdrop quad. Apply decides once
 * whether to blend, then treats the parts in turn, skipping those whose renderer or service is
 * absent. Horizon, fog and skyline tint are computed from the sky colour by the helpers below, so
 * a style does not carry them. Between restyles LateUpdate keeps the sky object level with the
 * target.
 */
#include "game/World/SkyboxView.h"

#include "game/Session/Settings.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTweens.h"
#include "engine/scene/Transform.h"
#include "engine/tween/ObjectTarget.h"
#include "engine/tween/TweenManager.h"

namespace DefaultNamespace::Game::Scripts
{

VL_REGISTER_COMPONENT(SkyboxView);

namespace
{
// Resolved once, at first use (not at static initialisation, when the
// property table may not exist yet).
struct PropertyIds
{
    Engine::PropertyId rimMin = Engine::Material::PropertyToId("_RimMin");
    Engine::PropertyId rimMax = Engine::Material::PropertyToId("_RimMax");
    Engine::PropertyId horizon = Engine::Material::PropertyToId("_HorizonColor");
};
const PropertyIds& Ids()
{
    static const PropertyIds ids;
    return ids;
}

Engine::Color ToColor(const glm::vec4& c)
{
    return Engine::Color(c.r, c.g, c.b, c.a);
}
// The horizon is the sky's colour washed towards white, so every world's
// sky fades lighter at the horizon as a real one does.
Engine::Color HorizonOf(const glm::vec4& sky)
{
    // Adds 40% of what is missing to 1: a sky of (0.55, 0.72, 0.92) gives (0.73, 0.832, 0.952).
    // Channels within 0 to 1 stay there, and the alpha is fixed at 1.
    const glm::vec4 horizon = sky + (glm::vec4(1.0f) - sky) * 0.4f;
    return Engine::Color(horizon.r, horizon.g, horizon.b, 1.0f);
}
Engine::Color SkylineOf(const glm::vec4& sky)
{
    // Darkens the sky and lifts it by a small bluish offset: (0.55, 0.72, 0.92) becomes about
    // (0.42, 0.55, 0.69), and a black sky still leaves (0.08, 0.1, 0.12).
    const glm::vec4 land = sky * 0.62f + glm::vec4(0.08f, 0.1f, 0.12f, 0.0f);
    return Engine::Color(land.r, land.g, land.b, 1.0f);
}
Engine::MaterialPtr Own(Engine::MeshRenderer* renderer)
{
    // Passes a missing renderer on as a null material, which lets Apply test the renderer and the
    // material in one condition.
    return renderer ? renderer->GetMaterial() : nullptr;
}
} // namespace

void SkyboxView::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "sky", sky);
    Engine::Field(visitor, "skyline", skyline);
    Engine::Field(visitor, "water", water);
    Engine::Field(visitor, "quad", quad);
    Engine::Field(visitor, "Target", target);
}

void SkyboxView::Inject(Engine::Injection& injection)
{
    injection.Get(settings);
    injection.Optional(tweens);
    injection.Optional(render);
}

void SkyboxView::LateUpdate()
{
    Engine::GameObject* followed = target.Get();
    Engine::MeshRenderer* skyRenderer = sky.Get();
    // Takes over the target's z alone; x and y are pinned to 0, so sideways or upward movement of
    // the target does not carry the sky along.
    if (followed && skyRenderer)
        skyRenderer->Owner().GetTransform().SetPosition({0.0f, 0.0f, followed->GetTransform().Position().z});
}

void SkyboxView::Apply(const World::WorldStylingModel& model, bool instantly)
{
    const float duration = settings ? settings->worldTransitionDuration : 0.0f;
    // Blending needs a tween manager and a positive duration; missing settings count as 0, so
    // colours are then set directly.
    const bool blend = !instantly && tweens && duration > 0.0f;
    if (Engine::MaterialPtr material = Own(sky.Get()))
    {
        // Also done for an instant change: a blend still running would otherwise write over the
        // colours set below.
        if (tweens)
            tweens->KillTweensOf(material.get());
        if (blend)
        {
            Engine::TweenMaterialColor(*tweens, material, ToColor(model.skyColor), duration);
            Engine::TweenMaterialColor(*tweens, material, "_HorizonColor", HorizonOf(model.skyColor),
                                       duration);
        }
        else
        {
            material->SetColor(ToColor(model.skyColor));
            material->SetColor(Ids().horizon, HorizonOf(model.skyColor));
        }
    }
    if (Engine::MaterialPtr material = Own(skyline.Get()))
    {
        material->SetMainTexture(model.skylineTexture);
        if (tweens)
            tweens->KillTweensOf(material.get());
        if (blend)
            Engine::TweenMaterialColor(*tweens, material, SkylineOf(model.skyColor), duration);
        else
            material->SetColor(SkylineOf(model.skyColor));
    }
    if (render)
    {
        Engine::RenderEnvironment& environment = render->Environment();
        const Engine::Color fog = HorizonOf(model.skyColor);
        if (blend)
        {
            Engine::RenderSystem* system = render.get();
            // The getter reads the fog in force, so the blend starts from the current colour.
            // Colours pass through glm::vec4 for interpolation. The lambdas hold a raw pointer,
            // hence the link to this object and the render system.
            tweens
                ->To<glm::vec4>(
                    [system]
                    {
                        return glm::vec4(system->Environment().fogColor.r, system->Environment().fogColor.g,
                                         system->Environment().fogColor.b, 1.0f);
                    },
                    [system](const glm::vec4& c)
                    { system->Environment().fogColor = Engine::Color(c.r, c.g, c.b, 1.0f); },
                    glm::vec4(fog.r, fog.g, fog.b, 1.0f), duration)
                .SetLink(Engine::ObjectTarget(Owner(), system));
        }
        else
            environment.fogColor = fog;
    }
    if (Engine::MaterialPtr material = Own(water.Get()))
    {
        if (tweens)
            tweens->KillTweensOf(material.get());
        if (blend)
        {
            Engine::TweenMaterialColor(*tweens, material, ToColor(model.waterColor), duration);
            Engine::TweenMaterialFloat(*tweens, material, "_RimMin", model.waterRimMin, duration);
            Engine::TweenMaterialFloat(*tweens, material, "_RimMax", model.waterRimMax, duration);
        }
        else
        {
            material->SetColor(ToColor(model.waterColor));
            material->SetFloat(Ids().rimMin, model.waterRimMin);
            material->SetFloat(Ids().rimMax, model.waterRimMax);
        }
    }
    if (Engine::MeshRenderer* backdrop = quad.Get())
    {
        if (Engine::MaterialPtr material = Own(backdrop))
            material->SetMainTexture(model.optionalQuadTexture);
        // A style without a backdrop texture hides the quad's object; a later style that has one
        // shows it again.
        backdrop->Owner().SetActive(model.optionalQuadTexture != nullptr);
    }
}

} // namespace DefaultNamespace::Game::Scripts
