#pragma once

#include "engine/platform/InputState.h"
#include "game/Replay/ReplayFile.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engine
{
class AppEvents;
class InputSystem;
class World;
} // namespace Engine

namespace DefaultNamespace
{

// Plays a recorded session back: as the input stage's feed it stands in for
// the device (the window's own touches, keys and focus changes are
// overwritten or ignored), puts each frame's recorded input and application
// events back, and compares the game's checksum wherever the recording took
// one. The first check that differs is kept with what differs.
//
// The run must be started exactly as the recording's was (the same seed,
// frame time, scene, choices and saved files: ReplaySession does that) and
// this must be made before its first frame. The input stage, the events and
// the world must outlive it.
class ReplayPlayer
{
public:
    struct Divergence
    {
        // The first check that differs, and the last one that matched (0:
        // none had been compared yet).
        std::uint64_t frame = 0;
        std::uint64_t lastMatch = 0;
        std::vector<std::string> what;
        // The screens shown when it was found.
        std::string screens;
    };

    ReplayPlayer(Engine::InputSystem& input, Engine::AppEvents& events, Engine::World& world,
                 const ReplayFile& file);
    ~ReplayPlayer();
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    // Every recorded frame has run.
    bool IsAtEnd() const;
    // Compares the checks due now (between frames); the run's end calls it
    // once more for the final one.
    void CompareDue();
    const std::optional<Divergence>& FirstDivergence() const { return mDivergence; }
    std::size_t ChecksCompared() const { return mCompared; }
    std::size_t CheckCount() const { return mFile.checks.size(); }

private:
    void Feed(Engine::InputState& state);

    Engine::InputSystem& mInput;
    Engine::AppEvents& mEvents;
    Engine::World& mWorld;
    const ReplayFile& mFile;
    Engine::InputState mMirror;
    std::size_t mNextInput = 0;
    std::size_t mNextCheck = 0;
    std::size_t mCompared = 0;
    std::uint64_t mLastMatch = 0;
    std::optional<Divergence> mDivergence;
};

} // namespace DefaultNamespace
