/*
 * Checks debug pages, which list named rows backed by getter and setter callbacks, with the real
 * values living elsewhere. A row keeps the value it last read in "shown"; Edit converts and clamps
 * the input, passes it to the setter and reads the result back, while a change made outside the
 * page appears only after a notification or a refresh. Actions are rows that run through Invoke
 * and cannot be edited. The last test applies the same page type to the layer collision matrix of
 * a physics world.
 */
#include "engine/debug/DebugPage.h"
#include "engine/core/Assert.h"
#include "engine/debug/DebugConsole.h"
#include "engine/debug/LayerMatrixPage.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using Engine::DebugPage;
using Engine::DebugPropertyInfo;

// The shape of the game's options page: values that live elsewhere (the
// progress record, the level catalogue), read and written through the page.
struct Options
{
    int levelIndex = 3;
    int currency = 100;
    bool tracking = true;
    float speed = 4.5f;
    int cleared = 0;

    // The callbacks capture this object's address, so it must stay in place and outlive the use of
    // the page.
    std::shared_ptr<DebugPage> MakePage()
    {
        auto page = std::make_shared<DebugPage>("Options");
        page->AddBool(
            "Level Play Statistics", "TrackingEnabled", [this] { return tracking; },
            [this](bool v) { tracking = v; });
        page->AddInt(
            "Data Model", "Currency", [this] { return currency; }, [this](int v) { currency = v; });
        page->AddAction("Data", "ClearAllData", [this] { ++cleared; });
        page->AddInt(
            "Levels", "LevelIndex", [this] { return levelIndex; }, [this](int v) { levelIndex = v; },
            DebugPropertyInfo::Range(0, 20));
        page->AddFloat(
            "Data Model", "Speed", [this] { return speed; }, [this](float v) { speed = v; },
            DebugPropertyInfo::Range(0.0, 10.0, 0.5));
        // Given no setter, so Edit refuses it.
        page->AddInt("Data Model", "ReadOnly", [this] { return currency * 2; });
        return page;
    }
};

