#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

#include <glm/vec3.hpp>

namespace DefaultNamespace::Assets::Game::Scripts
{

// Pins its object at a world offset from another object after all of the
// frame's movement: it follows the other object's position, never its
// rotation (a label over a character that must not spin with it).
class PersistentPosition final : public Engine::Component
{
    VL_COMPONENT(PersistentPosition)

public:
    static constexpr Engine::ETick cTicks = Engine::ETick::LateUpdate;

    void Reflect(Engine::FieldVisitor& visitor) override;

    glm::vec3 offset{0.0f};
    Engine::Ref<Engine::GameObject> parent;

protected:
    void LateUpdate() override;
};

} // namespace DefaultNamespace::Assets::Game::Scripts
