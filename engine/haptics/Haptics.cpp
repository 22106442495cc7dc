/*
 * Maps a requested kind to motor strengths, offers the result to the backend if there is one, and
 * records the request and its outcome in a bounded trace. Trace times come from a clock that only
 * Update advances, so pulses requested between two updates carry the same time.
 */
#include "engine/haptics/Haptics.h"

#include "engine/haptics/detail/IHapticsBackend.h"
#include "engine/log/Log.h"

#include <algorithm>

namespace Engine
{

Haptics::Haptics(const HapticsSettings& settings)
    : Haptics(settings, settings.useControllers ? Detail::CreateSdlRumbleBackend() : nullptr)
{
}

Haptics::Haptics(const HapticsSettings& settings, std::unique_ptr<Detail::IHapticsBackend> backend)
    : mBackend(std::move(backend)), mTraceCapacity(std::max<std::size_t>(1, settings.traceCapacity))
{
    if (settings.useControllers && !mBackend)
        Log::InfoFrom("Haptics", "no controller support; pulses are only traced");
}

Haptics::~Haptics() = default;

void Haptics::Pulse(EHapticKind kind)
{
    const HapticRumble rumble = RumbleFor(kind);
    const bool delivered = mBackend && !rumble.IsSilent() && mBackend->Rumble(rumble);
    // The constructor raises a capacity of 0 to 1, so a full trace is never empty when its oldest
    // entry is dropped.
    if (mTrace.size() >= mTraceCapacity)
        mTrace.pop_front();
    mTrace.push_back({++mSequence, kind, mClock, delivered});
}

bool Haptics::HasDevice() const
{
    return mBackend && mBackend->HasDevice();
}

std::string Haptics::DeviceName() const
{
    return mBackend ? mBackend->DeviceName() : std::string();
}

void Haptics::Update(float unscaledDeltaSeconds)
{
    if (unscaledDeltaSeconds > 0.0f)
        mClock += unscaledDeltaSeconds;
    if (mBackend)
        mBackend->Update(unscaledDeltaSeconds);
}

} // namespace Engine
