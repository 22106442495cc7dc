/*
 * Checks the exact text that the local publisher service appends to its log file. The first test
 * goes through the progression handler, which gets the service from a container; the second calls
 * the service directly with malformed names. Both read the file back with Lines() and compare
 * whole lines, so a change in key order or number format fails them too.
 */
#include "engine/container/Container.h"
#include "engine/prefs/PrefsTestFolder.h"
#include "engine/scene/World.h"
#include "library/LevelManagement/Controller/QuorbitProgressionHandler.h"
#include "library/LevelManagement/Model/AbstractLevel.h"
#include "library/Publisher/LocalPublisherServices.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace
{

using LibraryOrlix::LevelManagement::Controller::EProgressionStatus;
using LibraryOrlix::LevelManagement::Controller::QuorbitProgressionHandler;
using LibraryOrlix::Publisher::LocalPublisherServices;

// A concrete level with nothing of its own, so that the container has a type it can create.
class PlainLevel final : public LibraryOrlix::LevelManagement::Model::AbstractLevel
{
    VL_COMPONENT(PlainLevel)
};

// Cuts each line after its first comma and space. The opening brace goes with the time stamp,
// which is why the expected strings end in a brace they never open. A file that can't be opened
// gives an empty vector, so the comparison fails instead of the read.
std::vector<std::string> Lines(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line.substr(line.find(", ") + 2)); // without the time stamp
    return lines;
}

TEST(QuorbitReportsTest, ReportsReachThePublisherLogWithSafeNames)
{
    PrefsTest::Folder folder;
    const auto file = folder.Path() / "analytics" / LocalPublisherServices::cFileName;
    Engine::World world;
    Engine::Container main(world, "Main");
    // Bound before the handler is created, so the service is already available when the container
    // builds it.
    main.BindInstance<LibraryOrlix::Publisher::IPublisherServices>(
        std::make_shared<LocalPublisherServices>(file));
    auto* handler = main.NewComponentOnNewObject<QuorbitProgressionHandler>("Handler");
    Engine::Container levelContext(main, "Level");
    levelContext.BindValue(11, "LevelIndex");
    // Shows both parts of the level name: index 11 is padded to 011, and each run of other
    // characters becomes one underscore, so the space, quote and hash before the 3 give a single
    // one and the name ends up as Boss_3_.
    levelContext.BindValue(std::string("Boss \"#3\"!"), "Name");
    auto* level = levelContext.NewComponentOnNewObject<PlainLevel>("Level");

    handler->OnLevelProgression(*level, EProgressionStatus::Start);
    handler->OnLevelProgression(*level, EProgressionStatus::Complete);
    handler->OnLevelProgression(*level, EProgressionStatus::Fail);
    // Writes no line: four progression calls leave three level entries in the file.
    handler->OnLevelProgression(*level, EProgressionStatus::Undefined);
    handler->OnDesignEvent("tutorial_done");
    handler->OnDesignEvent("fever \"max\"\n", 0.5f);

    EXPECT_EQ(
        Lines(file),
        (std::vector<std::string>{
            R"("event": "game_started", "level": "i_011_Boss_3_"})",
            R"("event": "game_finished", "level": "i_011_Boss_3_", "complete": true, "score": 0, "properties": {}})",
            R"("event": "game_finished", "level": "i_011_Boss_3_", "complete": false, "score": 0, "properties": {}})",
            R"("event": "custom", "name": "tutorial_done", "properties": {}})",
            R"("event": "custom", "name": "fever \"max\"\u000a", "properties": {"value": 0.5}})",
        }));
}

TEST(LocalPublisherServicesTest, NamesThatAreNotUtf8AreWrittenWithReplacementCharacters)
{
    PrefsTest::Folder folder;
    const auto file = folder.Path() / LocalPublisherServices::cFileName;
    LocalPublisherServices publisher(file);
    struct NameCase
    {
        std::string name;
        std::string written;
    };
    // Each byte that can't be decoded becomes its own U+FFFD, written as EF BF BD. The cut
    // sequence E7 8E gives two of them, the three surrogate bytes give three, and the four bytes
    // beyond U+10FFFF give four.
    const NameCase cases[] = {
        {"ok \xE7\x8E\xA9\xE5\xAE\xB6", "ok \xE7\x8E\xA9\xE5\xAE\xB6"}, // 玩家 stays as it is
        {"cut \xE7\x8E", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},               // a truncated sequence
        {"lone \xBF", "lone \xEF\xBF\xBD"},                             // a continuation byte alone
        {"overlong \xC0\xAF", "overlong \xEF\xBF\xBD\xEF\xBF\xBD"},     // '/' in two bytes
        {"surrogate \xED\xA0\x80", "surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"beyond \xF4\x90\x80\x80", "beyond \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    // The same string serves as event name and as property key, so both places are checked for the
    // replacement.
    for (const NameCase& c : cases)
        publisher.TrackCustomEvent(c.name, {{c.name, 1.0f}});
    const std::vector<std::string> lines = Lines(file);
    // Stops here on a wrong count, since the loop below uses the line index to read cases.
    ASSERT_EQ(lines.size(), std::size(cases));
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], R"("event": "custom", "name": ")" + cases[i].written + R"(", "properties": {")" +
                                cases[i].written + R"(": 1}})")
            << i;
}

} // namespace
