#pragma once

#include "engine/render/UiRect.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Engine
{

class RectTransform;

// How world points reach the screen: a camera's view-projection and its
// pixel viewport. Screen-space overlay canvases need none (their world
// space is the screen), so the conversions take a null projection there.
struct ScreenProjection
{
    glm::mat4 viewProjection{1.0f};
    glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f}; // x, y, width, height in pixels
};

// Conversions between screen pixels (origin bottom-left, y up), world
// points and points of a rect.
namespace RectTransformUtility
{
glm::vec2 WorldToScreenPoint(const ScreenProjection* camera, const glm::vec3& world);
// The point where the screen ray meets the rect's plane, in the rect's own
// space (pivot at the origin). False when the ray misses the plane.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const glm::vec2& screen,
                                        const ScreenProjection* camera, glm::vec2& local);
bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, const glm::vec2& screen,
                                        const ScreenProjection* camera, glm::vec3& world);
bool RectangleContainsScreenPoint(const RectTransform& rect, const glm::vec2& screen,
                                  const ScreenProjection* camera = nullptr);
// The rect's bounding rectangle on the screen, in pixels (native ad
// placements, screenshots of one element).
UiRect ScreenRect(const RectTransform& rect, const ScreenProjection* camera = nullptr);
} // namespace RectTransformUtility

} // namespace Engine
