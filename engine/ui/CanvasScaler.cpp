/*
 * Computes how many screen pixels one canvas unit covers, from a fixed factor or from the ratio of
 * the screen to the reference resolution.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/scenes/ComponentRegistry.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

VL_REGISTER_COMPONENT(CanvasScaler);

void CanvasScaler::Reflect(FieldVisitor& visitor)
{
    Field(visitor, "uiScaleMode", uiScaleMode);
    Field(visitor, "referenceResolution", referenceResolution);
    Field(visitor, "screenMatchMode", screenMatchMode);
    Field(visitor, "matchWidthOrHeight", matchWidthOrHeight);
    Field(visitor, "scaleFactor", scaleFactor);
}

float CanvasScaler::ScaleFactorFor(const glm::vec2& screen) const
{
    if (uiScaleMode == EUiScaleMode::ConstantPixelSize)
        return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    // Rules out division by zero and logarithms of zero or negative ratios.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f ||
        screen.y <= 0.0f)
        return 1.0f;
    const float byWidth = screen.x / referenceResolution.x;
    const float byHeight = screen.y / referenceResolution.y;
    // A 1920 x 1080 screen against 1080 x 1920 has ratios 1.78 and 0.5625: Expand returns 0.5625,
    // Shrink 1.78.
    switch (screenMatchMode)
    {
    case EScreenMatchMode::Expand:
        return std::min(byWidth, byHeight);
    case EScreenMatchMode::Shrink:
        return std::max(byWidth, byHeight);
    case EScreenMatchMode::MatchWidthOrHeight:
        break;
    }
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logWidth = std::log2(byWidth);
    const float logHeight = std::log2(byHeight);
    // Ratios 4 and 1 at match 0.5 have logs 2 and 0, whose middle 1 gives 2, not the linear 2.5.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

} // namespace Engine