TEST(DebugPageTest, CategoriesKeepTheirFirstDeclarationOrderAndRowsSortByPriority)
{
    Options options;
    auto page = options.MakePage();
    // "Data Model" is used again after "Levels" but keeps the second place, where it was first
    // declared.
    EXPECT_EQ(page->Categories(),
              (std::vector<std::string>{"Level Play Statistics", "Data Model", "Data", "Levels"}));
    std::vector<std::string> names;
    for (const DebugPage::Row* row : page->RowsOf("Data Model"))
        names.push_back(row->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Currency", "Speed", "ReadOnly"}));

    DebugPropertyInfo first = DebugPropertyInfo::Named("Shown first");
    // A negative priority moves the row ahead of those that left theirs at the default, although
    // it is added last.
    first.sortPriority = -1;
    page->AddBool(
        "Data Model", "Late", [] { return false; }, [](bool) {}, first);
    // Rows are looked up by name, while the label is only what is displayed; the two differ here.
    EXPECT_EQ(page->RowsOf("Data Model").front()->name, "Late");
    EXPECT_EQ(page->RowsOf("Data Model").front()->Label(), "Shown first");
}

TEST(DebugPageTest, ShownValueIsRefreshedOnlyWhenThePageSaysItChanged)
{
    Engine::World world;
    Engine::DebugConsole console(world, nullptr, nullptr);
    Options options;
    auto page = options.MakePage();
    // Being added to a console is what makes the page's change notifications refresh its rows.
    console.AddPage(page);

    // Changed behind the console's back: the row still shows what it read.
    options.levelIndex = 7;
    options.currency = 900;
    EXPECT_EQ(std::get<int>(page->Find("LevelIndex")->shown), 3);

    // The page names one property: that row, and only that row, is re-read.
    page->OnPropertyChanged("LevelIndex");
    EXPECT_EQ(std::get<int>(page->Find("LevelIndex")->shown), 7);
    EXPECT_EQ(std::get<int>(page->Find("Currency")->shown), 100);

    // An unknown name refreshes nothing and harms nothing.
    page->OnPropertyChanged("NoSuchProperty");
    // Reads every row again, including the currency that was never announced.
    page->RefreshAll();
    EXPECT_EQ(std::get<int>(page->Find("Currency")->shown), 900);

    // A removed page no longer hears its notifications.
    console.RemovePage(*page);
    options.levelIndex = 1;
    page->OnPropertyChanged("LevelIndex");
    // The option is now 1, yet the row still shows the 7 it read while the page was attached.
    EXPECT_EQ(std::get<int>(page->Find("LevelIndex")->shown), 7);
}

TEST(DebugPageTest, EditsGoThroughTheSetterWithinTheRangeAndAreReadBack)
{
    Options options;
    auto page = options.MakePage();
    struct Case
    {
        const char* name;
        DebugPage::Value input;
        bool accepted;
    };
    // Clamped input still counts as accepted; refusal is kept for rows that are missing, read-only
    // or actions.
    const Case cases[] = {
        {"Currency", DebugPage::Value(500), true},
        {"LevelIndex", DebugPage::Value(99), true}, // clamped to 20
        {"Speed", DebugPage::Value(-3.0f), true},   // clamped to 0
        {"TrackingEnabled", DebugPage::Value(false), true},
        {"ReadOnly", DebugPage::Value(1), false},        // no setter
        {"ClearAllData", DebugPage::Value(true), false}, // an action is not a value
        {"Missing", DebugPage::Value(1), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(page->Edit(c.name, c.input), c.accepted) << c.name;
    EXPECT_EQ(options.currency, 500);
    EXPECT_EQ(options.levelIndex, 20);
    EXPECT_FLOAT_EQ(options.speed, 0.0f);
    EXPECT_FALSE(options.tracking);
    // Editing the action's row was refused and must not have run it either.
    EXPECT_EQ(options.cleared, 0);
    // The row shows the clamped 20 and not the 99 that was typed, because the value is read back
    // after the setter.
    EXPECT_EQ(std::get<int>(page->Find("LevelIndex")->shown), 20);
    // A float given to an int row is rounded, not truncated.
    page->Edit("Currency", DebugPage::Value(41.6f));
    // Truncation would have given 41.
    EXPECT_EQ(options.currency, 42);

    // Typed text that is no number ("nan") changes nothing; the infinities
    // and numbers past an int are held at the ends.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Refused for float and int rows, with or without a range. NaN compares false with both ends
    // of a range, so clamping by comparison alone could let it through.
    EXPECT_FALSE(page->Edit("Speed", DebugPage::Value(nan)));
    EXPECT_FALSE(page->Edit("LevelIndex", DebugPage::Value(nan)));
    EXPECT_FALSE(page->Edit("Currency", DebugPage::Value(nan)));
    EXPECT_FLOAT_EQ(options.speed, 0.0f);
    EXPECT_EQ(options.levelIndex, 20);
    EXPECT_EQ(options.currency, 42);
    EXPECT_TRUE(page->Edit("Speed", DebugPage::Value(inf)));
    EXPECT_FLOAT_EQ(options.speed, 10.0f);
    // This row has no range of its own, so the limits of int are the ends. They must be applied
    // before converting, since casting an out-of-range float to int is undefined in C++.
    EXPECT_TRUE(page->Edit("Currency", DebugPage::Value(-inf)));
    EXPECT_EQ(options.currency, std::numeric_limits<int>::min());
    EXPECT_TRUE(page->Edit("Currency", DebugPage::Value(1e30f)));
    EXPECT_EQ(options.currency, std::numeric_limits<int>::max());
}

TEST(DebugPageTest, ActionsRunAndTheirFailuresAreLoggedNotThrown)
{
    Options options;
    auto page = options.MakePage();
    EXPECT_TRUE(page->Invoke("ClearAllData"));
    EXPECT_EQ(options.cleared, 1);
    // A value row is not an action, so there is nothing to run.
    EXPECT_FALSE(page->Invoke("Currency"));

    std::vector<std::string> lines;
    // The sink takes a plain function pointer and a user pointer, so the lambda captures nothing
    // and finds the list through the latter.
    Engine::Log::SetCaptureSink([](Engine::Log::ELevel, std::string_view message, void* user)
                                { static_cast<std::vector<std::string>*>(user)->emplace_back(message); },
                                &lines);
    page->AddAction("Levels", "FinishLevelSuccess", [] { throw std::runtime_error("no level is loaded"); });
    EXPECT_NO_THROW(page->Invoke("FinishLevelSuccess"));
    // Removed before the list goes out of scope, as the sink holds its address; it also keeps
    // later messages out of the count below.
    Engine::Log::SetCaptureSink(nullptr, nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no level is loaded"), std::string::npos);
}

TEST(DebugPageTest, ASecondRowOfTheSameNameIsRefused)
{
    std::vector<std::string> failures;
    // Collects reported failures in place of the default handling. The handler refers to a local
    // list, so it is reset before that list ends.
    Engine::SetFailureHandler([&](const std::string& message) { failures.push_back(message); });
    DebugPage page("Twice");
    page.AddInt("A", "Value", [] { return 1; });
    page.AddBool("B", "Value", [] { return true; });
    Engine::ResetFailureHandler();
    // The first row stays and the second is dropped, even though its category and type differ:
    // names are unique across the whole page.
    EXPECT_EQ(page.RowCount(), 1u);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("Value"), std::string::npos);
}

} // namespace

namespace
{

TEST(LayerMatrixPageTest, ShowsAndEditsTheRunningMatrixAndShowsTheMasks)
{
    Engine::LayerTable layers;
    std::string error;
    ASSERT_TRUE(
        layers.LoadFromJson(R"({"layers": {"0": "Default", "6": "Ghost"}, "ignore": [["Ghost", "Default"]],
                                        "masks": {"Sight": ["Default"]}})",
                            error))
        << error;
    Engine::World world;
    Engine::PhysicsSystem physics(world);
    Engine::CollisionMatrix matrix;
    // Set on the matrix directly, since the page shows what the running world uses. The layers are
    // given as 6 and 0 while the row below is named "Default x Ghost", lower index first.
    matrix.SetCollides(6, 0, false);
    physics.GetPhysicsWorld().SetCollisionMatrix(matrix);

    const std::shared_ptr<Engine::DebugPage> page = Engine::MakeLayerMatrixPage(physics, layers);
    EXPECT_EQ(page->Title(), "Layers");
    ASSERT_NE(page->Find("Default x Ghost"), nullptr);
    EXPECT_TRUE(std::get<bool>(page->Find("Default x Default")->get()));
    EXPECT_FALSE(std::get<bool>(page->Find("Default x Ghost")->get()));
    EXPECT_EQ(page->Find("Ghost x Default"), nullptr) << "each pair once";

    ASSERT_TRUE(page->Edit("Default x Ghost", true));
    // Asked in the opposite order to the row's name, so this also shows that a pair is symmetric.
    EXPECT_TRUE(physics.GetPhysicsWorld().GetCollisionMatrix().Collides(6, 0))
        << "the edit reaches the world";

    // The mask lists only "Default", so its row for "Ghost" reads false.
    EXPECT_TRUE(std::get<bool>(page->Find("Sight has Default")->get()));
    EXPECT_FALSE(std::get<bool>(page->Find("Sight has Ghost")->get()));
    EXPECT_FALSE(page->Edit("Sight has Ghost", true)) << "masks are read-only";
}

} // namespace
