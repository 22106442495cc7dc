/*
 * Ends a frame by waiting out its budget and measuring its length.
 */
#include "engine/time/FrameLimiter.h"

#include <thread>

namespace Engine
{

float FrameLimiter::EndFrame()
{
    if (mTarget > 0)
    {
        const auto budget =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / mTarget));
        const auto deadline = mFrameStart + budget;
        const auto spinMargin = std::chrono::microseconds(500);
        auto now = Clock::now();
        // Sleeping may wake late, hence the margin; an overdue frame waits nowhere.
        if (deadline - now > spinMargin)
            std::this_thread::sleep_until(deadline - spinMargin);
        while (Clock::now() < deadline)
        {
        }
    }
    const auto now = Clock::now();
    const float seconds = std::chrono::duration<float>(now - mFrameStart).count();
    // Taken after the wait, so the next budget begins where this one ended.
    mFrameStart = now;
    return seconds;
}

} // namespace Engine
