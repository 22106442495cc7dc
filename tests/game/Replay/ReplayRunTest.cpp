// A run recorded while the autopilot's thumb plays Level 05 replays
// exactly in a fresh application, and a replay whose input was changed is
// reported at the first check after the change, naming what differs.

#include "game/Replay/ReplayDataFolder.h"
#include "game/Replay/ReplayPlayer.h"
#include "game/Replay/ReplayRecorder.h"

#include "engine/app/Application.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Random.h"
#include "engine/host/AppEvents.h"
#include "engine/platform/InputSystem.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/Autopilot/AutopilotRunner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace
{

using DefaultNamespace::ReplayFile;
using DefaultNamespace::ReplayPlayer;

// One winning run is recorded for the whole suite. The tests share it, so a test that alters the
// replay works on its own copy.
class ReplayRunTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder =
            std::filesystem::temp_directory_path() / ("vaultline-replay-test-" + std::to_string(::getpid()));
        // The folder has to exist before Record runs, because Record captures its contents into
        // the replay's header.
        std::filesystem::create_directories(folder);
        ::setenv("VAULTLINE_DATA_DIR", folder.c_str(), 1);
        std::string error;
        ASSERT_TRUE(
            Engine::LayerTable::Project().LoadFromFile(VL_SOURCE_DIR "/assets/Project/Layers.json", error));
        recorded = std::make_unique<ReplayFile>(Record());
    }
    static void TearDownTestSuite()
    {
        recorded.reset();
        ::unsetenv("VAULTLINE_DATA_DIR");
        std::filesystem::remove_all(folder);
    }

    static std::unique_ptr<Engine::Application> MakeApplication(std::uint64_t seed)
    {
        // Seeded before the application is built, so that random draws made during construction
        // and loading repeat as well.
        Engine::Random::Global().Seed(seed);
        Engine::ApplicationSettings settings;
        settings.headless = true;
        settings.silentAudio = true;
        settings.assetRoot = VL_SOURCE_DIR "/assets";
        auto app = std::make_unique<Engine::Application>(settings);
        // The same step that Record writes into its header. A replay here takes it from this line
        // and not from the file, so the two values must stay equal.
        app->GetRuntime().GetTime().SetFixedFrameDelta(1.0f / 60.0f);
        return app;
    }
    // Runs frames until the scene is in. These frames belong to the run: Record and Replay both
    // attach their recorder or player before calling this, so the frame counts of the two sides
    // line up.
    static Engine::SceneId Load(Engine::Application& app)
    {
        // Long enough for many changes of the finger and a touch after frame 150.
        auto load = app.Scenes().LoadScene("Scenes/Levels/Level 05", Engine::ELoadMode::Additive);
        while (!load->IsDone())
            app.GetRuntime().RunFrame(0.0f);
        return load->Scene();
    }

    // Level 05's finish route flown under a recorder, as `--record` does.
    static ReplayFile Record()
    {
        ReplayFile header;
        header.build = "test";
        header.seed = 4242;
        header.fixedDelta = 1.0f / 60.0f;
        // Captured before the application starts, so the header holds the saves the run began
        // with, not those it leaves behind.
        header.files = DefaultNamespace::ReplayDataFolder::Capture(folder);
        std::unique_ptr<Engine::Application> app = MakeApplication(header.seed);
        // Built from parts of the application and declared after it, so it is destroyed first.
        auto recorder = std::make_unique<DefaultNamespace::ReplayRecorder>(
            *app->Input(), app->GetRuntime().Events(), app->GetWorld(), header);
        const Engine::SceneId scene = Load(*app);
        std::string error;
        auto pilot = DefaultNamespace::AutopilotRunner::Run(*app, scene, "finish", 0, error);
        EXPECT_TRUE(pilot) << error;
        // The check above does not stop the function when the pilot is null, so it is tested again
        // before its report is read.
        EXPECT_TRUE(pilot && pilot->GetReport().result == DefaultNamespace::Autopilot::EResult::Won);
        return recorder->Snapshot();
    }

    // What is left of a replay once its player and application are gone: the world's frame count
    // at the stop, the number of checks compared and the first mismatch, if there was one.
    struct Outcome
    {
        std::uint64_t frames = 0;
        std::size_t compared = 0;
        std::optional<ReplayPlayer::Divergence> divergence;
    };
    static Outcome Replay(const ReplayFile& file)
    {
        std::string error;
        // Declared before the application, so the unpacked saves outlive it. An empty path means
        // unpacking failed, with the reason in error.
        DefaultNamespace::ReplayDataFolder data(file, error);
        EXPECT_FALSE(data.Path().empty()) << error;
        std::unique_ptr<Engine::Application> app = MakeApplication(file.seed);
        ReplayPlayer player(*app->Input(), app->GetRuntime().Events(), app->GetWorld(), file);
        Load(*app);
        // Compares once before the first frame and again after each one, ahead of the stop
        // conditions. The check due at the final frame is therefore compared before IsAtEnd ends
        // the loop.
        for (player.CompareDue(); !player.IsAtEnd() && !player.FirstDivergence(); player.CompareDue())
            app->GetRuntime().RunFrame(0.0f);
        return {app->GetWorld().GetTime().FrameCount(), player.ChecksCompared(), player.FirstDivergence()};
    }

    static inline std::filesystem::path folder;
    static inline std::unique_ptr<ReplayFile> recorded;
};

