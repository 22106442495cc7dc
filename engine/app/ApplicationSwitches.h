#pragma once

namespace Engine
{

class FrameLimiter;
class QualitySettings;
class Window;

// The application-wide switches the composition root sets (frame rate,
// vertical sync, the logger, the quality level), bound in the project
// context so game contexts reach them by injection:
//   in.Get(switches);  // std::shared_ptr<ApplicationSwitches>
//   switches->SetVSyncCount(0); switches->SetTargetFrameRate(60); switches->SetLoggerEnabled(false);
// Main thread only.
class ApplicationSwitches
{
public:
    // `window` may be null (headless): vertical sync is then remembered but
    // nothing waits for a display. `quality` may be null (no renderer).
    ApplicationSwitches(FrameLimiter& limiter, Window* window, QualitySettings* quality);

    // Frames per second the runtime holds while vertical sync is off; 0 or
    // less is unlimited.
    void SetTargetFrameRate(int framesPerSecond);
    int TargetFrameRate() const { return mTargetFrameRate; }

    // Vertical blanks per frame, 0 to 4 (0 = off). While it is on, the
    // display paces frames and the target frame rate waits. A driver that
    // refuses leaves it off.
    void SetVSyncCount(int count);
    int VSyncCount() const { return mVSyncCount; }

    // The engine logger (off in the shipped game; errors forced through
    // Log::Forced still show).
    void SetLoggerEnabled(bool enabled);
    bool IsLoggerEnabled() const;

    // -1 and 0 when there is no renderer.
    int QualityLevel() const;
    int QualityLevelCount() const;
    // Out of range is reported and refused.
    void SetQualityLevel(int level, bool applyExpensiveChanges = true);

private:
    void ApplyPacing();

    FrameLimiter& mLimiter;
    Window* mWindow;
    QualitySettings* mQuality;
    int mTargetFrameRate;
    int mVSyncCount = 0;
};

} // namespace Engine
