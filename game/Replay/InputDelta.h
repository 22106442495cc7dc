#pragma once

#include "game/Replay/ReplayFile.h"

namespace DefaultNamespace
{

// The step between two frames' device input, and back: Between(a, b)
// applied to a copy of `a` gives `b` (touches, keys with their "pressed
// this frame" flags, the gamepad stick, the screen).
class InputDelta
{
public:
    static ReplayInput Between(const Engine::InputState& before, const Engine::InputState& after,
                               std::uint64_t frame);
    // `state` must have begun its frame (BeginFrame): flags not named by
    // the delta read as not pressed.
    static void Apply(const ReplayInput& delta, Engine::InputState& state);
    // Bit i set when key i is held (or pressed, with `pressed`).
    static std::uint32_t KeyMask(const Engine::InputState& state, bool pressed);
};

} // namespace DefaultNamespace
