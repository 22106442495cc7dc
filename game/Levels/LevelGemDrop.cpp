#include "game/Levels/LevelGemDrop.h"

#include "engine/container/Container.h"

namespace DefaultNamespace
{

void LevelGemDrop::Inject(Engine::Injection& injection)
{
    injection.Get(factory);
}

void LevelGemDrop::Create(const glm::vec3& position, int amount)
{
    // At rest: the factory scatters a drop of several sideways.
    if (factory)
        factory->Create(position, glm::vec3(0.0f), amount);
}

} // namespace DefaultNamespace
