/*
 * Plays wins against the progress record and counts how many each world takes before the world
 * index moves. The fixture builds a context on top of the data model's own, with a settings record
 * whose levelsPerWorld the case supplies. The controller reads that list and writes its progress
 * to the model, so a case resets the model before it counts.
 */
#include "game/World/WorldController.h"
#include "game/Session/Settings.h"
#include "tests/game/Persistence/DataModelFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using DefaultNamespace::WorldController;

class WorldControllerTest : public DataModelTest::DataModelFixture
{
protected:
    // The base Open comes first because it provides the context used here. The settings are bound
    // before the controller is resolved, so that the controller is created with this case's list.
    WorldController& Open(std::vector<int> levelsPerWorld)
    {
        DataModelFixture::Open();
        auto settings = std::make_shared<DefaultNamespace::Settings>();
        settings->levelsPerWorld = std::move(levelsPerWorld);
        context->BindInstance(settings);
        context->Bind<WorldController>().FromNewComponentOnNewObject().AsSingle();
        return *context->Resolve<Engine::Ref<WorldController>>();
    }
    // Wins until the world index moves; how many that took.
    static int WinsInWorld(WorldController& world)
    {
        // The largest count in the cases is 10, so the limit of 100 only stops a world that never
        // ends; -1 then matches no expected count. IsLastLevelOfWorld is read before the win,
        // because the win changes the answer.
        const int start = world.WorldIndex();
        for (int wins = 1; wins <= 100; ++wins)
        {
            const bool last = world.IsLastLevelOfWorld();
            world.IncreaseProgress();
            EXPECT_EQ(last, world.WorldIndex() != start) << "the last level is the one that completes it";
            if (world.WorldIndex() != start)
                return wins;
        }
        return -1;
    }
};

TEST_F(WorldControllerTest, WorldsLastTheirEntryOfLevelsPerWorldTheLastEntryRepeating)
{
    struct Case
    {
        std::vector<int> levelsPerWorld;
        std::vector<int> winsPerWorld;
    };
    // The index of a world picks its entry, and worlds past the end reuse the last one: {5, 8}
    // gives 5, 8, 8.
    const Case cases[] = {
        {{10}, {10, 10, 10}},
        {{5, 8}, {5, 8, 8}},
        // Authored nonsense still ends each world after one win instead of
        // never or at once with a division by zero downstream.
        {{0}, {1, 1}},
        {{}, {1, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.levelsPerWorld.size() << " entries");
        WorldController& world = Open(c.levelsPerWorld);
        // Both counters are set to zero so that the count starts at the first level of world 0,
        // whatever the record held before.
        model->SetWorldIndex(0);
        model->SetLevelsCompletedSinceNewWorld(0);
        for (std::size_t w = 0; w < c.winsPerWorld.size(); ++w)
            EXPECT_EQ(WinsInWorld(world), c.winsPerWorld[w]) << "world " << w;
        EXPECT_EQ(world.LevelsCompletedSinceNewWorld(), 0) << "a new world starts from none";
        // Dropping the context lets the next Open bind another settings record and create a new
        // controller from it.
        context.reset();
    }
}

} // namespace
