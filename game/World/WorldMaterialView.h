#pragma once

#include "game/World/ICombinableMesh.h"
#include "game/World/WorldMaterialTypes.h"

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace DefaultNamespace::Game::Scripts::World
{

class WorldStylingController;

// Level geometry drawn in the world's colours: every mesh renderer under it
// takes, in slot i, the level's material of `materialTypes[i]`. Static ones
// may be merged by the combining tool, which then drops what is left.
class WorldMaterialView : public Engine::Component, public ICombinableMesh
{
    VL_COMPONENT(WorldMaterialView)
public:
    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    const std::vector<WorldMaterialTypes>& MaterialTypes() const { return materialTypes; }
    void UpdateMaterials();

    bool IsCombinable() const override { return isStatic; }
    // The combining tool merges the styled meshes through their own markers.
    std::vector<CombinableMeshModel> CombinableMeshes() override { return {}; }
    // A merged static view removes its object when nothing but its meshes is
    // on it, else only itself.
    void OnPostCombine() override;

    std::vector<WorldMaterialTypes> materialTypes;
    bool isStatic = true;

protected:
    void Start() override;

private:
    Engine::Ref<WorldStylingController> worldStylingController;
};

} // namespace DefaultNamespace::Game::Scripts::World
