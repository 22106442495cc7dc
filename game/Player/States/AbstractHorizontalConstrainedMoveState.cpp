/*
 * Gives the facing and free length for movement along the obstacle's local x, read afresh on each
 * call.
 */
#include "game/Player/States/AbstractHorizontalConstrainedMoveState.h"

#include "engine/physics/BoxCollider.h"
#include "engine/scene/Transform.h"

namespace DefaultNamespace
{

glm::vec3 AbstractHorizontalConstrainedMoveState::GetLookAxis() const
{
    Engine::Transform* obstacle = Obstacle();
    return obstacle ? obstacle->Forward() : glm::vec3(0.0f, 0.0f, 1.0f);
}

float AbstractHorizontalConstrainedMoveState::GetColliderMoveAxisSize() const
{
    Engine::BoxCollider* box = ObstacleBox();
    // Without a box the 0 makes GetPlayerHorizontalPercentage return 0 too.
    return box ? box->Size().x : 0.0f;
}

} // namespace DefaultNamespace
