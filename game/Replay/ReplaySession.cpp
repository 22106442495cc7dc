/*
 * Moves replay files between disk and memory and runs a replay to a verdict. Load and Save report
 * failure through their result and an error text that starts with the path. IsPlayable is a
 * separate step that Load does not take, so a caller has to ask it before Play. Play alternates
 * comparing checks and running frames until the end, a divergence or a quit request, then prints
 * what happened.
 */
#include "game/Replay/ReplaySession.h"

#include "engine/app/Application.h"
#include "engine/host/AppEvents.h"
#include "engine/host/BuildIdentity.h"
#include "engine/time/FrameLimiter.h"

#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace DefaultNamespace
{

std::optional<ReplayFile> ReplaySession::Load(const std::string& path, std::string& error)
{
    // The error_code overloads report failure without throwing; a path that cannot be examined
    // counts as no file.
    std::error_code failed;
    if (!std::filesystem::is_regular_file(path, failed))
    {
        error = fmt::format("{}: no such replay file", path);
        return std::nullopt;
    }
    // Tested before reading, so an oversized file is never pulled into memory. A failed size query
    // returns the largest value and is refused here as well.
    if (std::filesystem::file_size(path, failed) > cMaxFileBytes || failed)
    {
        error = fmt::format("{}: too large for a replay", path);
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    // A stream that could not be opened has its fail bit set without end-of-file, and ends here.
    if (!in.good() && !in.eof())
    {
        error = fmt::format("{}: could not be read", path);
        return std::nullopt;
    }
    std::string why;
    std::optional<ReplayFile> file = ReplayFile::Parse(text, why);
    if (!file)
        error = fmt::format("{}: {}", path, why);
    return file;
}

bool ReplaySession::IsPlayable(const ReplayFile& file, std::string& error)
{
    // Compared as exact text, so an empty build id matches only an equally empty one; the message
    // shows it as "-".
    if (file.build != Engine::BuildIdentity::Id())
    {
        error = fmt::format("build mismatch: recorded by build {}, this is build {} (a replay is exact only in "
                            "the build that recorded it)",
                            file.build.empty() ? "-" : file.build, Engine::BuildIdentity::Id());
        return false;
    }
    return true;
}

bool ReplaySession::Save(const std::string& path, const ReplayFile& file, std::string& error)
{
    const std::string text = file.ToText();
    // The temporary file lies beside the target, so the rename stays within one file system and
    // replaces the old file in one step. The process id keeps two running games from writing to
    // the same temporary.
    const std::string temporary = path + ".part-" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Flushed inside the block so that a write that fails late, on a full disk for instance,
        // still shows in the stream's state. The block's end then closes the file before it is
        // renamed.
        out.flush();
        if (!out)
        {
            error = fmt::format("{}: could not be written", path);
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code failed;
    std::filesystem::rename(temporary, path, failed);
    if (failed)
    {
        // The message is built first, because the removal below reuses `failed` and would
        // overwrite the rename's reason.
        error = fmt::format("{}: {}", path, failed.message());
        std::filesystem::remove(temporary, failed);
        return false;
    }
    return true;
}

std::string ReplaySession::DivergenceText(const ReplayPlayer::Divergence& divergence)
{
    // Joined with "; " on one line, since the report keeps one key to a line.
    std::string what;
    for (const std::string& part : divergence.what)
        what += (what.empty() ? "" : "; ") + part;
    return fmt::format("diverged_at_frame: {}\nlast_match_frame: {}\ndiffers: {}\nscreens_shown: {}\n",
                       divergence.frame, divergence.lastMatch, what, divergence.screens);
}

int ReplaySession::Play(Engine::Application& application, ReplayPlayer& player, const ReplayFile& file, bool paced)
{
    Engine::Runtime& runtime = application.GetRuntime();
    Engine::FrameLimiter& limiter = runtime.Limiter();
    limiter.Reset();
    // Checks are compared between frames, so a divergence stops the run
    // right at the check that found it.
    for (player.CompareDue(); !player.IsAtEnd() && !player.FirstDivergence() && !runtime.Events().IsQuitRequested();
         player.CompareDue())
    {
        // Running a frame advances the frame count that the loop's end test, the checks and the
        // pacing all read.
        runtime.RunFrame(0.0f);
        // The count is read after the frame. With showFrom at 700, the first 699 frames run
        // without waiting and the limiter sets in with the one that brings the count to 700.
        if (paced && runtime.GetTime().FrameCount() >= file.showFrom)
            limiter.EndFrame();
    }
    player.CompareDue();
    const std::uint64_t frames = runtime.GetTime().FrameCount();
    std::string report = fmt::format("replay_frames: {}\nrecorded_frames: {}\nchecks_compared: {}/{}\n", frames,
                                     file.endFrame, player.ChecksCompared(), player.CheckCount());
    int status = 0;
    // The divergence is asked about first, because it also stops the run short of the end and
    // would otherwise be reported as an early quit. Too few frames without a divergence means the
    // game asked to quit. Only a run that passes both tests is exact.
    if (const auto& divergence = player.FirstDivergence())
    {
        report += "result: diverged\n" + DivergenceText(*divergence);
        status = 1;
    }
    else if (frames < file.endFrame)
    {
        report += fmt::format("result: diverged\ndiverged_at_frame: {}\ndiffers: the game quit before the "
                              "recording's end\n",
                              frames);
        status = 1;
    }
    else
        report += "result: exact\n";
    std::printf("%s", report.c_str());
    std::fflush(stdout);
    return status;
}

} // namespace DefaultNamespace
