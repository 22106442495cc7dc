/*
 * Makes copies of the gem prefab from the settings, places them under the level's runtime root and
 * gives each a launch velocity. The overloads that take an amount end in the one that makes a
 * single gem, so its checks on prefab, level, container and position also cover gems made later by
 * a timer. Inject has to run first, as it fills in the container and the level those checks ask
 * for.
 */
#include "game/Levels/GemController.h"

#include "game/Session/Settings.h"
#include "library/LevelManagement/Model/AbstractLevel.h"
#include "library/Miscellaneous/PromiseTools.h"

#include "engine/container/Container.h"
#include "engine/content/Resources.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace DefaultNamespace::Game::Scripts
{

namespace
{
bool IsFinite(const glm::vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

void GemController::Factory::Inject(Engine::Injection& injection)
{
    container = &injection.GetContainer();
    // The container is kept as a raw pointer, so Create tests this token before it uses the
    // pointer.
    containerAlive = container->AliveToken();
    injection.Get(settings);
    injection.Get(levelController);
    injection.Optional(resources);
}

void GemController::Factory::CheckTemplateOnce(Engine::GameObject& original)
{
    if (templateChecked)
        return;
    // Set before the check runs, so a faulty template is reported once and not again for each gem.
    // The report does not stop Create: the gems are still made.
    templateChecked = true;
    const std::string problem = GemController::CheckTemplate(original);
    if (problem.empty())
        return;
    std::string file = resources ? resources->TemplateResourceOf(original) : std::string();
    if (file.empty())
        file = original.Name();
    Engine::Log::Error("[GemController.Factory] The gem template \"{}\" (Settings.gemPrefab): {}; its gems "
                       "cannot fall or be pulled and are only collected by whoever spawned them.",
                       file, problem);
}

Engine::Ref<GemController> GemController::Factory::Create(const glm::vec3& position,
                                                          const glm::vec3& velocity)
{
    Engine::GameObject* original = settings ? settings->gemPrefab.Get() : nullptr;
    auto* level = levelController.Get();
    if (!original || !level || !container || containerAlive.expired())
    {
        // A missing settings object is also reported as an unset prefab, and a missing or expired
        // container as a lost level.
        Engine::Log::Error("[GemController.Factory] No gem made: {}.",
                           !original ? "Settings.gemPrefab is not set" : "the level is gone");
        return {};
    }
    // A drop from a body flung out of reach (its place no number) would
    // put a gem into the physics world that no step can move and that
    // poisons the broadphase; a launch that is no number leaves the gem
    // stuck in the air, never landing or counting.
    if (!IsFinite(position))
    {
        Engine::Log::Error("[GemController.Factory] No gem made: its place ({}, {}, {}) is not a number.",
                           position.x, position.y, position.z);
        return {};
    }
    CheckTemplateOnce(*original);
    Engine::GameObject* copy = container->Instantiate(
        *original, position, original->GetTransform().Rotation(), &level->RuntimeGeneratedRootTransform());
    GemController* gem = copy ? copy->GetComponentInChildren<GemController>(true) : nullptr;
    if (!gem)
        return {};
    // Unlike a bad position, a bad velocity does not refuse the gem: it starts at rest instead.
    if (Engine::Rigidbody* body = gem->Rigidbody())
        body->SetVelocity(IsFinite(velocity) ? velocity : glm::vec3(0.0f));
    return Engine::Ref<GemController>(gem);
}

void GemController::Factory::Create(const glm::vec3& position, const glm::vec3& velocity, int amount)
{
    if (amount <= 0)
        return;
    auto* level = levelController.Get();
    if (!level)
        return;
    Engine::Random& random = Engine::Random::Global();
    // The first gem is made at once and gem i after i drop intervals, so an amount of 3 gives gems
    // at 0, 1 and 2 intervals.
    for (int i = 0; i < amount; ++i)
    {
        glm::vec3 offset{0.0f};
        if (amount > 1)
        {
            // A direction of length 1 loses its height, so the sideways part is at most 1 long
            // and, halved below, changes the launch by at most 0.5. A single gem keeps the given
            // velocity exactly.
            offset = random.OnUnitSphere();
            offset.y = 0.0f;
        }
        const glm::vec3 start = velocity + offset * 0.5f;
        if (i == 0)
        {
            Create(position, start);
            continue;
        }
        // Counted by the level: gems still due when it unloads are never made.
        DefaultNamespace::PromiseTools::Duration(*level, cDropInterval * static_cast<float>(i), true)
            .Then(
                [self = weak_from_this(), position, start]
                {
                    // The timer holds the factory weakly: if it is gone by then, the gem is
                    // dropped.
                    if (auto factory = self.lock())
                        factory->Create(position, start);
                })
            .Done("GemController.Factory");
    }
}

void GemController::Factory::Create(const glm::vec3& position, int amount)
{
    Create(position, settings ? settings->currencySpawnVelocity : glm::vec3(0.0f), amount);
}

} // namespace DefaultNamespace::Game::Scripts
