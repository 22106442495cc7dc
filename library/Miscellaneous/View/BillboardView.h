#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine
{
class GameObject;
}

namespace LibraryOrlix::Camera
{
class AbstractCameraController;
}

namespace LibraryOrlix::Miscellaneous::View
{

// Turns its object, after all of the frame's movement, so that its forward
// axis points at the camera (a marker over an opponent) or at a chosen node.
//
// Dependencies: the camera controller (optional; `lookAtTarget` serves
// without one). Main thread only.
class BillboardView final : public Engine::Component
{
    VL_COMPONENT(BillboardView)
public:
    static constexpr Engine::ETick cTicks = Engine::ETick::LateUpdate;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    bool useCamera = true;
    Engine::Ref<Engine::GameObject> lookAtTarget;

protected:
    void LateUpdate() override;

private:
    Engine::Ref<Camera::AbstractCameraController> cameraController;
};

} // namespace LibraryOrlix::Miscellaneous::View
