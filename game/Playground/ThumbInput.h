#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <functional>
#include <optional>

namespace Engine
{
class InputState;
}

namespace Playground
{

// One thumb as a game reads it: a floating stick that appears where the
// thumb goes down and points towards where it is dragged, and taps (a short
// touch that hardly moved). The mouse's left button is a thumb too; without
// a touch, the gamepad's left stick and then the keyboard (arrows / WASD)
// steer.
class ThumbInput
{
public:
    // Full deflection at this drag distance, and the most a tap may travel.
    static constexpr float cStickRadiusInches = 0.45f;
    static constexpr float cTapTravelInches = 0.08f;
    static constexpr float cTapSeconds = 0.3f;

    // Whether a screen point (pixels, bottom-left origin) is on the interface.
    using PointerFilter = std::function<bool(const glm::vec2&)>;

    // Once per frame. `ignorePointer` while a debug panel uses the mouse. A
    // touch that goes down where `overUi` says the interface is belongs to
    // the interface until it lifts: it neither steers nor taps.
    void Sample(const Engine::InputState& input, float deltaSeconds, bool ignorePointer = false,
                const PointerFilter& overUi = {});

    // In [-1, 1]^2, +y up the screen (away from the player's view).
    glm::vec2 Stick() const { return mStick; }
    bool IsDragging() const { return mDragging; }
    // Screen position (pixels, bottom-left origin) of a tap that ended this frame.
    std::optional<glm::vec2> Tap() const { return mTap; }

private:
    std::int64_t mTouchId = 0;
    bool mDown = false;
    // The touch is the interface's, not the game's.
    bool mClaimedByUi = false;
    bool mDragging = false;
    glm::vec2 mOrigin{0.0f};
    glm::vec2 mLast{0.0f};
    float mHeldSeconds = 0.0f;
    glm::vec2 mStick{0.0f};
    std::optional<glm::vec2> mTap;
};

} // namespace Playground
