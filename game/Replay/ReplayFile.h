#pragma once

#include "engine/platform/InputState.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace DefaultNamespace
{

// The state of the game a replay compares once a second (and at the end):
// order-free hashes of where the characters and bodies are, the kills, the
// wallet and the screens shown. Equal checks at every second mean the
// replay took the recorded run's path.
struct ReplayCheck
{
    std::uint64_t frame = 0;
    std::uint32_t bodies = 0;
    std::uint32_t characters = 0;
    int kills = 0;
    int currency = 0;
    std::uint32_t screens = 0;

    // "bodies", "characters", ... for each field that differs from `other`.
    std::vector<std::string> Differences(const ReplayCheck& other) const;
    bool operator==(const ReplayCheck&) const = default;
};

// What changed in the device input before frame `frame` (counted from 0,
// the first frame of the run). Only what changed is kept: a still finger
// costs nothing.
struct ReplayInput
{
    // An application event of the frame, in the order it was raised.
    enum class EEvent : std::uint8_t
    {
        FocusLost,
        FocusGained,
        Paused,
        Resumed,
    };

    std::uint64_t frame = 0;
    // Whole pixels, in press order; set when the list or a position moved.
    std::optional<std::vector<Engine::TouchPoint>> touches;
    // Bit i is key i (Engine::EKey): held, and pressed this frame.
    std::optional<std::uint32_t> keysHeld;
    std::optional<std::uint32_t> keysPressed;
    std::optional<glm::vec2> stick;
    std::optional<glm::ivec2> screen;
    std::optional<float> dpi;
    std::vector<EEvent> events;

    bool IsEmpty() const;
};

// The file a recorded session becomes: how the run was started (the build,
// the seed, the frame time, the scene and channel choices, the saved
// progress), the input frame by frame, the checks, and where it ended.
// A small text file, one record per line; see game/Replay/README.md.
struct ReplayFile
{
    static constexpr int cVersion = 1;

    // A file of the data folder as it was when the run started; absent
    // files are recorded as such so a replay starts without them too.
    struct SavedFile
    {
        std::string name;
        std::optional<std::string> bytes;
    };

    std::string build;
    std::uint64_t seed = 0;
    float fixedDelta = 1.0f / 60.0f;
    std::string scene;
    std::string channel;
    std::string readiness;
    std::string cohort;
    std::uint64_t cohortSeed = 0;
    // The first frame of interest: a replay runs to it without showing
    // (a saved "last minute" of a longer session starts there).
    std::uint64_t showFrom = 0;
    std::vector<SavedFile> files;
    std::vector<ReplayInput> inputs;
    std::vector<ReplayCheck> checks;
    std::uint64_t endFrame = 0;

    // The data-folder files a replay carries: nothing else may be named,
    // so a file cannot make a replay write outside its own folder.
    static bool IsSavedFileName(const std::string& name);

    std::string ToText() const;
    // Null and `error` ("line N: why") when the text is not a whole,
    // well-formed replay.
    static std::optional<ReplayFile> Parse(const std::string& text, std::string& error);
};

} // namespace DefaultNamespace
