#pragma once

#include "game/Opponents/Weapons/BulletController.h"

#include "engine/container/TypeName.h"

#include <glm/vec3.hpp>

#include <memory>

namespace Engine
{
class Container;
class Injection;
} // namespace Engine
namespace LibraryOrlix::LevelManagement::Model
{
class AbstractLevel;
}

namespace DefaultNamespace
{

// Makes bullets from Settings.bulletControllerPrefab through the context it
// was bound in (the level's), so every bullet gets that context's services.
// Bullets go under the level's "Runtime Generated" root: unloading the level
// takes any bullet still in flight with it.
class BulletController::Factory
{
public:
    VL_TYPE_NAME(BulletController::Factory);

    void Inject(Engine::Injection& injection);

    // A bullet at `position` flying along `direction` (its forward axis), or
    // null when the template is missing or broken (reported).
    BulletController* Create(const glm::vec3& position, const glm::vec3& direction);

private:
    Engine::Container* diContainer = nullptr;
    std::weak_ptr<const void> containerAlive;
    std::shared_ptr<Settings> settings;
    Engine::Ref<LibraryOrlix::LevelManagement::Model::AbstractLevel> levelController;
};

} // namespace DefaultNamespace
