// `vaultline --scene sample --frames N --screenshot FILE`, run as a player
// would, through SDL's offscreen driver.
#include "engine/render/Image.h"
#include "engine/render/SampleScene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

TEST(ScreenshotCommandTest, WritesAPortraitPngWithTheSkyAtTheTop)
{
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("vaultline-shot-" + std::to_string(::getpid()) + ".png");
    // Clears any leftover from an earlier process with the same id, so the existence check below
    // proves that this run wrote the file.
    std::filesystem::remove(file);
    // The two variables are set for this one command only. The single quotes keep paths with
    // spaces in one piece.
    const std::string command = std::string("SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 '") +
                                VL_APP_PATH +
                                "' --scene sample --frames 5 --fixed-dt 0.016 --quiet --screenshot '" +
                                file.string() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    ASSERT_TRUE(std::filesystem::exists(file)) << "no file after the run";

    const Engine::Image image = Engine::Image::LoadFile(file.string());
    // The pixels are already in memory, so the file is deleted before the checks and a failed
    // ASSERT leaves nothing behind.
    std::filesystem::remove(file);
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);
    for (int x : {10, 270, 530})
    {
        const Engine::Color top = image.PixelAt(x, 3);
        EXPECT_NEAR(top.r, Engine::SampleScene::cSkyColor.r, 0.03f) << "x " << x;
        EXPECT_NEAR(top.g, Engine::SampleScene::cSkyColor.g, 0.03f) << "x " << x;
        EXPECT_NEAR(top.b, Engine::SampleScene::cSkyColor.b, 0.03f) << "x " << x;
    }
    // The bottom is ground, not sky.
    const Engine::Color bottom = image.PixelAt(270, 950);
    // Row 950 of 960 lies near the bottom. A frame filled with nothing but sky colour would pass
    // the checks above and fail here.
    EXPECT_GT(std::abs(bottom.b - Engine::SampleScene::cSkyColor.b), 0.1f);
}

// The exit status of the game run with `arguments`, output discarded.
int RunGame(const std::string& arguments)
{
    const std::string command = std::string("SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 '") +
                                VL_APP_PATH + "' " + arguments + " > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    // The value from std::system packs the exit code together with how the process ended, so it
    // must be unpacked. If the shell did not exit normally the result is -1, which none of the
    // expected codes equals.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ScreenshotCommandTest, TheFirstFrameOfALoadedSceneIsAlreadyTheScene)
{
    // The frames spent loading the scene used to count, so one frame
    // captured the empty, white window of the load.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("vaultline-first-" + std::to_string(::getpid()) + ".png");
    // Only one frame is asked for, so the picture cannot be rescued by a later one.
    ASSERT_EQ(RunGame("--scene playground --frames 1 --fixed-dt 0.016 --quiet --screenshot '" +
                      file.string() + "'"),
              0);
    const Engine::Image image = Engine::Image::LoadFile(file.string());
    std::filesystem::remove(file);
    ASSERT_EQ(image.height, 960);
    // The playground's ground fills the lower half; white is the empty window.
    const Engine::Color ground = image.PixelAt(100, 700);
    // Pure white adds up to 3.0, so a sum below 2.7 means the channels average less than 0.9.
    EXPECT_LT(ground.r + ground.g + ground.b, 2.7f) << "the frame is still blank";
}

// One command line and the exit status it must give.
struct ExitCase
{
    const char* arguments;
    int status;
};

// The table expects 2 when the arguments themselves are refused, 1 when the run cannot write its
// screenshot, and 0 for a valid run.
TEST(ScreenshotCommandTest, AnOutputThatCannotBeProducedOrAValueOutOfRangeIsAFailureExit)
{
    // The fixed step must be a finite number above zero. NaN has its own row because it compares
    // false with any number, so a plain range check can let it through. A step of 10 is refused
    // and 0.25 is accepted, so the upper limit lies between them.
    const ExitCase cases[] = {
        {"--headless --screenshot /tmp/vaultline-never.png --frames 1", 2},
        {"--scene sample --frames 1 --screenshot /nonexistent-folder/shot.png", 1},
        {"--headless --frames -1", 2},
        {"--headless --frames 1 --fixed-dt 0", 2},
        {"--headless --frames 1 --fixed-dt -1", 2},
        {"--headless --frames 1 --fixed-dt nan", 2},
        {"--headless --frames 1 --fixed-dt inf", 2},
        {"--headless --frames 1 --fixed-dt 10", 2},
        {"--headless --frames 1 --fixed-dt 0.25 --quiet", 0},
    };
    // EXPECT lets the remaining rows run after a failure, and the message names the arguments that
    // failed.
    for (const ExitCase& c : cases)
        EXPECT_EQ(RunGame(c.arguments), c.status) << c.arguments;
}

} // namespace
