#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <memory>

namespace DefaultNamespace
{
struct Settings;
}
namespace DefaultNamespace::Game::Scripts
{
class SkyboxView;
namespace World
{
class WorldStylingController;
}
} // namespace DefaultNamespace::Game::Scripts

namespace Playground
{

// Shows the worlds one after another on a sample stretch of level
// (assets/Scenes/Effects/WorldStyles.json): `seconds` per world, starting
// with `firstWorld`, blending the sky as a new level of another world does.
class WorldPreview final : public Engine::Component
{
    VL_COMPONENT(WorldPreview)
public:
    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    int firstWorld = 0;
    float seconds = 2.0f;

protected:
    void Start() override;

private:
    void Show(int world, bool instantly);

    std::shared_ptr<DefaultNamespace::Settings> settings;
    Engine::Ref<DefaultNamespace::Game::Scripts::World::WorldStylingController> styling;
    Engine::Ref<DefaultNamespace::Game::Scripts::SkyboxView> skybox;
};

} // namespace Playground
