#pragma once

#include "engine/core/Event.h"
#include "engine/platform/InputState.h"
#include "game/Replay/ReplayFile.h"

#include <cstdint>
#include <functional>

namespace Engine
{
class AppEvents;
class InputSystem;
class World;
} // namespace Engine

namespace DefaultNamespace
{

// Writes down a session as it is played: it sits after the input stage's
// feed (the device's events and any scripted thumb are already in), keeps
// what changed in the frame's input and the application's focus and pause
// changes, and once a second takes the game's checksum. Touches are snapped
// to whole pixels before the game reads them, so what the file holds is
// exactly what the game saw.
//
// It must be made before the run's first frame and expects the fixed frame
// time (a variable one cannot be replayed). The input stage, the events and
// the world must outlive it; it removes itself from the input stage.
class ReplayRecorder
{
public:
    // `header` says how the run was started (build, seed, saved files...).
    ReplayRecorder(Engine::InputSystem& input, Engine::AppEvents& events, Engine::World& world,
                   ReplayFile header);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // The recording so far, closed with a check of the state now: what a
    // finished run writes. Between frames only (the check must see a
    // frame's end, as the replay will).
    ReplayFile Snapshot() const;
    // The same session, marked to be shown from `seconds` before now: a
    // replay must start where the session started (only from there is the
    // state known), so it runs quietly up to that frame.
    ReplayFile LastSeconds(double seconds) const;

    // Asked in the middle of a frame (a console button): hands `writer` the
    // last `seconds` at the next frame boundary.
    using Writer = std::function<void(const ReplayFile&)>;
    void SaveLastSeconds(double seconds, Writer writer);

    std::uint64_t CheckInterval() const { return mCheckEvery; }

private:
    void Capture(Engine::InputState& state);

    Engine::InputSystem& mInput;
    Engine::World& mWorld;
    ReplayFile mFile;
    Engine::InputState mPrevious;
    std::vector<ReplayInput::EEvent> mPending;
    Writer mSave;
    double mSaveSeconds = 0.0;
    std::uint64_t mCheckEvery = 60;
    Engine::ScopedConnection mFocus;
    Engine::ScopedConnection mPause;
};

} // namespace DefaultNamespace
