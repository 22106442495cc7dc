/*
 * Checks which finished levels end up in the play statistics. The fixture builds a container with
 * a signal bus, the installer's bindings and a level holding 7 points; each test step fires a
 * finish signal on the bus and then looks at the entries of the controller's model. The controller
 * has to have run a frame before the first signal, as it subscribes only then.
 */
#include "game/Bonus/LevelPlayStatisticsController.h"
#include "game/Bonus/LevelPlayStatisticsInstaller.h"
#include "game/Bonus/LevelPlayStatisticsModel.h"
#include "game/Levels/LevelController.h"
#include "game/Levels/PlaceholderLevel.h"
#include "game/Opponents/ComputerPlayerController.h"
#include "game/Session/Settings.h"
#include "game/Session/Signals/ComputerDieSignal.h"
#include "library/LevelManagement/Signals/LevelFinishedSignal.h"
#include "support/LogCapture.h"

#include "engine/app/Runtime.h"
#include "engine/container/Container.h"
#include "engine/container/SignalBus.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

namespace
{

using DefaultNamespace::Assets::Game::Scripts::Bonus::LevelPlayStatisticsController;
using DefaultNamespace::Assets::Game::Scripts::Bonus::LevelPlayStatisticsInstaller;
using DefaultNamespace::Assets::Game::Scripts::Bonus::LevelPlayStatisticsModel;
using LibraryOrlix::LevelManagement::Signals::LevelFinishedSignal;

// The main context as the setting asset fills it, a bus with the finish
// signal, and a level that scored 7 points.
class LevelPlayStatisticsTest : public testing::Test
{
protected:
    LevelPlayStatisticsTest()
    {
        context.InstallSignalBus();
        context.Bus()->DeclareSignal<LevelFinishedSignal>().OptionalSubscriber();
        // Bound before the installer runs and the context starts, so that the settings are there
        // for whatever asks for them.
        context.BindInstance(std::make_shared<DefaultNamespace::Settings>());
        LevelPlayStatisticsInstaller installer;
        installer.InstallBindings(context);
        context.Start();
        controller = context.Resolve<Engine::Ref<LevelPlayStatisticsController>>().Get();
        level = context.NewComponentOnNewObject<DefaultNamespace::LevelController>("Level 07");
        level->SetMaximumAttainablePoints(10);
        // Seven deaths at one point each, below the maximum of 10, give the 7 expected in the
        // entry and in the log line.
        for (int i = 0; i < 7; ++i)
            level->OnComputerDies(DefaultNamespace::ComputerDieSignal(
                Engine::Ref<DefaultNamespace::ComputerPlayerController>()));
        runtime.RunFrame(0.0f); // the controller listens from its first frame
    }
    // Takes the abstract level so that a test can also finish a level of another type, such as the
    // placeholder.
    void Finish(LibraryOrlix::LevelManagement::Model::AbstractLevel& finished, bool success)
    {
        context.Bus()->Fire(LevelFinishedSignal(
            Engine::Ref<LibraryOrlix::LevelManagement::Model::AbstractLevel>(&finished), success));
    }

    // Members are built in this order and destroyed in reverse: the log capture outlives the
    // runtime and the container, and the container, made from the runtime's world, goes before the
    // runtime.
    TestSupport::LogCapture log;
    Engine::Runtime runtime;
    Engine::Container context{runtime.GetWorld(), "Main Scene"};
    LevelPlayStatisticsController* controller = nullptr;
    DefaultNamespace::LevelController* level = nullptr;
};

TEST_F(LevelPlayStatisticsTest, OnlyWonLevelsAreRecordedAndOnlyWhileTrackingIsOn)
{
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->Model(), nullptr);
    EXPECT_FALSE(controller->TrackingEnabled()) << "off until the debug page switches it on";
    // A win while tracking is off is dropped, not held back: the single entry found after the
    // later win would otherwise have company.
    Finish(*level, true);
    EXPECT_TRUE(controller->Model()->entries.empty());

    controller->SetTrackingEnabled(true);
    Finish(*level, false);
    EXPECT_TRUE(controller->Model()->entries.empty()) << "a lost level says nothing about a good run";
    auto* placeholder = context.NewComponentOnNewObject<DefaultNamespace::PlaceholderLevel>("Showcase");
    Finish(*placeholder, true);
    EXPECT_TRUE(controller->Model()->entries.empty()) << "only the game's levels count points";

    Finish(*level, true);
    // Exactly one entry after four finish signals: the untracked win, the loss and the placeholder
    // left nothing behind.
    ASSERT_EQ(controller->Model()->entries.size(), 1u);
    EXPECT_EQ(controller->Model()->entries[0].levelName, level->LevelName());
    EXPECT_EQ(controller->Model()->entries[0].points, 7);
    bool logged = false;
    // Searches every captured line for the text as a substring, so a prefix added by the log or
    // other messages do not matter.
    for (const auto& line : log.Lines())
        logged = logged || line.text.find("Tracked level play statistic: (level: " + level->LevelName() +
                                          ", points: 7)") != std::string::npos;
    EXPECT_TRUE(logged);

    controller->Model()->Clear();
    EXPECT_TRUE(controller->Model()->entries.empty());
}

} // namespace
