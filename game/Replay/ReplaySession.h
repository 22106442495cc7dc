#pragma once

#include "game/Replay/ReplayFile.h"
#include "game/Replay/ReplayPlayer.h"

#include <optional>
#include <string>

namespace Engine
{
class Application;
}

namespace DefaultNamespace
{

// The command line's side of replays: reading one (refused, with the
// reason, when it is broken or from another build), writing one so a crash
// mid-write leaves no half file, and playing one to its end in a running
// application with a report of `key: value` lines.
class ReplaySession
{
public:
    // Replays are small; anything bigger than this is not one.
    static constexpr std::size_t cMaxFileBytes = 64u << 20;

    static std::optional<ReplayFile> Load(const std::string& path, std::string& error);
    // Whether this build may play `file`; `error` says why not.
    static bool IsPlayable(const ReplayFile& file, std::string& error);
    [[nodiscard]] static bool Save(const std::string& path, const ReplayFile& file, std::string& error);

    // Runs the frames left to the recording's end (stopping at the first
    // divergence), paced from `file.showFrom` on when `paced`; prints the
    // report and returns the exit status (0 exact, 1 diverged).
    static int Play(Engine::Application& application, ReplayPlayer& player, const ReplayFile& file, bool paced);
    static std::string DivergenceText(const ReplayPlayer::Divergence& divergence);
};

} // namespace DefaultNamespace
