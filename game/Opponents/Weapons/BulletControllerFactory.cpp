/*
 * Creates bullets from the template in the settings. Inject must run first, as it supplies the
 * container, its lifetime token and the settings; Create then checks these, turns the direction
 * into a rotation, instantiates the template and returns the bullet component of the copy.
 */
#include "game/Opponents/Weapons/BulletControllerFactory.h"

#include "game/Session/Settings.h"
#include "library/LevelManagement/Model/AbstractLevel.h"

#include "engine/container/Container.h"
#include "engine/log/Log.h"
#include "engine/math/Math.h"
#include "engine/scene/Transform.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace DefaultNamespace
{

void BulletController::Factory::Inject(Engine::Injection& injection)
{
    diContainer = &injection.GetContainer();
    // The container is held by raw pointer, so this token is what tells Create whether it still
    // exists.
    containerAlive = diContainer->AliveToken();
    injection.Get(settings);
    // A preview or a test without a level still fires; its bullets then sit
    // at the top of the scene.
    injection.Optional(levelController);
}

BulletController* BulletController::Factory::Create(const glm::vec3& position, const glm::vec3& direction)
{
    if (diContainer == nullptr || containerAlive.expired() || !settings)
        return nullptr;
    if (!settings->bulletControllerPrefab.IsValid())
    {
        Engine::Log::ErrorFrom("BulletController",
                               "Settings.bulletControllerPrefab is not set: no bullet fired");
        return nullptr;
    }
    const float length = glm::length(direction);
    const bool usable = length > 1e-6f && std::isfinite(length);
    // A zero or non-finite direction gives the identity rotation instead of a division by zero;
    // the bullet is still made.
    const glm::quat rotation =
        usable ? Engine::Math::LookRotation(direction / length) : glm::quat(1, 0, 0, 0);
    Engine::Transform* parent =
        levelController.IsValid() ? &levelController->RuntimeGeneratedRootTransform() : nullptr;
    Engine::GameObject* copy =
        diContainer->Instantiate(*settings->bulletControllerPrefab, position, rotation, parent);
    if (copy == nullptr)
        return nullptr;
    // Switches the copy on even if the template is stored inactive, since a bullet needs its
    // OnEnable and Update to fly.
    copy->SetActive(true);
    BulletController* bullet = copy->GetComponent<BulletController>();
    if (bullet == nullptr)
        Engine::Log::ErrorFrom("BulletController", "the bullet template {} has no BulletController",
                               copy->Description());
    return bullet;
}

} // namespace DefaultNamespace
