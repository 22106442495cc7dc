/*
 * Derives the matrices and point conversions from the plain camera fields, caching nothing. Screen
 * points pass through viewport space on the way to or from the world, and PixelRect supplies the
 * rectangle for both the aspect ratio and the pixel mapping, so the two stay consistent.
 */
#include "engine/render/CameraView.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace Engine
{

glm::vec3 CameraView::Forward() const
{
    return rotation * glm::vec3(0.0f, 0.0f, 1.0f);
}
glm::vec3 CameraView::Up() const
{
    return rotation * glm::vec3(0.0f, 1.0f, 0.0f);
}
glm::vec3 CameraView::Right() const
{
    return rotation * glm::vec3(1.0f, 0.0f, 0.0f);
}

// Half of a 540 pixel target gives a width of 270. Width and height are at least 1, which keeps
// the divisions in Aspect and ScreenToViewportPoint finite.
glm::ivec4 CameraView::PixelRect() const
{
    const glm::vec2 size(targetSize);
    return {static_cast<int>(std::lround(viewportRect.x * size.x)),
            static_cast<int>(std::lround(viewportRect.y * size.y)),
            std::max(1, static_cast<int>(std::lround(viewportRect.z * size.x))),
            std::max(1, static_cast<int>(std::lround(viewportRect.w * size.y)))};
}

float CameraView::Aspect() const
{
    const glm::ivec4 rect = PixelRect();
    return static_cast<float>(rect.z) / static_cast<float>(rect.w);
}

glm::mat4 CameraView::ViewMatrix() const
{
    // Inverse of translate * rotate; rotations are orthonormal.
    const glm::mat4 inverseRotation = glm::mat4_cast(glm::conjugate(glm::normalize(rotation)));
    // glm::translate multiplies on the right, so a point is moved by -position first and rotated
    // after.
    return glm::translate(inverseRotation, -position);
}

glm::mat4 CameraView::ProjectionMatrix() const
{
    // The GL projection looks along -z. The mirror applies first, so a point 5 units ahead becomes
    // z = -5 and gets a clip w of 5.
    const glm::mat4 mirrorZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    return glm::perspectiveRH_NO(glm::radians(fieldOfView), Aspect(), nearClip, farClip) * mirrorZ;
}

glm::vec3 CameraView::WorldToViewportPoint(const glm::vec3& world) const
{
    const glm::vec3 view = glm::vec3(ViewMatrix() * glm::vec4(world, 1.0f));
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // A point at or behind the camera plane has no screen position; keep the
    // division finite so callers can test z.
    const float depth = std::abs(view.z) < 1e-6f ? 1e-6f : view.z;
    // With a 60 degree field of view tanHalf is about 0.577, so a point 10 ahead and 5.77 up gives
    // ndcY 1, the top edge.
    const float ndcX = view.x / (depth * tanHalf * Aspect());
    const float ndcY = view.y / (depth * tanHalf);
    // Returns the unadjusted view.z, so points behind the camera show a negative z.
    return {ndcX * 0.5f + 0.5f, ndcY * 0.5f + 0.5f, view.z};
}

glm::vec3 CameraView::ViewportToWorldPoint(const glm::vec3& viewport) const
{
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float ndcX = viewport.x * 2.0f - 1.0f;
    const float ndcY = viewport.y * 2.0f - 1.0f;
    // Undoes WorldToViewportPoint. The z is distance along the forward axis, not along the ray,
    // and at z = 0 every point lands on the camera position.
    const glm::vec3 view(ndcX * viewport.z * tanHalf * Aspect(), ndcY * viewport.z * tanHalf, viewport.z);
    return position + glm::normalize(rotation) * view;
}

glm::vec3 CameraView::ScreenToViewportPoint(const glm::vec3& screen) const
{
    const glm::vec4 rect(PixelRect());
    return {(screen.x - rect.x) / rect.z, (screen.y - rect.y) / rect.w, screen.z};
}

glm::vec3 CameraView::ViewportToScreenPoint(const glm::vec3& viewport) const
{
    const glm::vec4 rect(PixelRect());
    return {rect.x + viewport.x * rect.z, rect.y + viewport.y * rect.w, viewport.z};
}

glm::vec3 CameraView::WorldToScreenPoint(const glm::vec3& world) const
{
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 CameraView::ScreenToWorldPoint(const glm::vec3& screen) const
{
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

// Both points lie on one line through the camera, a unit of depth apart, so their difference gives
// the direction.
void CameraView::ScreenPointToRay(const glm::vec2& screen, glm::vec3& origin, glm::vec3& direction) const
{
    origin = ScreenToWorldPoint({screen.x, screen.y, nearClip});
    direction = glm::normalize(ScreenToWorldPoint({screen.x, screen.y, nearClip + 1.0f}) - origin);
}

} // namespace Engine
