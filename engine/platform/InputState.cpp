/*
 * Keeps the touches, keys, stick and screen values of the current frame, built from platform
 * events. BeginFrame drops the pressed flags but leaves held keys and touches alone, so it has to
 * run before the frame's events arrive. Touches sit in one list in press order and are found by
 * id; keys use two arrays indexed by EKey.
 */
#include "engine/platform/InputState.h"

#include "engine/core/Assert.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace Engine
{

void InputState::BeginFrame()
{
    mPressed.fill(false);
}

// A bad index yields a shared default touch; otherwise the reference lasts only until the touch
// list changes.
const TouchPoint& InputState::Touch(int index) const
{
    static const TouchPoint none;
    if (!VL_VERIFY(index >= 0 && index < TouchCount(),
                   "InputState: no touch {} ({} touching); ask TouchCount first", index, TouchCount()))
        return none;
    return mTouches[static_cast<std::size_t>(index)];
}

glm::vec2 InputState::KeyboardStick() const
{
    glm::vec2 stick(0.0f);
    if (KeyHeld(EKey::Left) || KeyHeld(EKey::A))
        stick.x -= 1.0f;
    if (KeyHeld(EKey::Right) || KeyHeld(EKey::D))
        stick.x += 1.0f;
    if (KeyHeld(EKey::Down) || KeyHeld(EKey::S))
        stick.y -= 1.0f;
    if (KeyHeld(EKey::Up) || KeyHeld(EKey::W))
        stick.y += 1.0f;
    // Right plus Up gives (1, 1), scaled to about (0.71, 0.71) so diagonals are no stronger;
    // opposite keys cancel out.
    const float length = glm::length(stick);
    return length > 1.0f ? stick / length : stick;
}

TouchPoint* InputState::Find(std::int64_t id)
{
    for (TouchPoint& touch : mTouches)
        if (touch.id == id)
            return &touch;
    return nullptr;
}

void InputState::PointerDown(std::int64_t id, const glm::vec2& position)
{
    // A down for a finger already down (a lost up event) just moves it.
    if (TouchPoint* touch = Find(id))
    {
        touch->position = position;
        return;
    }
    mTouches.push_back({id, position});
}

void InputState::PointerMove(std::int64_t id, const glm::vec2& position)
{
    if (TouchPoint* touch = Find(id))
        touch->position = position;
}

void InputState::PointerUp(std::int64_t id, const glm::vec2& position)
{
    (void)position;
    // Erasing keeps the order of the rest, so the next oldest finger becomes index 0.
    std::erase_if(mTouches, [id](const TouchPoint& touch) { return touch.id == id; });
}

void InputState::CancelAllTouches()
{
    mTouches.clear();
}

void InputState::SetScreen(const glm::ivec2& sizePixels, float reportedDpi)
{
    mScreenSize = sizePixels;
    mReportedDpi = reportedDpi;
    mDpi = reportedDpi > 1.0f ? reportedDpi : cFallbackDpi;
}

void InputState::SetKey(EKey key, bool down)
{
    if (key == EKey::Count)
        return;
    // Only a change from up to down counts, so key repeat sets no new press.
    if (down && !mHeld[Index(key)])
        mPressed[Index(key)] = true;
    mHeld[Index(key)] = down;
    // Escape is the desktop's back key.
    if (key == EKey::Escape)
        SetKey(EKey::Back, down);
}

void InputState::RestoreKey(EKey key, bool held, bool pressedThisFrame)
{
    if (key == EKey::Count)
        return;
    // Escape is not mirrored to Back here; each key is restored separately.
    mHeld[Index(key)] = held;
    mPressed[Index(key)] = pressedThisFrame;
}

void InputState::SetGamepadStick(const glm::vec2& stick)
{
    const float length = glm::length(stick);
    mGamepadStick = length > 1.0f ? stick / length : stick;
}

} // namespace Engine
