#pragma once

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace Engine
{

// Keys the engine and game look at. Desktop only; a phone has the back key.
enum class EKey : std::uint8_t
{
    Escape,
    Back, // Android back; Escape raises it too
    Space,
    Enter,
    Up,
    Down,
    Left,
    Right,
    W,
    A,
    S,
    D,
    F1,
    F11,
    Count,
};

struct TouchPoint
{
    std::int64_t id = 0;      // stable while the finger is down; the mouse is cMouseTouchId
    glm::vec2 position{0.0f}; // pixels, origin bottom-left, y up
};

// The device input of one frame, filled from platform events and read by
// the game. Coordinates are in pixels of the drawable (high-DPI aware) with
// the origin at the bottom-left and y up, so "up on the screen" is +y and
// position / screen size * canvas size maps straight into the interface.
//
// The left mouse button acts as one finger (desktop play with one thumb);
// real touch screens report every finger in press order. Frame flags
// ("pressed this frame") hold from the event until the next BeginFrame.
class InputState
{
public:
    static constexpr std::int64_t cMouseTouchId = -1;
    // Reported when the display gives no density (0 on some devices).
    static constexpr float cFallbackDpi = 160.0f;

    // Call once per frame before events are pumped: clears frame flags.
    void BeginFrame();

    int TouchCount() const { return static_cast<int>(mTouches.size()); }
    // Touches in the order they went down; index 0 is "the first touch".
    const TouchPoint& Touch(int index) const;
    const std::vector<TouchPoint>& Touches() const { return mTouches; }

    glm::ivec2 ScreenSize() const { return mScreenSize; }
    // Dots per inch of the display; never 0 (see cFallbackDpi).
    float Dpi() const { return mDpi; }
    // The raw value the device reported (may be 0).
    float ReportedDpi() const { return mReportedDpi; }

    bool KeyHeld(EKey key) const { return mHeld[Index(key)]; }
    bool KeyPressedThisFrame(EKey key) const { return mPressed[Index(key)]; }
    // Escape on desktop, the back button on Android.
    bool BackPressedThisFrame() const { return KeyPressedThisFrame(EKey::Back); }

    // Second joystick sources in [-1, 1]^2, +y up: arrows / WASD and the
    // left stick of the first game controller (dead zone applied).
    glm::vec2 KeyboardStick() const;
    glm::vec2 GamepadStick() const { return mGamepadStick; }

    // Fed by the platform layer (and by tests).
    void PointerDown(std::int64_t id, const glm::vec2& position);
    void PointerMove(std::int64_t id, const glm::vec2& position);
    void PointerUp(std::int64_t id, const glm::vec2& position);
    void CancelAllTouches();
    void SetScreen(const glm::ivec2& sizePixels, float reportedDpi);
    void SetKey(EKey key, bool down);
    void SetGamepadStick(const glm::vec2& stick);
    // Puts one key exactly as a recording saw it, "pressed this frame"
    // included (SetKey derives that flag; a replay must not).
    void RestoreKey(EKey key, bool held, bool pressedThisFrame);

private:
    static std::size_t Index(EKey key) { return static_cast<std::size_t>(key); }
    TouchPoint* Find(std::int64_t id);

    std::vector<TouchPoint> mTouches;
    glm::ivec2 mScreenSize{0};
    float mDpi = cFallbackDpi;
    float mReportedDpi = 0.0f;
    std::array<bool, static_cast<std::size_t>(EKey::Count)> mHeld{};
    std::array<bool, static_cast<std::size_t>(EKey::Count)> mPressed{};
    glm::vec2 mGamepadStick{0.0f};
};

} // namespace Engine