TEST_F(ReplayRunTest, ARecordedRunReplaysExactlyInAFreshApplication)
{
    ASSERT_GE(recorded->checks.size(), 5u) << "a check every second of a run of several";
    EXPECT_GT(recorded->inputs.size(), 5u);
    const Outcome outcome = Replay(*recorded);
    // The streamed text is evaluated only when the expectation fails, so the empty optional is not
    // read on success.
    EXPECT_FALSE(outcome.divergence) << outcome.divergence->what.front();
    EXPECT_EQ(outcome.frames, recorded->endFrame);
    EXPECT_EQ(outcome.compared, recorded->checks.size()) << "every check was compared, the last at the end";
}

TEST_F(ReplayRunTest, AChangedTouchIsReportedAtTheFirstCheckAfterIt)
{
    // A finger position well into the run, moved a long way.
    ReplayFile changed = *recorded;
    // Points into the copy, so the edit below reaches the replay but not the shared recording.
    DefaultNamespace::ReplayInput* touch = nullptr;
    for (DefaultNamespace::ReplayInput& input : changed.inputs)
        if (input.frame > 150 && input.touches && !input.touches->empty())
        {
            touch = &input;
            break;
        }
    ASSERT_NE(touch, nullptr);
    (*touch->touches)[0].position.x -= 60.0f;
    // A check at the touch's own frame counts as before the change. With checks at 120 and 180 and
    // a touch at 170, before becomes 120 and expected 180.
    std::uint64_t expected = 0, before = 0;
    for (const DefaultNamespace::ReplayCheck& check : changed.checks)
        if (check.frame > touch->frame)
        {
            expected = check.frame;
            break;
        }
        else
            before = check.frame;

    const Outcome outcome = Replay(changed);
    ASSERT_TRUE(outcome.divergence);
    EXPECT_EQ(outcome.divergence->frame, expected) << "the input changed at frame " << touch->frame;
    EXPECT_EQ(outcome.divergence->lastMatch, before);
    // A moved finger can upset several fields at once, so the parts are joined and searched for
    // the one that must be among them.
    std::string what;
    for (const std::string& part : outcome.divergence->what)
        what += part + "; ";
    EXPECT_NE(what.find("characters"), std::string::npos) << what;
}

TEST_F(ReplayRunTest, ACheckThatDiffersNamesTheFieldAndStopsThere)
{
    ReplayFile changed = *recorded;
    // A reference into the copy, so the edit is in place when it is replayed; at() throws if the
    // run has fewer than three checks.
    DefaultNamespace::ReplayCheck& third = changed.checks.at(2);
    // Only the expected value changes, not the input, so the run itself stays the same and
    // currency is the single field that differs.
    third.currency += 1;
    const Outcome outcome = Replay(changed);
    ASSERT_TRUE(outcome.divergence);
    EXPECT_EQ(outcome.divergence->frame, third.frame);
    ASSERT_EQ(outcome.divergence->what.size(), 1u);
    EXPECT_NE(outcome.divergence->what.front().find("currency"), std::string::npos);
    EXPECT_EQ(outcome.frames, third.frame) << "the replay stops at the first divergence";
}

} // namespace
