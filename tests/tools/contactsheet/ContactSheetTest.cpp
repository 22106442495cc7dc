/*
 * Renders animation clips to small images and checks the pixels instead of comparing with stored
 * pictures. Punch supplies the base options and each test changes what it needs before calling
 * RenderFrames, which returns the frames or, on failure, an empty list and an error text. Two
 * measures judge the images: the mean difference between two frames, and the number of pixels that
 * stand out from a corner taken as background.
 */
#include "ContactSheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace
{

ContactSheet::Options Punch()
{
    ContactSheet::Options options;
    options.assetRoot = std::string(VL_SOURCE_DIR) + "/assets";
    options.clip = "Animation/Player/Punch";
    options.frames = 6;
    options.cellSize = 96;
    return options;
}

// Mean absolute difference per channel, 0..255.
double Difference(const Engine::Image& a, const Engine::Image& b)
{
    // The size of a bounds the loop and the mean, so both images must have the same size and must
    // not be empty.
    double sum = 0.0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        sum += std::abs(static_cast<int>(a.pixels[i]) - static_cast<int>(b.pixels[i]));
    return sum / static_cast<double>(a.pixels.size());
}

TEST(ContactSheetTest, RendersTheClipOffscreenAndThePunchDiffersFromIdle)
{
    std::string error;
    const auto punch = ContactSheet::RenderFrames(Punch(), error);
    ASSERT_EQ(punch.size(), 6u) << error;
    ContactSheet::Options idleOptions = Punch();
    idleOptions.clip = "Animation/Player/Idle";
    const auto idle = ContactSheet::RenderFrames(idleOptions, error);
    ASSERT_EQ(idle.size(), 6u) << error;

    ASSERT_EQ(punch[0].width, 96);
    // The character is drawn: the frame is not all background.
    const Engine::Color background = punch[0].PixelAt(2, 2);
    int figure = 0;
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x)
        {
            const Engine::Color c = punch[0].PixelAt(x, y);
            // The sum is compared first and the condition picks 1 or 0, so this counts pixels.
            // Differences of 0.06 in red and 0.05 in blue add up to 0.11 and count; green is not
            // looked at.
            figure += std::abs(c.r - background.r) + std::abs(c.b - background.b) > 0.1f ? 1 : 0;
        }
    // 200 of the 9216 pixels in a 96 by 96 frame, about 2 percent.
    EXPECT_GT(figure, 200);
    // The impact frame (0.2 s of 0.5 s: frame 2 of 6) against the idle pose.
    EXPECT_GT(Difference(punch[2], idle[0]), 1.0);
    EXPECT_LT(Difference(idle[0], idle[0]), 1e-9);

    const Engine::Image sheet = ContactSheet::Compose(punch, 3);
    // Three columns with a 2 pixel gap between and around them: 288 + 8 = 296 wide. Six frames
    // fill two rows: 192 + 6 = 198 high.
    EXPECT_EQ(sheet.width, 3 * 96 + 4 * 2);
    EXPECT_EQ(sheet.height, 2 * 96 + 3 * 2);
    // The process id keeps test runs at the same time from writing the same file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("vl_contact_sheet_test_" + std::to_string(::getpid()) + ".png"))
                                 .string();
    EXPECT_TRUE(sheet.WritePng(path));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    std::filesystem::remove(path);
}

// Pixels that differ from the background (the top left corner) in a frame.
int FigurePixels(const Engine::Image& frame)
{
    // The figure must leave this corner free, or the count would measure the background instead.
    const Engine::Color background = frame.PixelAt(1, 1);
    int figure = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
        {
            const Engine::Color c = frame.PixelAt(x, y);
            figure += std::abs(c.r - background.r) + std::abs(c.b - background.b) > 0.1f ? 1 : 0;
        }
    return figure;
}

// Every player clip stays renderable from the game's camera: the figure is in
// the frame all through the clip, and the clip moves it.
TEST(ContactSheetTest, EveryPlayerClipRendersFromTheGameCameraAndMoves)
{
    const std::filesystem::path folder = std::filesystem::path(VL_SOURCE_DIR) / "assets/Animation/Player";
    int clips = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        std::ifstream in(entry.path());
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // The folder may hold other JSON files, so a clip is recognised by its content as well as
        // its extension.
        if (entry.path().extension() != ".json" || text.find("\"animationClip\"") == std::string::npos)
            continue;
        ++clips;
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        ContactSheet::Options options = Punch();
        options.clip = "Animation/Player/" + name;
        options.view = "game";
        options.frames = 5;
        options.cellSize = 64;
        std::string error;
        const auto frames = ContactSheet::RenderFrames(options, error);
        // Ends the whole test at the first clip that fails to render; the trace above names it.
        ASSERT_EQ(frames.size(), 5u) << error;
        double most = 0.0;
        for (const Engine::Image& frame : frames)
        {
            EXPECT_GT(FigurePixels(frame), 60) << "the figure left the frame";
            // Measured against the first frame and kept as a maximum, so a looping clip that ends
            // in its opening pose still counts as moving.
            most = std::max(most, Difference(frame, frames[0]));
        }
        EXPECT_GT(most, 0.05) << "the clip does not move the figure";
    }
    // Without this, a folder with no clips would pass, as the loop would check nothing.
    EXPECT_GT(clips, 0);
}

TEST(ContactSheetTest, AnUnknownViewIsAnError)
{
    ContactSheet::Options options = Punch();
    options.view = "top";
    std::string error;
    EXPECT_TRUE(ContactSheet::RenderFrames(options, error).empty());
    // The message has to name the rejected view, so that a typing mistake can be found from the
    // error alone.
    EXPECT_NE(error.find("top"), std::string::npos) << error;
}

TEST(ContactSheetTest, MissingClipIsAnError)
{
    ContactSheet::Options options = Punch();
    options.clip = "Animation/Player/Nope";
    std::string error;
    EXPECT_TRUE(ContactSheet::RenderFrames(options, error).empty());
    EXPECT_NE(error.find("Nope"), std::string::npos) << error;
}

} // namespace
