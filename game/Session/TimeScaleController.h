#pragma once

#include <cstdint>
#include <memory>

namespace Engine
{
class Time;
}

namespace DefaultNamespace
{

// Why the game is held still. Each reason is held and released on its own,
// so the app coming back to the front does not resume a game that the quit
// dialog still holds, and closing the dialog does not resume a game that
// is in the background.
enum class EPauseReason : std::uint8_t
{
    Focus = 1 << 0,
    QuitDialog = 1 << 1,
    Advertisement = 1 << 2,
};

// The one owner of the global time scale. Flows set the scale they want
// (the loss slow motion, the hit-stop, the revive) with SetScale; pauses
// hold it at 0 without forgetting that scale, and releasing the last pause
// restores it, whatever it was. A SetScale while paused is remembered and
// applied when the pause ends.
//
// Plain object bound in the main context; main thread only.
class TimeScaleController
{
public:
    explicit TimeScaleController(std::shared_ptr<Engine::Time> time);

    // The scale the game runs at when nothing holds it (never negative).
    float Scale() const { return mScale; }
    void SetScale(float scale);

    void Hold(EPauseReason reason);
    void Release(EPauseReason reason);
    bool IsHeld(EPauseReason reason) const;
    bool IsPaused() const { return mHolds != 0; }

    // The melee hit-stop: a brief ceiling over the flows' scale. It never
    // writes that scale, so when the ceiling lifts the game runs at exactly
    // what it ran at before, whatever a flow did meanwhile (the loss slow
    // motion keeps sliding down underneath, a pause still holds 0).
    void SetCeiling(float ceiling);
    void ClearCeiling();
    bool HasCeiling() const { return mCeiling >= 0.0f; }
    float Ceiling() const { return mCeiling; }
    // What the clock runs at now: 0 while paused, else the flows' scale
    // under the ceiling.
    float EffectiveScale() const;

private:
    void Apply();

    std::shared_ptr<Engine::Time> mTime;
    float mScale = 1.0f;
    std::uint8_t mHolds = 0;
    float mCeiling = -1.0f; // none
};

} // namespace DefaultNamespace
