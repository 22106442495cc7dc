/*
 * Reads and writes an object's rotation through its transform, in absolute or local space, and
 * finds its visual centre. The flipped accessors sit on top of the plain ones: getters pass the
 * engine's angles through FlipRotation, setters pass theirs through UnflipRotation first. No angle
 * is stored here, so each read reflects the transform's current state.
 */
#include "library/Miscellaneous/Tools/RealTransform.h"

#include "library/Miscellaneous/ExtensionMethods/GameObjects.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace LibraryOrlix::Miscellaneous::Tools
{

VL_REGISTER_COMPONENT(RealTransform);

glm::vec3 RealTransform::AbsolutePosition() const
{
    return GetTransform().Position();
}

glm::vec3 RealTransform::AbsolutePositionCenter() const
{
    // The bounds are empty when nothing shows, hence the fallback to the position.
    if (auto bounds = ExtensionMethods::GameObjects::CalculateBounds(Owner()))
        return bounds->Center();
    return AbsolutePosition();
}

glm::vec3 RealTransform::AbsoluteRotation() const
{
    return GetTransform().EulerAngles();
}

void RealTransform::SetAbsoluteRotation(const glm::vec3& degrees)
{
    GetTransform().SetEulerAngles(degrees);
}

glm::vec3 RealTransform::LocalRotation() const
{
    return GetTransform().LocalEulerAngles();
}

void RealTransform::SetLocalRotation(const glm::vec3& degrees)
{
    GetTransform().SetLocalEulerAngles(degrees);
}

glm::vec3 RealTransform::AbsoluteFlippedRotation() const
{
    return FlipRotation(AbsoluteRotation());
}

void RealTransform::SetAbsoluteFlippedRotation(const glm::vec3& degrees)
{
    SetAbsoluteRotation(UnflipRotation(degrees));
}

glm::vec3 RealTransform::LocalFlippedRotation() const
{
    return FlipRotation(LocalRotation());
}

void RealTransform::SetLocalFlippedRotation(const glm::vec3& degrees)
{
    SetLocalRotation(UnflipRotation(degrees));
}

glm::vec3 RealTransform::FlipRotation(glm::vec3 degrees)
{
    // 350 becomes -10, while 90 stays 90. Only one turn is taken off, so the signed range holds
    // only for input below 360 and not below -180.
    for (int axis = 0; axis < 3; ++axis)
        if (degrees[axis] > 180.0f)
            degrees[axis] -= 360.0f;
    return degrees;
}

glm::vec3 RealTransform::UnflipRotation(glm::vec3 degrees)
{
    // -10 becomes 350, and 90 becomes 450, which is the same orientation one turn further on.
    for (int axis = 0; axis < 3; ++axis)
        if (degrees[axis] < 180.0f)
            degrees[axis] += 360.0f;
    return degrees;
}

bool RealTransform::HasMeshRenderers() const
{
    // Passing true makes inactive descendants count as well.
    return Owner().GetComponentInChildren<Engine::MeshRenderer>(true) != nullptr;
}

} // namespace LibraryOrlix::Miscellaneous::Tools
