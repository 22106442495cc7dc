#pragma once

#include <glm/vec3.hpp>

namespace DefaultNamespace
{

// Where an opponent's gems come from: the level's gem factory.
class IGemDrop
{
public:
    virtual ~IGemDrop() = default;
    // `amount` gems at `position`, scattered; nothing for 0 or less.
    virtual void Create(const glm::vec3& position, int amount) = 0;
};

} // namespace DefaultNamespace
