/*
 * Turns an object toward the camera or a chosen target once per frame. The target is picked anew
 * in each LateUpdate, so a reference that becomes valid or invalid later takes effect without
 * further setup.
 */
#include "library/Miscellaneous/View/BillboardView.h"

#include "library/Camera/AbstractCameraController.h"

#include "engine/container/Container.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scenes/ComponentRegistry.h"

#include <glm/geometric.hpp>

namespace LibraryOrlix::Miscellaneous::View
{

VL_REGISTER_COMPONENT(BillboardView);

void BillboardView::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "useCamera", useCamera);
    Engine::Field(visitor, "lookAtTarget", lookAtTarget);
}

void BillboardView::Inject(Engine::Injection& injection)
{
    injection.Optional(cameraController);
}

void BillboardView::LateUpdate()
{
    const Engine::Transform* target = nullptr;
    // The camera wins when both are available. If useCamera is set but no camera controller is
    // valid, lookAtTarget is used instead.
    if (useCamera && cameraController.IsValid())
        target = &cameraController->GetTransform();
    else if (lookAtTarget.IsValid())
        target = &lookAtTarget->GetTransform();
    if (!target)
        return;
    // The limit below applies to the squared length, so 1e-10 means a distance of 1e-5.
    const glm::vec3 toTarget = target->Position() - GetTransform().Position();
    // Standing on the target there is no direction to face: keep the last one.
    if (glm::dot(toTarget, toTarget) < 1e-10f)
        return;
    GetTransform().SetForward(toTarget);
}

} // namespace LibraryOrlix::Miscellaneous::View
