/*
 * Converts between screen pixels, world points and rect-local points. Hit tests build a ray from
 * the screen point, meet it with the rect's plane, bring the hit into local space and compare it
 * with the rect, so rotated and scaled elements work too. A null camera means that world xy
 * already is the screen position.
 */
#include "engine/ui/canvas/RectTransformUtility.h"

#include "engine/scene/Transform.h"
#include "engine/ui/canvas/RectTransform.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <cmath>

namespace Engine
{

namespace RectTransformUtility
{

glm::vec2 WorldToScreenPoint(const ScreenProjection* camera, const glm::vec3& world)
{
    if (!camera)
        return {world.x, world.y};
    const glm::vec4 clip = camera->viewProjection * glm::vec4(world, 1.0f);
    // A point in the camera's own plane has no projection; the fallback avoids dividing by almost
    // zero.
    if (std::abs(clip.w) < 1e-8f)
        return {0.0f, 0.0f};
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // Maps -1..1 to the viewport: ndc x of 0 in a viewport starting at 0 and 800 wide lands on
    // pixel 400.
    return {camera->viewport.x + (ndc.x * 0.5f + 0.5f) * camera->viewport.z,
            camera->viewport.y + (ndc.y * 0.5f + 0.5f) * camera->viewport.w};
}

bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, const glm::vec2& screen,
                                        const ScreenProjection* camera, glm::vec3& world)
{
    // Without a camera the ray runs straight along z through the pixel.
    glm::vec3 origin{screen, 0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    if (camera)
    {
        const glm::mat4 inverse = glm::inverse(camera->viewProjection);
        const glm::vec2 ndc{(screen.x - camera->viewport.x) / camera->viewport.z * 2.0f - 1.0f,
                            (screen.y - camera->viewport.y) / camera->viewport.w * 2.0f - 1.0f};
        // Unprojects the pixel at depths -1 and 1; the divisions by w turn both into world points
        // that span the ray.
        glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
        glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
        nearPoint /= nearPoint.w;
        farPoint /= farPoint.w;
        origin = glm::vec3(nearPoint);
        direction = glm::normalize(glm::vec3(farPoint - nearPoint));
    }
    const Transform& transform = rect.GetTransform();
    const glm::vec3 normal = transform.Forward();
    const float denominator = glm::dot(direction, normal);
    // The ray runs parallel to the plane, so there is no single hit.
    if (std::abs(denominator) < 1e-6f)
        return false;
    const float t = glm::dot(transform.Position() - origin, normal) / denominator;
    // Behind the ray's start counts as a miss only with a camera; an overlay rect may lie on
    // either side of z = 0.
    if (camera && t < 0.0f)
        return false;
    world = origin + direction * t;
    return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const glm::vec2& screen,
                                        const ScreenProjection* camera, glm::vec2& local)
{
    glm::vec3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screen, camera, world))
        return false;
    const glm::vec3 p = rect.GetTransform().InverseTransformPoint(world);
    local = {p.x, p.y};
    return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, const glm::vec2& screen,
                                  const ScreenProjection* camera)
{
    glm::vec2 local;
    return ScreenPointToLocalPointInRectangle(rect, screen, camera, local) && rect.Rect().Contains(local);
}

UiRect ScreenRect(const RectTransform& rect, const ScreenProjection* camera)
{
    glm::vec3 corners[4];
    rect.GetWorldCorners(corners);
    // Starts inverted, so the first corner sets both bounds.
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const glm::vec3& corner : corners)
    {
        const glm::vec2 p = WorldToScreenPoint(camera, corner);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return UiRect::FromMinMax(lo, hi);
}

} // namespace RectTransformUtility

} // namespace Engine
