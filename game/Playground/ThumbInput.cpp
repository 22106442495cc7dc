/*
 * Reduces the frame's touches, gamepad and keyboard to one stick vector and an optional tap.
 * Sample follows a single touch by its id from press to release, and the state kept between calls
 * decides whether it is a drag, a tap or the interface's. Distances are scaled by the screen's
 * dpi.
 */
#include "game/Playground/ThumbInput.h"

#include "engine/platform/InputState.h"

#include <glm/geometric.hpp>

namespace Playground
{

void ThumbInput::Sample(const Engine::InputState& input, float deltaSeconds, bool ignorePointer,
                        const PointerFilter& overUi)
{
    mTap.reset();
    const float dpi = input.Dpi();
    const Engine::TouchPoint* touch = nullptr;
    if (mDown)
        for (const Engine::TouchPoint& candidate : input.Touches())
            if (candidate.id == mTouchId)
                touch = &candidate;

    if (mDown && touch == nullptr)
    {
        // Released (or cancelled): a short touch that stayed put is a tap.
        if (!mClaimedByUi && !mDragging && mHeldSeconds <= cTapSeconds)
            mTap = mLast;
        mDown = false;
        mDragging = false;
        mClaimedByUi = false;
    }
    // A new touch can start in the same call that ended the last one. ignorePointer blocks only
    // new touches; one already down is still followed.
    if (!mDown && !ignorePointer && input.TouchCount() > 0)
    {
        touch = &input.Touch(0);
        mDown = true;
        mTouchId = touch->id;
        mOrigin = touch->position;
        mHeldSeconds = 0.0f;
        mClaimedByUi = overUi && overUi(touch->position);
    }

    mStick = glm::vec2(0.0f);
    // The stick is already zero here, so gamepad and keyboard are silent too while the interface
    // holds the touch.
    if (mDown && mClaimedByUi)
        return;
    if (mDown && touch != nullptr)
    {
        mLast = touch->position;
        mHeldSeconds += deltaSeconds;
        const glm::vec2 offset = touch->position - mOrigin;
        const float travel = glm::length(offset);
        if (travel > cTapTravelInches * dpi)
            mDragging = true;
        // At 160 dpi full deflection is 72 pixels, so a drag of 36 pixels to the right gives (0.5,
        // 0). Dragging lasts until release, so the thumb may return to its origin, where the
        // length check avoids a division by zero.
        if (mDragging && travel > 0.0f)
            mStick = offset / travel * glm::min(travel / (cStickRadiusInches * dpi), 1.0f);
        return;
    }
    const glm::vec2 pad = input.GamepadStick();
    mStick = glm::length(pad) > 0.0f ? pad : input.KeyboardStick();
}

} // namespace Playground
