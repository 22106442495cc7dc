/*
 * Passes application-wide switches on to the frame limiter, window, logger and quality settings,
 * none of which it owns. Frame rate and vertical sync meet in ApplyPacing, which lets either the
 * display or the limiter pace frames, so both setters end there.
 */
#include "engine/app/ApplicationSwitches.h"

#include "engine/core/Assert.h"
#include "engine/log/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/QualitySettings.h"
#include "engine/time/FrameLimiter.h"

#include <algorithm>

namespace Engine
{

ApplicationSwitches::ApplicationSwitches(FrameLimiter& limiter, Window* window, QualitySettings* quality)
    : mLimiter(limiter), mWindow(window), mQuality(quality), mTargetFrameRate(limiter.TargetFrameRate())
{
}

void ApplicationSwitches::SetTargetFrameRate(int framesPerSecond)
{
    mTargetFrameRate = framesPerSecond;
    ApplyPacing();
}

void ApplicationSwitches::SetVSyncCount(int count)
{
    // Out-of-range counts are pulled in: 7 becomes 4 and -1 becomes 0.
    const int wanted = std::clamp(count, 0, 4);
    // Without a display nothing would pace the frames: remember the wish,
    // keep the limiter.
    if (mWindow && !mWindow->SetSwapInterval(wanted))
        mVSyncCount = 0;
    else
        mVSyncCount = wanted;
    ApplyPacing();
}

void ApplicationSwitches::ApplyPacing()
{
    const bool displayPaces = mVSyncCount > 0 && mWindow != nullptr;
    // Zero lifts the limit so that frames are not held back twice. With a target of 60, turning
    // sync on passes 0, and turning it off passes the remembered 60 again.
    mLimiter.SetTargetFrameRate(displayPaces ? 0 : mTargetFrameRate);
}

void ApplicationSwitches::SetLoggerEnabled(bool enabled)
{
    Log::SetEnabled(enabled);
}

bool ApplicationSwitches::IsLoggerEnabled() const
{
    return Log::IsEnabled();
}

int ApplicationSwitches::QualityLevel() const
{
    return mQuality ? mQuality->CurrentIndex() : -1;
}

int ApplicationSwitches::QualityLevelCount() const
{
    return mQuality ? mQuality->LevelCount() : 0;
}

void ApplicationSwitches::SetQualityLevel(int level, bool applyExpensiveChanges)
{
    if (VL_VERIFY(mQuality != nullptr, "There is no renderer whose quality level could be set"))
        mQuality->SetLevel(level, applyExpensiveChanges);
}

} // namespace Engine
