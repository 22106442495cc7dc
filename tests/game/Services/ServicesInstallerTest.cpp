/*
 * Checks the publisher-side services without the fixture's frame loop. One test loads the
 * installer asset from the source tree and compares its channel settings with the expected ones.
 * The other moves a hand-held clock through a series of interstitial requests, then reads back
 * from the log file which of them were shown.
 */
#include "ServicesFixture.h"

#include "engine/scenes/Resources.h"
#include "game/Services/ServicesInstaller.h"
#include "library/Publisher/LocalPublisherServices.h"

namespace
{

TEST(ServicesInstallerTest, TheShippedAssetPlaysTheCommonChannelWithEveryAdReady)
{
    Engine::World world;
    Engine::Resources resources(world, VL_SOURCE_DIR "/assets");
    Engine::LoadErrors errors;
    std::unique_ptr<Engine::Installer> asset = resources.InstallerAsset("Settings/ServicesInstaller", errors);
    ASSERT_TRUE(errors.empty()) << errors.front().Text();
    // The loader returns the base type, so the cast also proves that the asset names the right
    // installer class.
    auto* installer = dynamic_cast<DefaultNamespace::ServicesInstaller*>(asset.get());
    ASSERT_NE(installer, nullptr);
    EXPECT_EQ(installer->channel.channel, "common");
    EXPECT_EQ(installer->channel.readiness, "always");
    EXPECT_EQ(installer->channel.rewardedSeconds, 15.0f);
    EXPECT_EQ(installer->channel.statisticsFile, "channel-statistics.log");
}

TEST(LocalPublisherServicesTest, InterstitialsKeepTheirPacingAndAlwaysComplete)
{
    PrefsTest::Folder folder;
    const auto file = folder.Path() / LibraryOrlix::Publisher::LocalPublisherServices::cFileName;
    LibraryOrlix::Publisher::LocalPublisherServices publisher(file);
    double now = 0.0;
    // The clock reads the local variable by reference, so assigning to it is what makes time pass.
    publisher.SetClock([&] { return now; });
    // With 30 s of warm-up, 60 s between ads or three games, the calls go: 10 is under 30,
    // refused; 31, shown; 50 is 19 s later with no game finished, refused; 60 is 29 s later but
    // after three games, shown; 130 is 70 s later, shown.
    publisher.SetInterstitialConditions(30, 60, 3, -1);
    std::vector<bool> completed;
    auto show = [&](double at)
    {
        now = at;
        bool done = false;
        publisher.ShowInterstitial([&] { done = true; });
        completed.push_back(done);
    };
    show(10); // still warming up
    show(31); // shown
    show(50); // too soon
    publisher.GameFinished(true, 0, "a", {});
    publisher.GameFinished(true, 0, "b", {});
    publisher.GameFinished(true, 0, "c", {});
    show(60);  // three games since: shown
    show(130); // a minute since: shown
    // Refused requests complete as well, and inside the call, since the flag is read right after
    // it; a caller waiting on the completion is not left hanging.
    EXPECT_EQ(completed, std::vector<bool>(5, true));
    std::vector<std::string> shown;
    for (const std::string& line : ServicesTest::Lines(file))
        if (line.find("\"interstitial\"") != std::string::npos)
            shown.push_back(line.substr(line.find("shown")));
    EXPECT_EQ(shown, (std::vector<std::string>{R"(shown": false})", R"(shown": true})", R"(shown": false})",
                                               R"(shown": true})", R"(shown": true})"}));
}

} // namespace
