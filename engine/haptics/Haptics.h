#pragma once

#include "engine/host/IHapticsSystem.h"

#include "engine/haptics/EHapticKind.h"
#include "engine/haptics/HapticRumble.h"
#include "engine/haptics/HapticTraceEntry.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <string>

namespace Engine
{

namespace Detail
{
class IHapticsBackend;
}

struct HapticsSettings
{
    // Use the first game controller that can rumble. Off: pulses are only
    // traced (tests, tools).
    bool useControllers = true;
    // Most recent pulses kept in the trace.
    std::size_t traceCapacity = 1024;
};

// Short vibrations on request. On the desktop they go to a game controller's
// rumble motors when one is connected, and nowhere otherwise (there is no
// fallback to anything else). Every request, delivered or not, is appended to
// a trace that tests and the debug console read.
//
// Main thread only; Update() once per frame with the unscaled frame time.
// Controllers plugged in later are found by Update, through the frame's SDL
// event pump (run by the window code).
class Haptics final : public IHapticsSystem
{
public:
    explicit Haptics(const HapticsSettings& settings = {});
    // For tests: a given backend (null means none).
    Haptics(const HapticsSettings& settings, std::unique_ptr<Detail::IHapticsBackend> backend);
    ~Haptics() override;
    Haptics(const Haptics&) = delete;
    Haptics& operator=(const Haptics&) = delete;

    // One pulse. A new pulse replaces one still running.
    void Pulse(EHapticKind kind);

    bool HasDevice() const;
    std::string DeviceName() const;

    const std::deque<HapticTraceEntry>& Trace() const { return mTrace; }
    void ClearTrace() { mTrace.clear(); }

    void Update(float unscaledDeltaSeconds) override;

private:
    std::unique_ptr<Detail::IHapticsBackend> mBackend;
    std::deque<HapticTraceEntry> mTrace;
    std::size_t mTraceCapacity;
    std::uint64_t mSequence = 0;
    double mClock = 0.0;
};

} // namespace Engine
