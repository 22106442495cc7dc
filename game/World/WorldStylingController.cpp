/*
 * Gives a level its own copies of the settings' materials and paints them in the colours of a
 * world. Awake copies the table, takes the style from the world counter or, without one, from the
 * standalone index, and passes it to Apply. Geometry then fetches the copies through
 * GetSharedMaterialArray, so Awake has to run before the first fetch.
 */
#include "game/World/WorldStylingController.h"

#include "game/Session/Settings.h"
#include "game/Session/Signals/ApplyWorldSignal.h"
#include "game/World/WorldController.h"

#include "engine/container/Container.h"
#include "engine/container/SignalBus.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/log/Log.h"

namespace DefaultNamespace::Game::Scripts::World
{

VL_REGISTER_COMPONENT(WorldStylingController);

namespace
{
Engine::Color ToColor(const glm::vec4& c)
{
    return Engine::Color(c.r, c.g, c.b, c.a);
}
} // namespace

void WorldStylingController::Inject(Engine::Injection& injection)
{
    injection.Get(settings);
    injection.Optional(worldController);
    injection.Get(signalBus);
    injection.Optional(*standaloneWorldIndex, "WorldIndex");
}

void WorldStylingController::Awake()
{
    // The copies must exist before Apply, which recolours the table in place; in the other order
    // they would keep the colours of the shared materials.
    if (settings)
        *worldMaterialModel = settings->worldMaterialModel.Instantiate();
    if (const WorldController* worlds = worldController.Get())
        Apply(worlds->CurrentWorldStyle());
    else if (settings)
        Apply(WorldController::StyleOf(*settings, *standaloneWorldIndex));
}

void WorldStylingController::OnDestroy()
{
    // The copies are this level's alone; renderers still holding them keep
    // them alive only until they go with the level.
    worldMaterialModel->worldMaterials.clear();
}

void WorldStylingController::Apply(const WorldStylingModel& model)
{
    for (WorldMaterial& entry : worldMaterialModel->worldMaterials)
    {
        if (!entry.material)
            continue;
        switch (entry.worldMaterialType)
        {
        case WorldMaterialTypes::Accent:
            entry.material->SetColor(ToColor(model.accentColor));
            break;
        case WorldMaterialTypes::Object:
            entry.material->SetColor(ToColor(model.objectColor));
            break;
        case WorldMaterialTypes::Ground:
            entry.material->SetColor(ToColor(model.groundColor));
            break;
        }
    }
    *worldStylingModel = model;
    // The style is stored before the signal goes out, so a listener that asks this controller for
    // it gets the new one.
    if (signalBus)
        signalBus->TryFire(ApplyWorldSignal(model));
}

std::vector<Engine::MaterialPtr>
WorldStylingController::GetSharedMaterialArray(const std::vector<WorldMaterialTypes>& types)
{
    std::vector<Engine::MaterialPtr> materials;
    materials.reserve(types.size());
    for (WorldMaterialTypes type : types)
    {
        Engine::MaterialPtr material = worldMaterialModel->Find(type);
        // One flag serves all types: once a missing Object has been logged, a missing Accent stays
        // silent.
        if (!material && !*reportedMissingType)
        {
            *reportedMissingType = true;
            // The enum value is the index into the names, which holds while the enumerators run
            // from 0 in the order of that list.
            Engine::Log::Error(
                "[WorldStylingController] Settings.worldMaterialModel has no {} material: geometry "
                "asking for it keeps its own.",
                Engine::EnumTraits<WorldMaterialTypes>::Names().names[static_cast<int>(type)]);
        }
        // A null is added too, so that result i still belongs to `types[i]`.
        materials.push_back(std::move(material));
    }
    return materials;
}

} // namespace DefaultNamespace::Game::Scripts::World
