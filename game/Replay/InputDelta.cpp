/*
 * Works out what changed between two device input states, and plays such a change back onto a
 * state. Between fills only the fields that differ, and Apply touches only the parts whose fields
 * are filled. KeyMask packs the keys into bits for Between, and Apply unpacks the same bit order.
 */
#include "game/Replay/InputDelta.h"

namespace DefaultNamespace
{
namespace
{
constexpr int cKeys = static_cast<int>(Engine::EKey::Count);

bool SameTouches(const std::vector<Engine::TouchPoint>& a, const std::vector<Engine::TouchPoint>& b)
{
    if (a.size() != b.size())
        return false;
    // Compares by index, so the same fingers in another order count as a change.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].id != b[i].id || a[i].position != b[i].position)
            return false;
    return true;
}
} // namespace

std::uint32_t InputDelta::KeyMask(const Engine::InputState& state, bool pressed)
{
    // One bit per key, so cKeys may be at most 32. Key 3 alone gives 1 << 3 = 8.
    std::uint32_t mask = 0;
    for (int k = 0; k < cKeys; ++k)
    {
        const auto key = static_cast<Engine::EKey>(k);
        if (pressed ? state.KeyPressedThisFrame(key) : state.KeyHeld(key))
            mask |= 1u << k;
    }
    return mask;
}

ReplayInput InputDelta::Between(const Engine::InputState& before, const Engine::InputState& after,
                                std::uint64_t frame)
{
    ReplayInput delta;
    delta.frame = frame;
    // When the last finger lifts, this stores an empty list, which is not the same as no value:
    // Apply then cancels the touches instead of leaving them.
    if (!SameTouches(before.Touches(), after.Touches()))
        delta.touches = after.Touches();
    const std::uint32_t held = KeyMask(after, false);
    const std::uint32_t pressed = KeyMask(after, true);
    // A frame with a key pressed is always written; the flags clear by
    // themselves at the next frame's start, on both sides.
    if (held != KeyMask(before, false) || pressed != 0)
    {
        delta.keysHeld = held;
        delta.keysPressed = pressed;
    }
    if (after.GamepadStick() != before.GamepadStick())
        delta.stick = after.GamepadStick();
    if (after.ScreenSize() != before.ScreenSize() || after.ReportedDpi() != before.ReportedDpi())
    {
        delta.screen = after.ScreenSize();
        delta.dpi = after.ReportedDpi();
    }
    return delta;
}

void InputDelta::Apply(const ReplayInput& delta, Engine::InputState& state)
{
    if (delta.screen)
        state.SetScreen(*delta.screen, delta.dpi.value_or(0.0f));
    if (delta.touches)
    {
        // The list is the whole new set, so the old touches must go before the new ones are
        // pressed in list order.
        state.CancelAllTouches();
        for (const Engine::TouchPoint& touch : *delta.touches)
            state.PointerDown(touch.id, touch.position);
    }
    if (delta.keysHeld || delta.keysPressed)
    {
        const std::uint32_t held = delta.keysHeld.value_or(0);
        const std::uint32_t pressed = delta.keysPressed.value_or(0);
        // Goes through all keys, not just the set bits, so that a key missing from the mask is
        // released.
        for (int k = 0; k < cKeys; ++k)
            state.RestoreKey(static_cast<Engine::EKey>(k), (held >> k) & 1u, (pressed >> k) & 1u);
    }
    if (delta.stick)
        state.SetGamepadStick(*delta.stick);
}

} // namespace DefaultNamespace
