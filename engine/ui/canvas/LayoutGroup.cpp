/*
 * Places child rects one after another along a main axis, x for rows and y for columns, and aligns
 * them on the cross axis. Arrange sums the sizes, optionally resizes the group to fit, then walks
 * a cursor through the children and moves their transforms. Both directions share the code by
 * indexing vectors with the axis number.
 */
#include "engine/ui/canvas/LayoutGroup.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/RectTransform.h"

#include <vector>

namespace Engine
{

VL_REGISTER_COMPONENT(HorizontalLayoutGroup);
VL_REGISTER_COMPONENT(VerticalLayoutGroup);

float AnchorX(ETextAnchor anchor)
{
    // The enum lists three columns per row: MiddleRight is 5, and 5 % 3 = 2 gives 1.0, the right
    // edge.
    return static_cast<float>(static_cast<int>(anchor) % 3) * 0.5f;
}

float AnchorY(ETextAnchor anchor)
{
    // The row counts from the top while y points up, hence the subtraction: MiddleRight is 5, and
    // 5 / 3 = 1 gives 0.5.
    return 1.0f - static_cast<float>(static_cast<int>(anchor) / 3) * 0.5f;
}

void LayoutGroup::Reflect(FieldVisitor& visitor)
{
    Field(visitor, "padding", padding);
    Field(visitor, "spacing", spacing);
    Field(visitor, "childAlignment", childAlignment);
    Field(visitor, "fitContent", fitContent);
}

void LayoutGroup::Arrange(RectTransform& self)
{
    const bool horizontal = IsHorizontal();
    const int main = horizontal ? 0 : 1;
    const int cross = 1 - main;

    std::vector<RectTransform*> children;
    // Inactive children and those without a RectTransform take up no space and no spacing.
    for (Transform* child : GetTransform().Children())
        if (child->Owner().ActiveSelf())
            if (auto* rect = child->Owner().GetComponent<RectTransform>())
                children.push_back(rect);

    float total = 0.0f;
    for (std::size_t i = 0; i < children.size(); ++i)
        total += children[i]->Size()[main] + (i > 0 ? spacing : 0.0f);
    const float padStart = horizontal ? padding.x : padding.w; // left, or bottom
    const float padEnd = horizontal ? padding.y : padding.z;   // right, or top
    const float padCrossLow = horizontal ? padding.w : padding.x;
    const float padCrossHigh = horizontal ? padding.z : padding.y;

    if (fitContent)
    {
        const float wanted = total + padStart + padEnd;
        if (self.Size()[main] != wanted)
            self.SetSizeWithCurrentAnchors(horizontal ? ERectAxis::Horizontal : ERectAxis::Vertical, wanted);
    }

    // Taken after the fit above, so the free space is worked out from the group's new size.
    const UiRect rect = self.Rect();
    const float alignMain = horizontal ? AnchorX(childAlignment) : AnchorY(childAlignment);
    const float alignCross = horizontal ? AnchorY(childAlignment) : AnchorX(childAlignment);
    // Negative when the children don't fit; they then overflow at the end away from the alignment,
    // or equally at both ends when centred.
    const float freeMain = rect.size[main] - padStart - padEnd - total;
    // Rows run left to right; columns top to bottom.
    float cursor = horizontal
                       ? rect.position[main] + padStart + freeMain * alignMain
                       : rect.position[main] + rect.size[main] - padEnd - freeMain * (1.0f - alignMain);
    const float crossLow = rect.position[cross] + padCrossLow;
    const float crossSpan = rect.size[cross] - padCrossLow - padCrossHigh;

    for (RectTransform* child : children)
    {
        // Children are placed by their rect's position in the group's
        // space, whatever their anchors; the anchored position follows.
        const UiRect childRect = child->Refresh(rect);
        const glm::vec2 size = childRect.size;
        glm::vec2 min;
        if (horizontal)
        {
            min[main] = cursor;
            cursor += size[main] + spacing;
        }
        else
        {
            // In a column the cursor is the child's top edge. With height 100, no padding, spacing
            // 10, upper alignment and children 30 and 20 high, the cursor goes from 100 to 60 and
            // the lower edges land at 70 and 40.
            min[main] = cursor - size[main];
            cursor -= size[main] + spacing;
        }
        min[cross] = crossLow + (crossSpan - size[cross]) * alignCross;
        // The child's rect is relative to its pivot: if it starts at -20 and must start at 10, the
        // pivot goes to 30.
        const glm::vec2 pivotLocal = min - childRect.position; // where the pivot must be
        const glm::vec3& local = child->GetTransform().LocalPosition();
        // An unchanged position is not written again, and z is kept.
        if (local.x != pivotLocal.x || local.y != pivotLocal.y)
            child->GetTransform().SetLocalPosition({pivotLocal, local.z});
    }
}

} // namespace Engine
