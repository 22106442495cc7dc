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

// How ScaleWithScreenSize fits the reference resolution to a screen of
// another shape.
enum class EScreenMatchMode
{
    // The whole reference area stays on screen at the scale of the smaller
    // side; the other side gains room. A portrait layout on a landscape
    // desktop window keeps its proportions and nothing overlaps.
    Expand,
    // The reference area covers the screen at the scale of the larger side;
    // what lies past the shorter side is cut.
    Shrink,
    // Scale by the width, the height or a blend (matchWidthOrHeight).
    MatchWidthOrHeight,
};

// Sizes a screen-space canvas: with ScaleWithScreenSize one canvas unit is
// one reference pixel scaled to the screen, by default so that the whole
// reference area fits (Expand). MatchWidthOrHeight matches the screen's
// width (match 0), height (match 1) or a blend, interpolated in log space so
// that doubling the width and halving the height cancel out.
class CanvasScaler final : public Component
{
    VL_COMPONENT(CanvasScaler)
public:
    static constexpr bool cDisallowMultiple = true;

    EUiScaleMode uiScaleMode = EUiScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    EScreenMatchMode screenMatchMode = EScreenMatchMode::Expand;
    float matchWidthOrHeight = 0.0f; // MatchWidthOrHeight only
    float scaleFactor = 1.0f;        // ConstantPixelSize only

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

template <>
struct EnumTraits<EScreenMatchMode>
{
    static EnumNames Names()
    {
        static const char* const names[] = {"Expand", "Shrink", "MatchWidthOrHeight"};
        return {names, 3};
    }
};

} // namespace Engine
