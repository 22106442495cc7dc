/*
 * Checks that the switches for frame pacing, logging and quality act on the engine's live objects.
 * One test changes them through a container whose parent is the project context, then reads the
 * effects back from the runtime's limiter, the log and the render system. The other builds them on
 * a limiter alone. The log's on/off state outlives a test, so the first one saves it and puts it
 * back at the end.
 */
#include "engine/app/ApplicationSwitches.h"
#include "engine/app/Application.h"
#include "engine/container/Container.h"
#include "engine/core/Assert.h"
#include "engine/log/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/time/FrameLimiter.h"

#include <gtest/gtest.h>

namespace
{

// What a scene's installer does with them at start-up.
class StartUpInstaller final : public Engine::Installer
{
public:
    void InstallBindings(Engine::Container& container) override
    {
        auto switches = container.Resolve<std::shared_ptr<Engine::ApplicationSwitches>>();
        switches->SetVSyncCount(0);
        switches->SetTargetFrameRate(60);
        switches->SetLoggerEnabled(false);
    }
};

TEST(ApplicationSwitchesTest, AGameContextReachesThemThroughTheProjectContext)
{
    Engine::ApplicationSettings settings;
    settings.headless = true;
    settings.targetFrameRate = 30;
    Engine::Application app(settings);
    Engine::Container main(app.ProjectContext(), "Main Scene");
    const bool loggerBefore = Engine::Log::IsEnabled();
    // Turned on first, so that finding it off later proves the installer's call got through.
    Engine::Log::SetEnabled(true);

    main.Install<StartUpInstaller>();
    auto switches = main.Resolve<std::shared_ptr<Engine::ApplicationSwitches>>();
    EXPECT_EQ(switches.get(), &app.Switches());
    // The settings asked for 30, so 60 shows that the installer's value reached the limiter
    // itself.
    EXPECT_EQ(app.GetRuntime().Limiter().TargetFrameRate(), 60);
    EXPECT_EQ(switches->TargetFrameRate(), 60);
    EXPECT_FALSE(Engine::Log::IsEnabled());
    EXPECT_FALSE(switches->IsLoggerEnabled());

    // Headless, no display paces the frames: the limiter keeps its target.
    switches->SetVSyncCount(1);
    EXPECT_EQ(switches->VSyncCount(), 1);
    EXPECT_EQ(app.GetRuntime().Limiter().TargetFrameRate(), 60);
    switches->SetVSyncCount(9);
    EXPECT_EQ(switches->VSyncCount(), 4) << "clamped to what displays offer";

    // The next step selects index 1, which exists only with two levels or more.
    ASSERT_GE(switches->QualityLevelCount(), 2);
    switches->SetQualityLevel(1);
    EXPECT_EQ(app.Render().Quality().CurrentIndex(), 1);
    std::vector<std::string> failures;
    Engine::SetFailureHandler([&](const std::string& message) { failures.push_back(message); });
    // Indices run from 0 to the count minus one, so the count itself is the first invalid one.
    switches->SetQualityLevel(switches->QualityLevelCount());
    Engine::ResetFailureHandler();
    EXPECT_EQ(failures.size(), 1u) << "out of range is reported";
    EXPECT_EQ(switches->QualityLevel(), 1) << "and refused";

    Engine::Log::SetEnabled(loggerBefore);
}

TEST(ApplicationSwitchesTest, WithoutARendererThereIsNoQualityLevel)
{
    Engine::FrameLimiter limiter;
    limiter.SetTargetFrameRate(45);
    Engine::ApplicationSwitches switches(limiter, nullptr, nullptr);
    EXPECT_EQ(switches.TargetFrameRate(), 45) << "starts from the limiter's target";
    EXPECT_EQ(switches.QualityLevel(), -1);
    EXPECT_EQ(switches.QualityLevelCount(), 0);
    std::vector<std::string> failures;
    Engine::SetFailureHandler([&](const std::string& message) { failures.push_back(message); });
    // With a count of 0 even index 0 is out of range, so this is reported too.
    switches.SetQualityLevel(0);
    Engine::ResetFailureHandler();
    EXPECT_EQ(failures.size(), 1u);
}

} // namespace
