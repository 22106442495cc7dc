/*
 * Pointer events only set the flags mPressed and mInside; ApplyState turns them, together with
 * interactability, into a tint or scale. It runs eased from each Update and at once from OnEnable
 * and OnDisable. A subclass that overrides one of these hooks has to call the base version to keep
 * this working.
 */
#include "engine/ui/controls/Selectable.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/Graphic.h"

#include <algorithm>

namespace Engine
{

void Selectable::Reflect(FieldVisitor& visitor)
{
    Field(visitor, "interactable", interactable);
    Field(visitor, "transition", transition);
    Field(visitor, "targetGraphic", targetGraphic);
    Field(visitor, "normalColor", normalColor);
    Field(visitor, "pressedColor", pressedColor);
    Field(visitor, "disabledColor", disabledColor);
    Field(visitor, "pressedScale", pressedScale);
    Field(visitor, "fadeDuration", fadeDuration);
}

bool Selectable::IsInteractable()
{
    // Asked afresh on each call, so a change in an enclosing group shows at the next Update.
    return interactable && CanvasGroup::IsInteractable(Owner());
}

void Selectable::Awake()
{
    if (!targetGraphic.IsValid())
        targetGraphic = Ref<Graphic>(Owner().GetComponent<Graphic>());
}

void Selectable::OnEnable()
{
    ApplyState(true);
}

void Selectable::OnDisable()
{
    // Forgets a press whose release may not arrive while disabled, so the control does not come
    // back looking held.
    mPressed = false;
    mInside = false;
    ApplyState(true);
}

void Selectable::OnPointerDown(PointerEventData& /*data*/)
{
    if (!IsInteractable())
        return;
    mPressed = true;
    // A press counts as inside even if no enter event came first.
    mInside = true;
}

void Selectable::OnPointerUp(PointerEventData& /*data*/)
{
    // Cleared without asking IsInteractable, so a control disabled during a press still lets go.
    mPressed = false;
}

void Selectable::OnPointerEnter(PointerEventData& /*data*/)
{
    mInside = true;
}

void Selectable::OnPointerExit(PointerEventData& /*data*/)
{
    mInside = false;
}

void Selectable::Update()
{
    ApplyState(false);
}

void Selectable::ApplyState(bool instantly)
{
    const bool enabled = IsActiveAndEnabled() && IsInteractable();
    // Sliding off the control drops the pressed look while mPressed stays set, so sliding back on
    // restores it.
    const bool down = enabled && mPressed && mInside;
    const glm::vec4 wantedTint = !enabled ? disabledColor : down ? pressedColor : normalColor;
    const float wantedScale = down ? pressedScale : 1.0f;
    const float dt = GetWorld().GetTime().UnscaledDeltaTime();
    // The share of the remaining distance covered this frame: 0.02 s with a fade of 0.1 gives 0.2.
    // The cap prevents overshoot, and a zero fade jumps without dividing.
    const float step = instantly || fadeDuration <= 0.0f ? 1.0f : std::min(1.0f, dt / fadeDuration);

    if (transition == ETransition::ColorTint)
    {
        mTint = mTint + (wantedTint - mTint) * step;
        if (Graphic* graphic = targetGraphic.Get())
            graphic->SetStateTint(mTint);
    }
    else if (transition == ETransition::Scale)
    {
        Transform& transform = targetGraphic.IsValid() ? targetGraphic->GetTransform() : GetTransform();
        if (!mHasBaseScale || (mScale == 1.0f && transform.LocalScale() != mBaseScale))
        {
            // At rest the scale belongs to whoever else animates it (punch
            // tweens); the response works relative to what it finds.
            mBaseScale = transform.LocalScale();
            mHasBaseScale = true;
        }
        const float before = mScale;
        mScale = mScale + (wantedScale - mScale) * step;
        // Snaps to exactly 1, which the at-rest test above relies on.
        if (std::abs(mScale - 1.0f) < 1e-4f)
            mScale = 1.0f;
        // Also true on the frame that arrives back at 1, so the base scale is restored once and
        // then left alone.
        if (mScale != before || mScale != 1.0f)
            transform.SetLocalScale(mBaseScale * mScale);
    }
}

} // namespace Engine
