#pragma once

#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

namespace DefaultNamespace::Assets::Game::Scripts
{

// Holds its object looking along one direction (world up as up) after all
// of the frame's movement, as its local rotation or its world rotation.
class PersistentRotation final : public Engine::Component
{
    VL_COMPONENT(PersistentRotation)

public:
    static constexpr Engine::ETick cTicks = Engine::ETick::LateUpdate;

    void Reflect(Engine::FieldVisitor& visitor) override;

    glm::vec3 lookRotation{0.0f, 0.0f, 1.0f};
    bool isLocal = false;

protected:
    void LateUpdate() override;
};

} // namespace DefaultNamespace::Assets::Game::Scripts
