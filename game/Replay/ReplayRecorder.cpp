/*
 * Builds the replay file while the game runs, one call of Capture per frame. Focus and pause
 * callbacks only queue their events; Capture attaches the queue to the input change of the frame
 * it is called for. Within Capture the order matters: check, requested save, rounding of touches,
 * then the difference from the previous state. Snapshot and LastSeconds work on copies, so
 * recording goes on unchanged after a save.
 */
#include "game/Replay/ReplayRecorder.h"

#include "engine/host/AppEvents.h"
#include "engine/platform/InputSystem.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/Replay/InputDelta.h"
#include "game/Replay/SessionChecksum.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace DefaultNamespace
{

ReplayRecorder::ReplayRecorder(Engine::InputSystem& input, Engine::AppEvents& events, Engine::World& world,
                               ReplayFile header)
    : mInput(input), mWorld(world), mFile(std::move(header))
{
    // Only the header's start data is kept; a list left in it would mix into this session.
    mFile.inputs.clear();
    mFile.checks.clear();
    // Once a second of frame time.
    mCheckEvery = std::max<std::uint64_t>(1, static_cast<std::uint64_t>(std::lround(1.0 / mFile.fixedDelta)));
    mFocus = events.FocusChange.Subscribe(
        [this](bool focused)
        { mPending.push_back(focused ? ReplayInput::EEvent::FocusGained : ReplayInput::EEvent::FocusLost); });
    mPause = events.PauseChange.Subscribe(
        [this](bool paused)
        { mPending.push_back(paused ? ReplayInput::EEvent::Paused : ReplayInput::EEvent::Resumed); });
    mInput.SetRecorder([this](Engine::InputState& state) { Capture(state); });
}

ReplayRecorder::~ReplayRecorder()
{
    mInput.SetRecorder({});
}

void ReplayRecorder::Capture(Engine::InputState& state)
{
    // Frames already run: the state checked here is the one the last frame
    // left, and this frame's input is numbered by it.
    const std::uint64_t frame = mWorld.GetTime().FrameCount();
    // With a frame time of 0.02 s the interval is 50, giving checks at 50, 100, 150. The
    // constructor's minimum of 1 keeps this from dividing by zero.
    if (frame > 0 && frame % mCheckEvery == 0)
        mFile.checks.push_back(SessionChecksum::Take(mWorld, frame));
    if (mSave)
    {
        // Emptied before the call, so the writer runs once and may itself ask for another save.
        const Writer save = std::exchange(mSave, {});
        save(LastSeconds(mSaveSeconds));
    }
    // Loops over a copy because PointerMove changes the state's touches.
    for (const Engine::TouchPoint& touch : std::vector<Engine::TouchPoint>(state.Touches()))
        state.PointerMove(touch.id, glm::round(touch.position));
    ReplayInput delta = InputDelta::Between(mPrevious, state, frame);
    delta.events = std::move(mPending);
    // A moved-from vector has no promised content; clearing makes it surely empty.
    mPending.clear();
    if (!delta.IsEmpty())
        mFile.inputs.push_back(std::move(delta));
    // Kept after the rounding, so the next difference starts from what the game saw.
    mPrevious = state;
}

ReplayFile ReplayRecorder::Snapshot() const
{
    ReplayFile file = mFile;
    file.endFrame = mWorld.GetTime().FrameCount();
    // A periodic check may already stand at this frame; a second one would only repeat it.
    if (file.checks.empty() || file.checks.back().frame != file.endFrame)
        file.checks.push_back(SessionChecksum::Take(mWorld, file.endFrame));
    return file;
}

void ReplayRecorder::SaveLastSeconds(double seconds, Writer writer)
{
    mSaveSeconds = seconds;
    mSave = std::move(writer);
}

ReplayFile ReplayRecorder::LastSeconds(double seconds) const
{
    ReplayFile file = Snapshot();
    // 10 s at 0.02 s a frame is 500 frames: an end at 1200 shows from 700, an end at 300 from 0.
    // Negative seconds count as 0.
    const auto frames = static_cast<std::uint64_t>(std::max(0.0, seconds) / mFile.fixedDelta);
    file.showFrom = file.endFrame > frames ? file.endFrame - frames : 0;
    return file;
}

} // namespace DefaultNamespace
