/*
 * Checks what an upgrade costs, when it is refused and in which order a purchase takes effect. The
 * real controller and data model run in a container beside small recording components for
 * feedback, wallet view and player. Those recorders append to one shared list, so a test can
 * compare the order of calls across all of them. Prices are changed through the settings object
 * that the fixture shares with the container.
 */
#include "game/Levels/UpgradeController.h"

#include "engine/app/Runtime.h"
#include "engine/container/Container.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/PrefsTestFolder.h"
#include "game/Persistence/DataModel.h"
#include "game/Player/IPlayerCheer.h"
#include "game/Session/Settings.h"
#include "library/Miscellaneous/Controller/FeedbackTypes.h"
#include "library/Miscellaneous/Controller/IFeedbackController.h"
#include "library/View/ICounterView.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace
{

using DefaultNamespace::DataModel;
using DefaultNamespace::Game::Scripts::UpgradeController;
using LibraryOrlix::Miscellaneous::Controller::IFeedbackController;

// One list for all recorders, which is what makes their relative order visible. It outlives each
// test, so the fixture's constructor empties it.
std::vector<std::string> gCalls;

class RecordingFeedback final : public Engine::Component, public IFeedbackController
{
    VL_COMPONENT(RecordingFeedback)
public:
    // Writes entries such as "haptic heavy impact 9". An invoker that does not implement
    // IFeedbackObject gets " (unmarked)" appended, which makes the exact comparisons in the tests
    // fail.
    void Feedback(Engine::Object& invoker, Engine::EHapticKind kind, int id) override
    {
        const bool marked =
            dynamic_cast<LibraryOrlix::Miscellaneous::Feedback::IFeedbackObject*>(&invoker) != nullptr;
        gCalls.push_back(std::string("haptic ") + Engine::ToString(kind) + " " + std::to_string(id) +
                         (marked ? "" : " (unmarked)"));
    }
};

class RecordingWallet final : public Engine::Component, public LibraryOrlix::View::ICounterView
{
    VL_COMPONENT(RecordingWallet)
public:
    void SetAmount(int value) override { gCalls.push_back("wallet " + std::to_string(value)); }
};

class RecordingPlayer final : public Engine::Component, public DefaultNamespace::IPlayerCheer
{
    VL_COMPONENT(RecordingPlayer)
public:
    // Tells the players apart in the call list when a test creates more than one.
    std::string name;
    void PlayCheerAnimation() override { gCalls.push_back("cheer " + name); }
};

class UpgradeControllerTest : public testing::Test
{
protected:
    UpgradeControllerTest()
    {
        gCalls.clear();
        context.BindInstance(std::make_shared<Engine::Preferences>(folder.File()));
        // Shared, not copied by the fixture: tests write new prices into this object after the
        // controller has been resolved and expect them to count.
        context.BindInstance(settings);
        context.Bind<DataModel>().FromNewComponentOnNewObject().AsSingle().NonLazy();
        context.Bind<IFeedbackController>().FromNewComponentOnNewObject<RecordingFeedback>().AsSingle();
        context.Bind<LibraryOrlix::View::ICounterView>()
            .FromNewComponentOnNewObject<RecordingWallet>()
            .AsSingle();
        // The current level's player, read at every resolve, as the
        // composition root binds it through the session controller.
        context.Bind<DefaultNamespace::IPlayerCheer>()
            .FromMethod([this](Engine::Container&) { return currentPlayer; })
            .AsTransient();
        context.Bind<UpgradeController>().FromNewComponentOnNewObject().AsSingle();
        context.Start();
        model = context.Resolve<Engine::Ref<DataModel>>();
        upgrade = context.Resolve<Engine::Ref<UpgradeController>>();
    }

    // The world owns the new player and the caller gets a plain pointer. It receives cheers only
    // once a test assigns it to currentPlayer.
    RecordingPlayer* NewPlayer(const std::string& name)
    {
        auto* player = world.CreateObject(name).AddComponent<RecordingPlayer>();
        player->name = name;
        return player;
    }

    PrefsTest::Folder folder;
    Engine::Runtime runtime;
    // Refers into the runtime, so it must stay declared after it. The container below needs both
    // and is destroyed before them.
    Engine::World& world = runtime.GetWorld();
    std::shared_ptr<DefaultNamespace::Settings> settings = std::make_shared<DefaultNamespace::Settings>();
    Engine::Container context{world, "Main"};
    // Empty until a test sets it, in which case the binding hands out an empty reference.
    Engine::Ref<RecordingPlayer> currentPlayer;
    Engine::Ref<DataModel> model;
    Engine::Ref<UpgradeController> upgrade;
};

TEST_F(UpgradeControllerTest, CostsFollowTheFormulaWithHalvesRoundedUp)
{
    settings->upgradeInitialCost = 100.0f;
    settings->upgradeBase = 1.5f;
    // The price is the initial cost times the base to the power of level minus one. Level 4 gives
    // 100 * 3.375 = 337.5, which rounds to 338, and level 5 gives 506.25, which rounds to 506.
    const std::vector<std::pair<int, int>> cases = {{1, 100}, {2, 150}, {3, 225}, {4, 338}, {5, 506}};
    for (auto [level, cost] : cases)
        EXPECT_EQ(upgrade->GetUpgradeCost(level), cost) << "level " << level;
}

TEST_F(UpgradeControllerTest, TheFirstLevelCostsTheRoundedInitialCost)
{
    // At level 1 the power is 0, so the base has no influence. The 0.5 case tells rounding halves
    // up, which gives 1, from rounding to even, which would give 0.
    const std::vector<std::pair<float, int>> cases = {{100.0f, 100}, {49.5f, 50}, {49.49f, 49}, {0.5f, 1}};
    for (auto [initial, cost] : cases)
    {
        settings->upgradeInitialCost = initial;
        EXPECT_EQ(upgrade->GetUpgradeCost(1), cost) << initial;
    }
}

// The mended fault: a price too large for an int saturates instead of
// wrapping into a negative (free) price.
TEST_F(UpgradeControllerTest, APriceBeyondTheIntRangeSaturates)
{
    settings->upgradeInitialCost = 100.0f;
    settings->upgradeBase = 1.5f;
    // 100 * 1.5^59 is about 2.4e12, far above the int maximum of about 2.1e9.
    EXPECT_EQ(upgrade->GetUpgradeCost(60), std::numeric_limits<int>::max());
    EXPECT_EQ(upgrade->GetUpgradeCost(5000), std::numeric_limits<int>::max()) << "an infinite price";
    // One short of the saturated price, so the purchase must be refused. A price that had wrapped
    // to a negative number would look affordable.
    model->SetCurrency(std::numeric_limits<int>::max() - 1);
    model->SetPunchLevel(60);
    EXPECT_FALSE(upgrade->CanUpgrade());
}

TEST_F(UpgradeControllerTest, TheTopLevelAndANegativePriceSellNothing)
{
    struct RefusedCase
    {
        const char* name;
        float initialCost;
        int level;
        int currency;
    };
    // The wallets of the negative cases would pass a bare balance check: 0 covers a price of -100,
    // and the int minimum plus 5 covers a price held at the int minimum. Refusal therefore has to
    // come from the price itself.
    const RefusedCase cases[] = {
        {"the level cannot go higher", 0.0f, std::numeric_limits<int>::max(), 1000},
        {"a negative authored price", -100.0f, 1, 0},
        {"a negative price beyond the int range", -1e12f, 1, std::numeric_limits<int>::min() + 5},
    };
    for (const RefusedCase& c : cases)
    {
        settings->upgradeInitialCost = c.initialCost;
        model->SetPunchLevel(c.level);
        model->SetCurrency(c.currency);
        EXPECT_FALSE(upgrade->CanUpgrade()) << c.name;
        EXPECT_FALSE(upgrade->Upgrade()) << c.name;
        EXPECT_EQ(model->PunchLevel(), c.level) << c.name << ": no wrap to the lowest level";
        EXPECT_EQ(model->Currency(), c.currency) << c.name << ": the wallet is untouched";
    }
}

TEST_F(UpgradeControllerTest, CanUpgradeWhenTheBalanceEqualsTheCost)
{
    // Relies on the default settings, where level 2 costs 100 * 1.5 = 150. The pair 150 and 149
    // pins the comparison to "at least the cost".
    model->SetPunchLevel(2);
    model->SetCurrency(150);
    EXPECT_EQ(upgrade->CurrentCost(), 150);
    EXPECT_TRUE(upgrade->CanUpgrade());
    model->SetCurrency(149);
    EXPECT_FALSE(upgrade->CanUpgrade());
}

TEST_F(UpgradeControllerTest, UpgradeSpendsRaisesThenPulsesCheersAndShowsTheBalance)
{
    currentPlayer = NewPlayer("first");
    model->SetCurrency(260);
    model->SetPunchLevel(2);
    EXPECT_TRUE(upgrade->Upgrade());
    // The price is that of the level before the raise: 260 - 150 = 110. Raising first would charge
    // 225 and leave 35.
    EXPECT_EQ(model->Currency(), 110);
    EXPECT_EQ(model->PunchLevel(), 3);
    EXPECT_EQ(upgrade->Level(), 3);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"haptic heavy impact 9", "cheer first", "wallet 110"}));
    EXPECT_TRUE(model->HasPendingSave()) << "the purchase reaches the disk with the next timed save";
}

