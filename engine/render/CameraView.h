#pragma once

#include "engine/render/Color.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>

namespace Engine
{

// How a perspective camera sees the world, and the conversions between
// world, screen and viewport points.
//
// Conventions: the world is left-handed (+x right, +y up, +z forward); a
// camera looks along its local +z. GL's clip space is right-handed, so
// ProjectionMatrix() mirrors z before the usual GL perspective; the screen
// image is not mirrored. Screen points are in pixels with the origin at the
// bottom-left of the render target and y up; their z is the distance in
// world units in front of the camera. Viewport points are the same in
// [0, 1] over the camera's viewport rectangle.
struct CameraView
{
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    // Normalised rectangle of the target the camera draws into (x, y, w, h).
    glm::vec4 viewportRect{0.0f, 0.0f, 1.0f, 1.0f};
    glm::ivec2 targetSize{540, 960}; // pixels of the whole target
    Color clearColor{0.19f, 0.3f, 0.47f, 1.0f};
    bool clearColorBuffer = true;
    std::uint32_t cullingMask = 0xffffffffu; // one bit per layer

    glm::vec3 Forward() const;
    glm::vec3 Up() const;
    glm::vec3 Right() const;

    // Pixel rectangle (x, y, w, h) from the bottom-left.
    glm::ivec4 PixelRect() const;
    float Aspect() const;

    // World to the camera's left-handed view space (x right, y up, z forward).
    glm::mat4 ViewMatrix() const;
    // View space to GL clip space (mirrors z, see above).
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    // A ray from the camera through a screen point: origin on the near plane.
    void ScreenPointToRay(const glm::vec2& screen, glm::vec3& origin, glm::vec3& direction) const;
};

} // namespace Engine
