#include "tests/game/Player/HumanPlayerFixture.h"

#include "game/Autopilot/Autopilot.h"
#include "game/Autopilot/AutopilotRoute.h"
#include "game/Session/Signals/ReviveSignal.h"
#include "library/LevelManagement/Signals/LevelFinishedSignal.h"

#include "engine/container/SignalBus.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using DefaultNamespace::Autopilot;
using DefaultNamespace::AutopilotRoute;
using DefaultNamespace::EAutopilotStep;

// A route that grants the revive to a dead player, flown against a level
// context that may or may not take the revive.
class AutopilotReviveTest : public PlayerTests::HumanPlayerFixture
{
protected:
    AutopilotReviveTest()
    {
        context.InstallSignalBus();
        context.Bus()
            ->DeclareSignal<LibraryOrlix::LevelManagement::Signals::LevelFinishedSignal>()
            .OptionalSubscriber();
    }

    std::unique_ptr<Autopilot> Fly()
    {
        Spawn();
        route = world.CreateObject("Route").AddComponent<AutopilotRoute>();
        route->routeName = "revive";
        route->timeout = 5.0f;
        route->steps.resize(1);
        route->steps[0].kind = EAutopilotStep::Revive;
        player->Die();
        auto pilot = std::make_unique<Autopilot>(world, *context.Bus(), *route, *player);
        for (int frame = 0; frame < 400 && !pilot->IsDone(); ++frame)
        {
            pilot->Feed(*device);
            Frames(1);
        }
        return pilot;
    }

    AutopilotRoute* route = nullptr;
};

// A revive nobody can take is a failed run that says so, not a revive
// counted for a player who stays dead.
TEST_F(AutopilotReviveTest, AReviveTheLevelCannotTakeFailsTheRunAndNamesWhy)
{
    const std::unique_ptr<Autopilot> pilot = Fly();
    EXPECT_EQ(pilot->GetReport().result, Autopilot::EResult::Failed);
    EXPECT_EQ(pilot->GetReport().revives, 0);
    EXPECT_NE(pilot->GetReport().failure.find("revive"), std::string::npos) << pilot->GetReport().failure;
}

TEST_F(AutopilotReviveTest, ARevivePassedToTheLevelCountsAndTheRouteGoesOn)
{
    int received = 0;
    context.Bus()->DeclareSignal<DefaultNamespace::ReviveSignal>().OptionalSubscriber();
    Engine::ScopedConnection revive =
        context.Bus()->Subscribe<DefaultNamespace::ReviveSignal>([&] { ++received; });
    const std::unique_ptr<Autopilot> pilot = Fly();
    EXPECT_EQ(received, 1);
    EXPECT_EQ(pilot->GetReport().revives, 1);
    EXPECT_EQ(pilot->GetReport().stepsDone, 1u);
}

} // namespace
