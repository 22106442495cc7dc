/*
 * Turns the camera component into a CameraView snapshot, lists the cameras to draw and exposes the
 * settings to field visitors. The point conversions in the header each take a fresh snapshot, so
 * they follow the current transform and target size.
 */
#include "engine/render/Camera.h"

#include "engine/scene/World.h"

#include <algorithm>

namespace Engine
{

CameraView Camera::View() const
{
    CameraView view;
    view.position = GetTransform().Position();
    view.rotation = GetTransform().Rotation();
    view.fieldOfView = fieldOfView;
    view.nearClip = nearClipPlane;
    view.farClip = farClipPlane;
    view.viewportRect = rect;
    // Still the default 540 by 960 until SetTargetSize is called.
    view.targetSize = mTargetSize;
    view.clearColor = backgroundColor;
    view.clearColorBuffer = clearColor;
    view.cullingMask = cullingMask.bits;
    return view;
}

std::vector<Camera*> Camera::AllCameras(World& world)
{
    std::vector<Camera*> cameras;
    world.RunningOfType(cameras);
    // Filtered before sorting, so the comparison only sees cameras that will draw.
    std::erase_if(cameras, [](const Camera* camera) { return !camera->IsActiveAndEnabled(); });
    // Stable, so cameras of equal depth keep the order the world listed them in and do not swap
    // between calls.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

void Camera::Reflect(FieldVisitor& visitor)
{
    Field(visitor, "fieldOfView", fieldOfView);
    Field(visitor, "nearClipPlane", nearClipPlane);
    Field(visitor, "farClipPlane", farClipPlane);
    Field(visitor, "depth", depth);
    Field(visitor, "rect", rect);
    Field(visitor, "clearColor", clearColor);
    // Visited as a vector (the visitor's colour type) and written back, so
    // loading, copying and the inspector all see the one value.
    glm::vec4 background(backgroundColor.r, backgroundColor.g, backgroundColor.b, backgroundColor.a);
    Field(visitor, "backgroundColor", background);
    backgroundColor = Color(background.r, background.g, background.b, background.a);
}

} // namespace Engine
