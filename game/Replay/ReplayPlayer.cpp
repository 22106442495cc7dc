/*
 * Feeds the game recorded input in place of the device's and checks that the run stays the same.
 * Each call of Feed first settles the checks due at the current frame, then raises that frame's
 * recorded events and updates a mirrored input state, which it hands to the game. Two cursors, one
 * into the file's inputs and one into its checks, only move forward, so both lists must be in
 * frame order.
 */
#include "game/Replay/ReplayPlayer.h"

#include "engine/host/AppEvents.h"
#include "engine/platform/InputSystem.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/Replay/InputDelta.h"
#include "game/Replay/SessionChecksum.h"

namespace DefaultNamespace
{

ReplayPlayer::ReplayPlayer(Engine::InputSystem& input, Engine::AppEvents& events, Engine::World& world,
                           const ReplayFile& file)
    : mInput(input), mEvents(events), mWorld(world), mFile(file)
{
    mInput.SetDeviceFocusIgnored(true);
    mInput.SetFeed([this](Engine::InputState& state) { Feed(state); });
}

ReplayPlayer::~ReplayPlayer()
{
    // The feed holds `this`, so it is taken out before the player goes away.
    mInput.SetFeed({});
    mInput.SetDeviceFocusIgnored(false);
}

bool ReplayPlayer::IsAtEnd() const
{
    return mWorld.GetTime().FrameCount() >= mFile.endFrame;
}

void ReplayPlayer::CompareDue()
{
    const std::uint64_t frame = mWorld.GetTime().FrameCount();
    // The cursor moves past a check as it is taken, so a second call at the same frame compares
    // nothing twice.
    while (mNextCheck < mFile.checks.size() && mFile.checks[mNextCheck].frame <= frame)
    {
        const ReplayCheck& recorded = mFile.checks[mNextCheck++];
        // After the first divergence, due checks are still consumed but neither compared nor
        // counted.
        if (mDivergence)
            continue;
        if (recorded.frame < frame)
        {
            // Frames only move one at a time; a check behind the clock was
            // never compared, which is no match.
            mDivergence = Divergence{recorded.frame, mLastMatch, {"the check was not reached"}, {}};
            continue;
        }
        ++mCompared;
        const ReplayCheck now = SessionChecksum::Take(mWorld, frame);
        std::vector<std::string> what = recorded.Differences(now);
        if (what.empty())
            mLastMatch = frame;
        else
            mDivergence = Divergence{frame, mLastMatch, std::move(what), SessionChecksum::ShownScreens(mWorld)};
    }
}

void ReplayPlayer::Feed(Engine::InputState& state)
{
    // Checks first: the recorder took them at this point too, before the
    // frame's input.
    CompareDue();
    const std::uint64_t frame = mWorld.GetTime().FrameCount();
    mMirror.BeginFrame();
    // Frames without changes have no entry; the mirror then carries the last state on. With
    // entries for frames 10 and 14, frames 11 to 13 pass this test by.
    if (mNextInput < mFile.inputs.size() && mFile.inputs[mNextInput].frame == frame)
    {
        const ReplayInput& input = mFile.inputs[mNextInput++];
        for (const ReplayInput::EEvent event : input.events)
            switch (event)
            {
            case ReplayInput::EEvent::FocusLost:
            case ReplayInput::EEvent::FocusGained:
                mEvents.RaiseFocus(event == ReplayInput::EEvent::FocusGained);
                break;
            case ReplayInput::EEvent::Paused:
            case ReplayInput::EEvent::Resumed:
                mEvents.RaisePause(event == ReplayInput::EEvent::Paused);
                break;
            }
        InputDelta::Apply(input, mMirror);
    }
    state = mMirror;
}

} // namespace DefaultNamespace
