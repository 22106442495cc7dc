#pragma once

#include "engine/scene/Component.h"

#include <glm/vec4.hpp>

namespace Engine
{

class RectTransform;

enum class ETextAnchor
{
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

template <>
struct EnumTraits<ETextAnchor>
{
    static EnumNames Names()
    {
        static const char* const names[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                            "MiddleLeft", "MiddleCenter", "MiddleRight",
                                            "LowerLeft",  "LowerCenter",  "LowerRight"};
        return {names, 9};
    }
};

// 0 left / 0.5 centre / 1 right, and 1 top / 0.5 middle / 0 bottom.
float AnchorX(ETextAnchor anchor);
float AnchorY(ETextAnchor anchor);

// Places the active children of its object in a row or a column, in
// sibling order, each at its own size. The canvas runs it during layout,
// before the children are laid out, so rows made from a template at run
// time need no positioning code. With `fitContent` the group's own rect
// grows along its axis to hold every child (the content of a scroll view).
class LayoutGroup : public Component
{
public:
    // left, right, top, bottom
    glm::vec4 padding{0.0f};
    float spacing = 0.0f;
    ETextAnchor childAlignment = ETextAnchor::UpperLeft;
    bool fitContent = false;

    void Arrange(RectTransform& self);
    void Reflect(FieldVisitor& visitor) override;

protected:
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup&) = default;
    virtual bool IsHorizontal() const = 0;
};

class HorizontalLayoutGroup final : public LayoutGroup
{
    VL_COMPONENT(HorizontalLayoutGroup)
public:
    static constexpr bool cDisallowMultiple = true;

protected:
    bool IsHorizontal() const override { return true; }
};

class VerticalLayoutGroup final : public LayoutGroup
{
    VL_COMPONENT(VerticalLayoutGroup)
public:
    static constexpr bool cDisallowMultiple = true;

protected:
    bool IsHorizontal() const override { return false; }
};

} // namespace Engine
