#pragma once

#include "engine/render/IOverlayPass.h"
#include "engine/ui/canvas/EventSystem.h"

#include <cstdint>
#include <vector>

namespace Engine
{

class InputState;

// The interface's place in the frame. As the render system's overlay pass
// it tells every root canvas the size of the target, refreshes its layout,
// composes its batches (reused when nothing changed) and draws them over
// the cameras' image: world canvases first (through their camera, hidden
// by nearer scene geometry), then camera canvases, then overlays, each by
// sorting order.
class UiSystem final : public IOverlayPass
{
public:
    void Draw(World& world, IRenderer& renderer) override;
    // Layout and batching without drawing (tests, benchmarks, headless runs).
    static void Prepare(World& world, glm::ivec2 screenSize);
};

// The platform's touch state as the event system's pointer: the finger that
// pressed first (the mouse's left button on desktop), followed by its id
// until it lifts, whatever other fingers do meanwhile. Fingers that were
// already down while it held the pointer do not take it over when it lifts;
// only a finger that lands afterwards presses again. The input drops a
// finger when it lifts, so the release is reported where the finger was
// last seen: a click lands on what was under it.
class InputStatePointerSource final : public IPointerSource
{
public:
    explicit InputStatePointerSource(const InputState& input) : mInput(input) {}
    PointerSample Sample() override;

private:
    const InputState& mInput;
    glm::vec2 mLast{0.0f};
    bool mLatched = false;
    std::int64_t mId = 0;
    // Other fingers seen down while the pointer was held.
    std::vector<std::int64_t> mBystanders;
};

} // namespace Engine
