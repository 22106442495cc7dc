// The replay file: what a recording writes reads back the same, and every
// kind of damage is refused naming the line and the reason.

#include "game/Replay/Base64.h"
#include "game/Replay/InputDelta.h"
#include "game/Replay/ReplayFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using DefaultNamespace::ReplayCheck;
using DefaultNamespace::ReplayFile;
using DefaultNamespace::ReplayInput;

// Builds the good replay that the round trip and the broken-file cases share. Its values are ones
// that are easily lost in text: a frame time with no exact decimal form, binary bytes, an absent
// file, negative ids and positions. The table of broken files finds lines by these values, so
// changing a frame or a file name here means changing its prefixes too.
ReplayFile Sample()
{
    ReplayFile file;
    file.build = "abc123";
    file.seed = 77;
    file.fixedDelta = 1.0f / 60.0f;
    file.scene = "Level 01";
    file.readiness = "after:2.5";
    file.cohortSeed = 991;
    file.showFrom = 30;
    // The explicit length of 19 keeps what follows the embedded NUL and takes in the literal's
    // closing NUL as well; without it the string would stop after 16 bytes, at the newline. The
    // second file has no bytes at all, which is different from an empty file.
    file.files = {{"prefs.json", std::string("{\"Currency\": 5}\n\0x", 19)}, {"CareerData.ZKT", std::nullopt}};
    ReplayInput screen;
    screen.frame = 0;
    screen.screen = glm::ivec2(540, 960);
    screen.dpi = 0.0f;
    ReplayInput down;
    down.frame = 3;
    // An id may be negative and a position may lie outside the 540 by 960 screen; both have to
    // survive.
    down.touches = std::vector<Engine::TouchPoint>{{7, {270.0f, 240.0f}}, {-1, {-5.0f, 1200.0f}}};
    down.events = {ReplayInput::EEvent::FocusLost, ReplayInput::EEvent::FocusGained};
    ReplayInput keys;
    // Frames are absolute here, but the text holds the step from the previous input. This line
    // therefore begins with 58 (61 - 3), the prefix the broken-file cases look for.
    keys.frame = 61;
    keys.keysHeld = 0x3u;
    keys.keysPressed = 0x1u;
    // Compared with == after the round trip, so both floats must keep their exact bits. The stick
    // must also stay within full deflection, or parsing refuses it.
    keys.stick = glm::vec2(0.1f, -0.70710677f);
    keys.events = {ReplayInput::EEvent::Paused, ReplayInput::EEvent::Resumed};
    file.inputs = {screen, down, keys};
    // Checks have to run forward in time; one at frame 10 after the one at 60 is refused.
    file.checks = {{60, 0xdeadbeefu, 0x01234567u, 2, 130, 0xffffffffu}, {90, 1u, 2u, 3, -1, 4u}};
    // Must not come before the last input, here frame 61.
    file.endFrame = 90;
    return file;
}

TEST(ReplayFileTest, WhatIsWrittenReadsBackBitForBit)
{
    const ReplayFile file = Sample();
    const std::string text = file.ToText();
    std::string error;
    const std::optional<ReplayFile> back = ReplayFile::Parse(text, error);
    ASSERT_TRUE(back) << error << "\n" << text;
    EXPECT_EQ(back->build, "abc123");
    EXPECT_EQ(back->seed, 77u);
    EXPECT_EQ(back->fixedDelta, 1.0f / 60.0f) << "the frame time keeps its exact bits";
    EXPECT_EQ(back->scene, "Level 01");
    EXPECT_EQ(back->channel, "");
    EXPECT_EQ(back->readiness, "after:2.5");
    EXPECT_EQ(back->cohortSeed, 991u);
    EXPECT_EQ(back->showFrom, 30u);
    ASSERT_EQ(back->files.size(), 2u);
    EXPECT_EQ(back->files[0].bytes, file.files[0].bytes) << "binary bytes survive, a NUL included";
    EXPECT_FALSE(back->files[1].bytes) << "a missing save stays missing";
    ASSERT_EQ(back->inputs.size(), 3u);
    EXPECT_EQ(back->inputs[1].frame, 3u);
    ASSERT_TRUE(back->inputs[1].touches);
    EXPECT_EQ((*back->inputs[1].touches)[1].id, -1);
    EXPECT_EQ((*back->inputs[1].touches)[1].position, glm::vec2(-5.0f, 1200.0f));
    EXPECT_EQ(back->inputs[1].events, file.inputs[1].events);
    EXPECT_EQ(back->inputs[2].frame, 61u);
    EXPECT_EQ(back->inputs[2].keysHeld, 0x3u);
    EXPECT_EQ(back->inputs[2].keysPressed, 0x1u);
    EXPECT_EQ(back->inputs[2].stick, file.inputs[2].stick);
    EXPECT_EQ(back->inputs[2].events, file.inputs[2].events);
    EXPECT_EQ(back->checks, file.checks);
    EXPECT_EQ(back->endFrame, 90u);
    // Writing the parsed file again also covers what is not compared above, such as the screen
    // size and dpi of the first input.
    EXPECT_EQ(back->ToText(), text);
}