TEST_F(UpgradeControllerTest, TheCheerGoesToThePlayerOfTheLevelShownAtThatMoment)
{
    // Starting at level 1, the three purchases cost 100, 150 and 225, which leaves 9900, 9750 and
    // 9525.
    model->SetCurrency(10000);
    currentPlayer = NewPlayer("level 1");
    upgrade->Upgrade();
    currentPlayer = NewPlayer("level 2");
    upgrade->Upgrade();
    // With no player the cheer is left out, while the haptic and the wallet update still happen.
    currentPlayer = nullptr; // between levels
    upgrade->Upgrade();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"haptic heavy impact 9", "cheer level 1", "wallet 9900",
                                                "haptic heavy impact 9", "cheer level 2", "wallet 9750",
                                                "haptic heavy impact 9", "wallet 9525"}));
}

// The mended fault: a quick second tap after a purchase used to spend again
// and drive the wallet negative.
TEST_F(UpgradeControllerTest, UpgradeWithoutEnoughCurrencyDoesNothing)
{
    // The first purchase costs 100 and leaves 20, well short of the 150 asked at level 2.
    model->SetCurrency(120);
    EXPECT_TRUE(upgrade->Upgrade());
    // Drops the calls of the successful purchase, so the final check sees only the second attempt.
    gCalls.clear();
    EXPECT_FALSE(upgrade->Upgrade()) << "the second tap";
    EXPECT_EQ(model->Currency(), 20);
    EXPECT_EQ(model->PunchLevel(), 2);
    EXPECT_TRUE(gCalls.empty());
}

TEST_F(UpgradeControllerTest, ThePowerMultiplierIsTheCurveAtTheNewLevel)
{
    // The curve is replaced after the controller was resolved, so the multiplier has to be read
    // from the settings at each call.
    settings->punchLevelForceCurve = LibraryOrlix::Miscellaneous::Model::ScaledAnimationCurve(
        Engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 2.0f), 10.0f, 3.0f);
    const float before = upgrade->CurrentPowerMultiplier();
    // Exactly the level 1 price, so one upgrade succeeds and the curve is then read at 2.
    model->SetCurrency(100);
    ASSERT_TRUE(upgrade->Upgrade());
    EXPECT_FLOAT_EQ(upgrade->CurrentPowerMultiplier(), settings->punchLevelForceCurve.Evaluate(2.0f));
    EXPECT_GT(upgrade->CurrentPowerMultiplier(), before);
}

} // namespace
