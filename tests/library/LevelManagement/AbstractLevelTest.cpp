/*
 * Drives one level through start, finish, revive, reset and destruction without loading a scene,
 * and checks what comes out of it: the reports the handler collects and the signals on two buses.
 * SetUp builds a level context under the main one, binds the values the level takes from it and
 * creates a HeldLevel there. The end sequence of that level stays open until a test resolves its
 * promise, so the state between the finish and its report can be checked. The signal callbacks
 * share one vector, which therefore shows the order in which the signals fired.
 */
#include "LevelManagementFixture.h"

#include "engine/container/SignalBus.h"
#include "library/LevelManagement/Signals/LevelFinishedSignal.h"
#include "library/LevelManagement/Signals/LevelResetSignal.h"
#include "library/LevelManagement/Signals/LevelStartSignal.h"

namespace
{

using namespace LevelManagementTest;
using LibraryOrlix::LevelManagement::Signals::LevelFinishedSignal;
using LibraryOrlix::LevelManagement::Signals::LevelResetSignal;
using LibraryOrlix::LevelManagement::Signals::LevelStartSignal;

// A level whose end sequence the test settles by hand.
class HeldLevel final : public AbstractLevel
{
    VL_COMPONENT(HeldLevel)
public:
    // Holds one promise per OnFinishLevel call, so the size counts the end sequences that began
    // and back() is the latest.
    std::vector<Engine::Promise<>> ends;
    Engine::Promise<> OnFinishLevel(bool /*success*/) override
    {
        // The stored and the returned promise share one state: resolving ends.back() in a test is
        // what lets the level carry on.
        ends.emplace_back();
        return ends.back();
    }
};

// A level made in a level context of the main one, as a load makes it.
class AbstractLevelTest : public LevelManagementFixture
{
protected:
    void SetUp() override
    {
        Open();
        context->InstallSignalBus();
        // The finish goes out on the bus of the main context, start and reset on the level's own,
        // so a listener has to subscribe on the matching one.
        context->Bus()->DeclareSignal<LevelFinishedSignal>().OptionalSubscriber();
        levelContext = &context->CreateSubContainer("Level");
        levelContext->BindValue(4, "LevelIndex");
        levelContext->BindValue(5, "LevelProgression");
        levelContext->BindValue(std::string("Level 05 12.5"), "Id");
        levelContext->BindValue(std::string("Level 05"), "Name");
        levelContext->InstallSignalBus();
        levelContext->Bus()->DeclareSignal<LevelStartSignal>().OptionalSubscriber();
        levelContext->Bus()->DeclareSignal<LevelResetSignal>().OptionalSubscriber();
        // Outcome and level name go into one string, such as "won Level 05", so a single
        // comparison checks both.
        finished = context->Bus()->Subscribe<LevelFinishedSignal>(
            [this](const LevelFinishedSignal& s)
            { signals.push_back(std::string(s.Success() ? "won " : "lost ") + s.Level()->LevelName()); });
        started = levelContext->Bus()->Subscribe<LevelStartSignal>([this] { signals.push_back("started"); });
        reset = levelContext->Bus()->Subscribe<LevelResetSignal>([this] { signals.push_back("reset"); });
        // Made last, once its values, the buses and the subscriptions are in place, so that no
        // signal is missed.
        level = levelContext->NewComponentOnNewObject<HeldLevel>("Level 05");
    }

