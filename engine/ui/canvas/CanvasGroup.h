#pragma once

#include "engine/scene/Component.h"

namespace Engine
{

class GameObject;

// Fades and locks a whole subtree: its alpha multiplies every graphic
// below it, and `interactable` / `blocksRaycasts` off switch the subtree's
// controls off / let touches pass through it. Nested groups multiply (and
// AND) unless a group ignores its parents. Screens lock their buttons
// during transitions with blocksRaycasts.
class CanvasGroup final : public Component
{
    VL_COMPONENT(CanvasGroup)
public:
    static constexpr bool cDisallowMultiple = true;

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    float Alpha() const { return alpha; }
    void SetAlpha(float value) { alpha = value; }

    // The combined flags of every enabled group from `object` up to the
    // root (or to a group that ignores its parents).
    static bool IsInteractable(GameObject& object);
    static bool BlocksRaycasts(GameObject& object);
    static float CombinedAlpha(GameObject& object);

    void Reflect(FieldVisitor& visitor) override;
};

} // namespace Engine
