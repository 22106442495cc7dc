#include "game/Player/ColliderController.h"

#include "game/Session/Settings.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(ColliderController);

void ColliderController::Inject(Engine::Injection& injection)
{
    injection.Get(settings);
}

void ColliderController::Awake()
{
    capsule = Owner().GetComponent<Engine::CapsuleCollider>();
    capsuleDefaultYScale = GetTransform().LocalScale().y;
}

void ColliderController::Cover()
{
    if (state == States::Cover)
        return;
    glm::vec3 scale = GetTransform().LocalScale();
    scale.y *= settings->coverColliderHeightMultiplier;
    GetTransform().SetLocalScale(scale);
    state = States::Cover;
}

void ColliderController::Crouch()
{
    if (state == States::Crouch)
        return;
    glm::vec3 scale = GetTransform().LocalScale();
    scale.y *= settings->crouchColliderHeightMultiplier;
    GetTransform().SetLocalScale(scale);
    state = States::Crouch;
}

void ColliderController::Stand()
{
    if (state == States::Stand)
        return;
    glm::vec3 scale = GetTransform().LocalScale();
    scale.y = capsuleDefaultYScale;
    GetTransform().SetLocalScale(scale);
    state = States::Stand;
}

void ColliderController::Destruct()
{
    GetWorld().Destroy(Owner());
}

} // namespace DefaultNamespace
