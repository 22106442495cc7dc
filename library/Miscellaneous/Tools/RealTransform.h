#pragma once

#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

namespace LibraryOrlix::Miscellaneous::Tools
{

// Its object's rotation as Euler degrees in two ranges — [0, 360) as the
// engine reports them, and "flipped" to (-180, 180] for values an artist or
// a tween wants signed — and the centre of what the object shows.
class RealTransform final : public Engine::Component
{
    VL_COMPONENT(RealTransform)

public:
    glm::vec3 AbsolutePosition() const;
    // The centre of the combined visible bounds of the object and its
    // descendants (particles left out); its position when nothing shows.
    glm::vec3 AbsolutePositionCenter() const;

    glm::vec3 AbsoluteRotation() const;
    void SetAbsoluteRotation(const glm::vec3& degrees);
    glm::vec3 LocalRotation() const;
    void SetLocalRotation(const glm::vec3& degrees);

    glm::vec3 AbsoluteFlippedRotation() const;
    void SetAbsoluteFlippedRotation(const glm::vec3& degrees);
    glm::vec3 LocalFlippedRotation() const;
    void SetLocalFlippedRotation(const glm::vec3& degrees);

    // Each component above 180 becomes component - 360 (180 stays 180).
    static glm::vec3 FlipRotation(glm::vec3 degrees);
    // Each component below 180 becomes component + 360 (180 stays 180).
    static glm::vec3 UnflipRotation(glm::vec3 degrees);

    bool HasMeshRenderers() const;
};

} // namespace LibraryOrlix::Miscellaneous::Tools
