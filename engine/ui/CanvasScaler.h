#pragma once

#include "engine/scene/Component.h"

#include <glm/vec2.hpp>

namespace Engine
{

enum class EUiScaleMode
{
    ConstantPixelSize,
    ScaleWithScreenSize,
};

// Sizes a screen-space canvas: with ScaleWithScreenSize the canvas keeps
// the reference resolution's proportions, matching the screen's width
// (match 0), height (match 1) or a blend, interpolated in log space so
// that doubling the width and halving the height cancel out.
class CanvasScaler final : public Component
{
    VL_COMPONENT(CanvasScaler)
public:
    static constexpr bool cDisallowMultiple = true;

    EUiScaleMode uiScaleMode = EUiScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;
    float scaleFactor = 1.0f; // ConstantPixelSize only

    glm::vec2 ReferenceResolution() const { return referenceResolution; }
    // Canvas units to screen pixels for a screen of this size.
    float ScaleFactorFor(const glm::vec2& screenPixels) const;

    void Reflect(FieldVisitor& visitor) override;
};

template <>
struct EnumTraits<EUiScaleMode>
{
    static EnumNames Names()
    {
        static const char* const names[] = {"ConstantPixelSize", "ScaleWithScreenSize"};
        return {names, 2};
    }
};

} // namespace Engine
