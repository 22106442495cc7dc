/*
 * Answers what the canvas groups above an object add up to. The three static queries share one
 * walk from the object to its root and fold each enabled group's value into a neutral start, so an
 * object without groups is interactable, blocks raycasts and has alpha 1.
 */
#include "engine/ui/canvas/CanvasGroup.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace Engine
{

VL_REGISTER_COMPONENT(CanvasGroup);

void CanvasGroup::Reflect(FieldVisitor& visitor)
{
    Field(visitor, "alpha", alpha);
    Field(visitor, "interactable", interactable);
    Field(visitor, "blocksRaycasts", blocksRaycasts);
    Field(visitor, "ignoreParentGroups", ignoreParentGroups);
}

namespace
{
template <class F>
void ForEachGroupUp(GameObject& object, F&& visit)
{
    for (Transform* node = &object.GetTransform(); node; node = node->Parent())
    {
        CanvasGroup* group = node->Owner().GetComponent<CanvasGroup>();
        // A disabled group is passed over entirely, so its ignoreParentGroups does not end the
        // walk either.
        if (!group || !group->IsEnabled())
            continue;
        visit(*group);
        // Tested after the visit: the group that cuts off its parents still counts itself.
        if (group->ignoreParentGroups)
            return;
    }
}
} // namespace

bool CanvasGroup::IsInteractable(GameObject& object)
{
    bool result = true;
    ForEachGroupUp(object, [&](CanvasGroup& group) { result = result && group.interactable; });
    return result;
}

bool CanvasGroup::BlocksRaycasts(GameObject& object)
{
    bool result = true;
    ForEachGroupUp(object, [&](CanvasGroup& group) { result = result && group.blocksRaycasts; });
    return result;
}

float CanvasGroup::CombinedAlpha(GameObject& object)
{
    float result = 1.0f;
    // Groups of 0.5 and 0.5 give 0.25.
    ForEachGroupUp(object, [&](CanvasGroup& group) { result *= group.alpha; });
    return result;
}

} // namespace Engine
