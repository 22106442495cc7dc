#pragma once

#include "engine/render/Bounds.h"

#include <optional>

namespace Engine
{

class GameObject;

namespace RenderBounds
{
// The union of the world boxes of every mesh, line and sprite renderer on
// `object` and its descendants, particle systems left out (their extent
// follows effects, not geometry). Only enabled renderers on active objects
// count; none when there is no such renderer. Computed from transforms and
// meshes, so it is right straight after objects are created, with any
// renderer (the null one too).
std::optional<Bounds> Calculate(GameObject& object);
} // namespace RenderBounds

} // namespace Engine
