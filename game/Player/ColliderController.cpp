#include "game/Player/ColliderController.h"

#include "game/Session/Settings.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <cmath>

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(ColliderController);

namespace
{
// A capsule of zero, negative or non-finite height breaks the physics
// shape; a broken multiplier from the tuning keeps the height as it is.
float UsableMultiplier(float multiplier)
{
    return std::isfinite(multiplier) && multiplier > 0.0f ? multiplier : 1.0f;
}
} // namespace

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
    // From the standing height, so a cover straight out of a crouch (or the
    // other way) does not shrink a capsule that is already shrunk.
    glm::vec3 scale = GetTransform().LocalScale();
    scale.y = capsuleDefaultYScale * UsableMultiplier(settings->coverColliderHeightMultiplier);
    GetTransform().SetLocalScale(scale);
    state = States::Cover;
}

void ColliderController::Crouch()
{
    if (state == States::Crouch)
        return;
    glm::vec3 scale = GetTransform().LocalScale();
    scale.y = capsuleDefaultYScale * UsableMultiplier(settings->crouchColliderHeightMultiplier);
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
