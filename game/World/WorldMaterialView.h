#pragma once

#include "game/World/WorldMaterialTypes.h"

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace DefaultNamespace::Game::Scripts::World
{

class WorldStylingController;

// Level geometry drawn in the world's colours: every mesh renderer under it
// takes, in slot i, the level's material of `materialTypes[i]`.
class WorldMaterialView : public Engine::Component
{
    VL_COMPONENT(WorldMaterialView)
public:
    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    const std::vector<WorldMaterialTypes>& MaterialTypes() const { return materialTypes; }
    void UpdateMaterials();

    std::vector<WorldMaterialTypes> materialTypes;
    bool isStatic = true;

protected:
    void Start() override;

private:
    Engine::Ref<WorldStylingController> worldStylingController;
};

} // namespace DefaultNamespace::Game::Scripts::World