    Engine::Container* levelContext = nullptr;
    // Not to be used after a test has destroyed the level's object.
    HeldLevel* level = nullptr;
    std::vector<std::string> signals;
    // The callbacks write to signals. Members are destroyed in reverse order, so the connections
    // have to stay declared after the vector.
    Engine::ScopedConnection finished, started, reset;
};

TEST_F(AbstractLevelTest, TheLevelContextHandsTheLevelItsPlaceAndName)
{
    EXPECT_EQ(level->LevelIndex(), 4);
    EXPECT_EQ(level->LevelProgression(), 5);
    EXPECT_EQ(level->LevelInstanceId(), "Level 05 12.5");
    EXPECT_EQ(level->LevelName(), "Level 05");
    EXPECT_EQ(level->LevelNameAndIndexFormatted(), "i_004_Level 05");
    EXPECT_FALSE(level->IsActivated());
}

TEST_F(AbstractLevelTest, StartReportsAndSignalsThenAWinReportsAfterTheEndSequence)
{
    level->StartLevel();
    EXPECT_TRUE(level->IsActivated());
    // Reports carry the formatted name with the index, while the finish signal below is checked by
    // the plain name.
    EXPECT_EQ(handler->reports, std::vector<std::string>{"start i_004_Level 05"});
    EXPECT_EQ(signals, std::vector<std::string>{"started"});

    level->FinishLevel(true);
    // Finishing deactivates the level at once; the report and the signal wait for the promise.
    EXPECT_FALSE(level->IsActivated());
    EXPECT_EQ(signals.size(), 1u) << "nothing until the end sequence resolves";
    level->ends.back().Resolve();
    EXPECT_EQ(handler->reports,
              (std::vector<std::string>{"start i_004_Level 05", "complete i_004_Level 05"}));
    EXPECT_EQ(signals, (std::vector<std::string>{"started", "won Level 05"}));

    level->ResetToDefault();
    EXPECT_EQ(signals.back(), "reset");
}

// The mended fault: a second finish (a bullet after the win, a body rolling
// into the finish) used to run the win and the loss together.
TEST_F(AbstractLevelTest, ASecondFinishIsIgnoredUntilTheLevelIsActivatedAgain)
{
    level->StartLevel();
    level->FinishLevel(true);
    // Neither later call opens another end sequence, so ends keeps one entry and no "lost" follows
    // the win.
    level->FinishLevel(false);
    level->FinishLevel(true);
    EXPECT_EQ(level->ends.size(), 1u);
    level->ends.back().Resolve();
    EXPECT_EQ(signals, (std::vector<std::string>{"started", "won Level 05"}));
    // Resolving the end sequence does not end the finishing state. Activating the level again
    // does, and only then is a new finish accepted.
    EXPECT_TRUE(level->IsFinishing());

    level->SetActivated(true); // revive
    EXPECT_FALSE(level->IsFinishing());
    level->FinishLevel(false);
    // This is the second promise, added by the finish after the revive.
    level->ends.back().Resolve();
    EXPECT_EQ(signals.back(), "lost Level 05");
    EXPECT_EQ(handler->reports.back(), "fail i_004_Level 05");
}

TEST_F(AbstractLevelTest, ALevelUnloadedDuringItsEndSequenceReportsNothing)
{
    level->StartLevel();
    level->FinishLevel(false);
    // Copied because ends belongs to the level and goes away with it, while the promise must still
    // be resolved afterwards.
    Engine::Promise<> end = level->ends.back();
    runtime.GetWorld().Destroy(level->Owner());
    runtime.GetWorld().FlushDestroyed();
    end.Resolve();
    EXPECT_EQ(signals, std::vector<std::string>{"started"});
}

TEST_F(AbstractLevelTest, SpawnedObjectsGoUnderTheRuntimeGeneratedRoot)
{
    Engine::Transform& root = level->RuntimeGeneratedRootTransform();
    EXPECT_EQ(root.Owner().Name(), "Runtime Generated");
    EXPECT_EQ(root.Parent(), &level->transform());
    EXPECT_EQ(&level->RuntimeGeneratedRootTransform(), &root) << "made once";
    EXPECT_EQ(level->CameraPosition(), level->transform().Position()) << "no camera point authored";
}

// Three digits is a minimum: 4 becomes 004, but 1234 stays whole. A minus sign comes on top of the
// padding, so -1 becomes -001. The name is passed through unchanged, spaces and signs included.
TEST(AbstractLevelFormatTest, TheFormattedNameHasAtLeastThreeDigits)
{
    struct Case
    {
        int index;
        const char* name;
        const char* formatted;
    };
    Engine::World world;
    for (const Case& c : std::vector<Case>{{4, "Level 05", "i_004_Level 05"},
                                           {12, "Boss #3!", "i_012_Boss #3!"},
                                           {1234, "Far", "i_1234_Far"},
                                           {-1, "None", "i_-001_None"}})
    {
        // Only the index and the name are bound and no bus is installed, so formatting must work
        // without the other things SetUp provides.
        Engine::Container level(world, "Level");
        level.BindValue(c.index, "LevelIndex");
        level.BindValue(std::string(c.name), "Name");
        auto* made = level.NewComponentOnNewObject<HeldLevel>("Level");
        EXPECT_EQ(made->LevelNameAndIndexFormatted(), c.formatted);
    }
}

} // namespace
