/*
 * Copies the authored ambient and fog values into the render system's environment when the
 * component wakes. Reflect must have filled the fields and Inject the render system before Awake
 * runs. Awake is the one place that writes them, so changing a field afterwards leaves the
 * rendered scene as it was.
 */
#include "game/Playground/SceneEnvironment.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/render/RenderSystem.h"

namespace Playground
{
namespace
{
Engine::Color ToColor(const glm::vec4& v)
{
    return Engine::Color(v.r, v.g, v.b, v.a);
}
} // namespace

void SceneEnvironment::Reflect(Engine::FieldVisitor& visitor)
{
    Component::Reflect(visitor);
    Engine::Field(visitor, "ambientSky", ambientSky);
    Engine::Field(visitor, "ambientGround", ambientGround);
    Engine::Field(visitor, "fog", fog);
    Engine::Field(visitor, "fogColor", fogColor);
    Engine::Field(visitor, "fogStart", fogStart);
    Engine::Field(visitor, "fogEnd", fogEnd);
}

void SceneEnvironment::Inject(Engine::Injection& injection)
{
    injection.Optional(mRender);
}

void SceneEnvironment::Awake()
{
    // The render system is an optional injection, so a scene without one still wakes and simply
    // sets no environment.
    if (!mRender)
        return;
    Engine::RenderEnvironment& environment = mRender->Environment();
    environment.ambientSky = ToColor(ambientSky);
    environment.ambientGround = ToColor(ambientGround);
    environment.fog = fog;
    environment.fogColor = ToColor(fogColor);
    environment.fogStart = fogStart;
    environment.fogEnd = fogEnd;
}

} // namespace Playground

VL_REGISTER_COMPONENT(Playground::SceneEnvironment);