// Each case breaks one line of a good file; the refusal names that line.
TEST(ReplayFileTest, ABrokenFileIsRefusedWithItsLineAndReason)
{
    const std::string good = Sample().ToText();
    std::vector<std::string> lines;
    // Relies on each line ending in a newline. On an unended last line find would return npos, and
    // npos + 1 wraps to 0, which would start the split over for ever.
    for (std::size_t start = 0; start < good.size();)
    {
        const std::size_t end = good.find('\n', start);
        lines.push_back(good.substr(start, end - start));
        start = end + 1;
    }
    // Returns the index of the first line with the prefix. The space in prefixes such as "3 "
    // keeps them from matching a longer number. A lambda that returns a value cannot use a fatal
    // assertion, so a miss is recorded as a failure and index 0 is returned.
    auto lineOf = [&](const std::string& prefix)
    {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].starts_with(prefix))
                return i;
        ADD_FAILURE() << "no line " << prefix;
        return std::size_t{0};
    };
    struct Case
    {
        const char* name;
        std::string prefix; // the line to replace ("" appends)
        std::string replacement;
        const char* reason;
    };
    // Each replacement must make its own line the first one at fault. For the file carried twice,
    // the second file's line is turned into another prefs.json, so the refusal falls there and not
    // on the first, valid entry.
    const std::vector<Case> cases = {
        {"another format", "vaultline-replay", "PK zip", "not a vaultline replay"},
        {"another version", "vaultline-replay", "vaultline-replay 9", "another version"},
        {"an unknown setting", "seed", "speed 3", "unknown setting"},
        {"a seed that is no number", "seed", "seed 12x", "not a valid seed"},
        {"a frame time out of range", "fixed-dt", "fixed-dt 2", "not a valid fixed-dt"},
        {"a negative frame time", "fixed-dt", "fixed-dt -0.01", "not a valid fixed-dt"},
        {"a file path that leaves the folder", "file prefs.json", "file ../../.bashrc ZWNobw==",
         "not a file a replay may carry"},
        {"a file of broken base64", "file prefs.json", "file prefs.json ab$=", "not valid base64"},
        {"a file carried twice", "file CareerData.ZKT", "file prefs.json -", "carried twice"},
        {"a touch with letters", "3 ", "3 T 7:27x,240", "is not a touch"},
        {"a touch without its id", "3 ", "3 T 270,240", "is not a touch"},
        {"a finger listed twice", "3 ", "3 T 7:1,1 7:2,2", "listed twice"},
        {"an unknown input field", "3 ", "3 Q9", "not an input field"},
        {"keys beyond the known ones", "58 ", "58 Kffffffff/0", "not a key state"},
        {"a stick beyond full deflection", "58 ", "58 S3,0", "not a stick"},
        {"a screen of no size", "0 ", "0 V0,960,0", "not a screen"},
        {"an input line with no input", "58 ", "58", "without input"},
        {"two spaces", "58 ", "58  T", "empty field"},
        {"a frame step that is no number", "3 ", "x3 T", "not a frame step"},
        {"a check with a field missing", "c 60", "c 60 deadbeef 1234567 2 130", "a check is"},
        {"checks going back in time", "c 90", "c 10 1 2 3 -1 4", "back in time"},
        {"an end before the last input", "end", "end 12", "end comes before"},
        {"text after the end", "", "3 T", "after the end line"},
        {"a control character", "scene", "scene Level\x01", "control character"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<std::string> broken = lines;
        // The old line count is also the index an appended line gets, so only a replacement has to
        // change it.
        std::size_t line = broken.size();
        if (c.prefix.empty())
            broken.push_back(c.replacement);
        else
        {
            line = lineOf(c.prefix);
            broken[line] = c.replacement;
        }
        std::string text;
        for (const std::string& l : broken)
            text += l + "\n";
        std::string error;
        EXPECT_FALSE(ReplayFile::Parse(text, error));
        // Searching back from position 0 can match only at the very start, so this is a prefix
        // test. The message counts lines from 1, while the index counts from 0.
        EXPECT_EQ(error.rfind("line " + std::to_string(line + 1) + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }

    std::string error;
    // The last "end" opens the closing line, so the text is cut just before it and everything left
    // is valid.
    EXPECT_FALSE(ReplayFile::Parse(good.substr(0, good.rfind("end")), error)) << "cut short";
    EXPECT_NE(error.find("ends without its end line"), std::string::npos) << error;
    EXPECT_FALSE(ReplayFile::Parse("", error));
    EXPECT_NE(error.find("line 1: an empty file"), std::string::npos) << error;
    EXPECT_FALSE(ReplayFile::Parse(good.substr(0, good.find("input\n")) + "3 T\nend 9\n", error))
        << "input before the \"input\" line is a setting without a value";
}

TEST(ReplayFileTest, Base64KeepsEveryByteAndRefusesOtherText)
{
    // Lengths 0 to 3 cover each padding: one byte encodes with two equals signs, two bytes with
    // one, three with none. The last string needs its length given because it starts with a NUL,
    // and it holds bytes above 127.
    for (const std::string& bytes : {std::string(), std::string("a"), std::string("ab"), std::string("abc"),
                                    std::string("\0\xff\x10\x80", 4)})
    {
        const std::optional<std::string> back = DefaultNamespace::Base64::Decode(DefaultNamespace::Base64::Encode(bytes));
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, bytes);
    }
    // In order: a group of three characters, data after padding, three padding signs, padding
    // before the last group, and a space.
    for (const char* bad : {"abc", "ab=c", "a===", "ab==ab==", "ab c"})
        EXPECT_FALSE(DefaultNamespace::Base64::Decode(bad)) << bad;
}

// The delta between two frames' input, applied to the first, gives the
// second: the replay's stand-in device sees what the game saw.
TEST(ReplayFileTest, AnInputDeltaTurnsOneFramesInputIntoTheNext)
{
    Engine::InputState before;
    before.SetScreen({540, 960}, 0.0f);
    before.PointerDown(7, {10.0f, 20.0f});
    before.SetKey(Engine::EKey::Left, true);
    // Ends the frame in which the keys and finger went down, so the starting state has them held
    // but not newly pressed.
    before.BeginFrame();

    Engine::InputState after = before;
    after.BeginFrame();
    after.PointerMove(7, {11.0f, 20.0f});
    after.PointerDown(-1, {3.0f, 4.0f});
    after.SetKey(Engine::EKey::Left, false);
    after.SetKey(Engine::EKey::Escape, true); // raises Back too
    // Escape is up both before and after this frame, so comparing held keys alone would miss the
    // tap; the delta has to carry the press itself.
    after.SetKey(Engine::EKey::Escape, false); // pressed and let go in one frame
    after.SetGamepadStick({0.25f, -0.5f});
    after.SetScreen({1080, 1920}, 320.0f);

    const ReplayInput delta = DefaultNamespace::InputDelta::Between(before, after, 5);
    Engine::InputState replayed = before;
    // Goes through the same frame start as the state named after, so that the delta is applied to
    // matching ground and old presses do not linger.
    replayed.BeginFrame();
    DefaultNamespace::InputDelta::Apply(delta, replayed);
    ASSERT_EQ(replayed.TouchCount(), 2);
    EXPECT_EQ(replayed.Touch(0).id, 7);
    EXPECT_EQ(replayed.Touch(0).position, glm::vec2(11.0f, 20.0f));
    EXPECT_EQ(replayed.Touch(1).id, -1);
    // Goes over all keys, so it also shows that the delta touched none but Left and Escape.
    for (int k = 0; k < static_cast<int>(Engine::EKey::Count); ++k)
    {
        const auto key = static_cast<Engine::EKey>(k);
        EXPECT_EQ(replayed.KeyHeld(key), after.KeyHeld(key)) << k;
        EXPECT_EQ(replayed.KeyPressedThisFrame(key), after.KeyPressedThisFrame(key)) << k;
    }
    EXPECT_TRUE(replayed.BackPressedThisFrame()) << "a tap of Escape inside one frame is kept";
    EXPECT_EQ(replayed.GamepadStick(), after.GamepadStick());
    EXPECT_EQ(replayed.ScreenSize(), glm::ivec2(1080, 1920));
    EXPECT_EQ(replayed.Dpi(), 320.0f);

    Engine::InputState still = after;
    // Two fingers and the stick are still held here, yet the delta must be empty: input that
    // merely lasts is not written again, and the end of the last frame's presses is not a change.
    still.BeginFrame();
    EXPECT_TRUE(DefaultNamespace::InputDelta::Between(after, still, 6).IsEmpty())
        << "a frame where nothing changed costs nothing";
}

} // namespace
