#pragma once

#include "engine/scene/Component.h"

namespace Engine
{

// Clips every graphic below it to its rect (scroll view viewports). The
// clip is axis-aligned in canvas space: a rotated mask clips to its
// bounding box. Touches outside the rect do not reach the clipped
// graphics either.
class RectMask final : public Component
{
    VL_COMPONENT(RectMask)
public:
    static constexpr bool cDisallowMultiple = true;
};

} // namespace Engine
