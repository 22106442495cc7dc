#pragma once

#include "engine/scene/Component.h"

#include <glm/vec4.hpp>

#include <memory>

namespace Engine
{
class RenderSystem;
}

namespace Playground
{

// The scene's ambient light and fog, handed to the render system when the
// scene wakes.
class SceneEnvironment final : public Engine::Component
{
    VL_COMPONENT(SceneEnvironment)
public:
    static constexpr bool cDisallowMultiple = true;

    glm::vec4 ambientSky{0.55f, 0.6f, 0.7f, 1.0f};
    glm::vec4 ambientGround{0.35f, 0.33f, 0.3f, 1.0f};
    bool fog = true;
    glm::vec4 fogColor{0.75f, 0.85f, 0.95f, 1.0f};
    float fogStart = 25.0f;
    float fogEnd = 90.0f;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

protected:
    void Awake() override;

private:
    std::shared_ptr<Engine::RenderSystem> mRender;
};

} // namespace Playground
