#pragma once

#include "game/Player/States/AbstractConstrainedMoveState.h"

namespace DefaultNamespace
{

// Free along the obstacle's local z: walking along a balance beam. The model faces the obstacle's forward.
class AbstractForwardConstrainedMoveState : public AbstractConstrainedMoveState
{
public:
    float GetMoveAxis(const glm::vec3& localDirection) const override { return localDirection.z; }
    glm::vec3 ClearNoMoveAxis(const glm::vec3& localDirection) const override
    {
        glm::vec3 cleared = localDirection;
        cleared.x = 0.0f;
        return cleared;
    }
    glm::vec3 GetLookAxis() const override;
    float GetColliderMoveAxisSize() const override;
};

} // namespace DefaultNamespace
