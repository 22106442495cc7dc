// `vaultline --scene sample --frames N --screenshot FILE`, run as a player
// would, through SDL's offscreen driver.
#include "engine/render/Image.h"
#include "samples/SampleScene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{

TEST(ScreenshotCommandTest, WritesAPortraitPngWithTheSkyAtTheTop)
{
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("vaultline-shot-" + std::to_string(::getpid()) + ".png");
    std::filesystem::remove(file);
    const std::string command = std::string("SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 '") +
                                VL_APP_PATH +
                                "' --scene sample --frames 5 --fixed-dt 0.016 --quiet --screenshot '" +
                                file.string() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    ASSERT_TRUE(std::filesystem::exists(file)) << "no file after the run";

    const Engine::Image image = Engine::Image::LoadFile(file.string());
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
    EXPECT_GT(std::abs(bottom.b - Engine::SampleScene::cSkyColor.b), 0.1f);
}

} // namespace
