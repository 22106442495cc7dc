#pragma once

#include "engine/render/CameraView.h"
#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/LayerTable.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace Engine
{

class World;

// A perspective camera looking along its object's +z. Cameras draw in
// ascending `depth`; the render system tells each the size of the target
// (the window's drawable pixels), which the point conversions use. Screen
// points: pixels from the bottom-left, z = distance in front of the camera.
class Camera final : public Component
{
    VL_COMPONENT(Camera)
public:
    static constexpr bool cDisallowMultiple = true;

    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    bool clearColor = true; // false: keep what earlier cameras drew, clear depth only
    LayerMask cullingMask = LayerMask::All();
    float depth = 0.0f;
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};

    CameraView View() const;
    glm::ivec2 TargetSize() const { return mTargetSize; }
    void SetTargetSize(glm::ivec2 size) { mTargetSize = size; }
    int PixelWidth() const { return View().PixelRect().z; }
    int PixelHeight() const { return View().PixelRect().w; }

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const { return View().WorldToScreenPoint(world); }
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const { return View().ScreenToWorldPoint(screen); }
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const
    {
        return View().WorldToViewportPoint(world);
    }
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const
    {
        return View().ViewportToWorldPoint(viewport);
    }
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const
    {
        return View().ScreenToViewportPoint(screen);
    }
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const
    {
        return View().ViewportToScreenPoint(viewport);
    }

    // Enabled cameras on active objects, in drawing order.
    static std::vector<Camera*> AllCameras(World& world);

    void Reflect(FieldVisitor& visitor) override;

private:
    glm::ivec2 mTargetSize{540, 960};
};

} // namespace Engine
