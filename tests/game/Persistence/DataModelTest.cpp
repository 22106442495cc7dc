/*
 * Checks how the progress record travels between the model and the preferences file, and when. The
 * tests open the model in a runtime with fixed 0.02 s frames, so a frame count is a time and 50
 * frames are one second. They change values through the setters, advance frames or raise app
 * events, then read the file through a second store, so a value still held in memory does not
 * count as saved. Values to be loaded must be stored before the model is opened, because it reads
 * them at creation.
 */
#include "game/Persistence/DataModelFixture.h"

#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

using DataModelTest::DataModelFixture;
using DefaultNamespace::DataModel;

// The preferences file is replaced by a rename on every write, so its inode
// tells writes apart.
ino_t Inode(const std::filesystem::path& file)
{
    struct stat info
    {
    };
    // A path that stat cannot read gives 0 instead of an inode number.
    return ::stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
}

TEST_F(DataModelFixture, AFreshInstallReadsTheDefaults)
{
    // The folder is new and holds no keys, so the values below can come only from the model's
    // defaults.
    DataModel& m = Open();
    EXPECT_EQ(m.Currency(), 5);
    EXPECT_EQ(m.WorldIndex(), 0);
    EXPECT_EQ(m.LevelsCompletedSinceNewWorld(), 0);
    EXPECT_EQ(m.PunchLevel(), 1);
    EXPECT_TRUE(m.IsFirstLaunch());
    EXPECT_TRUE(m.IsHapticEnabled());
    EXPECT_EQ(DataModel::CurrencyDefaultValue(), 5);
    EXPECT_EQ(DataModel::PunchLevelDefaultValue(), 1);
    EXPECT_FALSE(m.HasPendingSave()) << "loading is not a change";
}

TEST_F(DataModelFixture, StoredValuesAreLoadedAtCreation)
{
    {
        // This store is gone before Open creates its own, so the values can reach the model only
        // through the file. Each differs from its default, so a key that was not read would show.
        Engine::Preferences stored(folder.File());
        stored.SetInt("Currency", 1234);
        stored.SetInt("WorldIndex", 3);
        stored.SetInt("LevelsCompletedSinceNewWorld", 7);
        stored.SetInt("PunchLevel", 12);
        stored.SetInt("IsFirstLaunch", 0);
        stored.SetInt("IsHapticEnabled", 0);
        ASSERT_TRUE(stored.Save());
    }
    DataModel& m = Open();
    EXPECT_EQ(m.Currency(), 1234);
    EXPECT_EQ(m.WorldIndex(), 3);
    EXPECT_EQ(m.LevelsCompletedSinceNewWorld(), 7);
    EXPECT_EQ(m.PunchLevel(), 12);
    EXPECT_FALSE(m.IsFirstLaunch());
    EXPECT_FALSE(m.IsHapticEnabled());
}

// Booleans are integers on disk: only 1 is true. Values of the wrong kind
// read as the defaults.
TEST_F(DataModelFixture, StoredFlagsAndWrongTypesReadAsTheTableSays)
{
    // A row stores a single key, but haptics and currency are both checked, so the key that was
    // not stored must still give its default, true or 5.
    struct Case
    {
        const char* what;
        void (*store)(Engine::Preferences&);
        bool haptics;
        int currency;
    };
    // The float 0.0 must give true, the default, not false as a converted 0 would; likewise the
    // float 99 gives 5. The integers 2 and -1 are of the right kind, so they do not fall back to
    // the default but read as false.
    const std::vector<Case> cases = {
        {"haptics 1", [](Engine::Preferences& p) { p.SetInt("IsHapticEnabled", 1); }, true, 5},
        {"haptics 0", [](Engine::Preferences& p) { p.SetInt("IsHapticEnabled", 0); }, false, 5},
        {"haptics 2", [](Engine::Preferences& p) { p.SetInt("IsHapticEnabled", 2); }, false, 5},
        {"haptics -1", [](Engine::Preferences& p) { p.SetInt("IsHapticEnabled", -1); }, false, 5},
        {"haptics as a float", [](Engine::Preferences& p) { p.SetFloat("IsHapticEnabled", 0.0f); }, true, 5},
        {"currency as a string", [](Engine::Preferences& p) { p.SetString("Currency", "lots"); }, true, 5},
        {"currency as a float", [](Engine::Preferences& p) { p.SetFloat("Currency", 99.0f); }, true, 5},
    };
    for (const Case& c : cases)
    {
        // A folder for each row, or a key stored by one would still be there for the next. It is
        // declared first and so destroyed last, after the runtime and container that work on its
        // file.
        PrefsTest::Folder own;
        {
            Engine::Preferences stored(own.File());
            c.store(stored);
            ASSERT_TRUE(stored.Save());
        }
        Engine::Runtime rt;
        Engine::Container main(rt.GetWorld(), "Main");
        main.BindInstance(std::make_shared<Engine::Preferences>(own.File()));
        main.Bind<DataModel>().FromNewComponentOnNewObject().AsSingle().NonLazy();
        main.Start();
        auto m = main.Resolve<Engine::Ref<DataModel>>();
        EXPECT_EQ(m->IsHapticEnabled(), c.haptics) << c.what;
        EXPECT_EQ(m->Currency(), c.currency) << c.what;
    }
}

TEST_F(DataModelFixture, ASetterRaisesItsEventButLeavesThePreferencesUntilTheSave)
{
    DataModel& m = Open();
    std::vector<int> heard;
    Engine::ScopedConnection c = m.CurrencyChange.Subscribe([&](int v) { heard.push_back(v); });
    m.SetCurrency(40);
    EXPECT_EQ(m.Currency(), 40);
    // A list of one: the event came once, with the new value, and inside the setter, as no frame
    // has run.
    EXPECT_EQ(heard, std::vector<int>{40});
    EXPECT_FALSE(prefs->HasKey("Currency")) << "setters do not write the preferences";
    EXPECT_TRUE(m.HasPendingSave());
    ASSERT_TRUE(m.Save());
    EXPECT_EQ(OnDisk()->GetInt("Currency", -1), 40);
    // Haptics were not touched, yet the key is on the disk: a save writes unchanged defaults too,
    // with true as 1.
    EXPECT_EQ(OnDisk()->GetInt("IsHapticEnabled", -1), 1);
    EXPECT_FALSE(m.HasPendingSave());
}

TEST_F(DataModelFixture, EveryPropertyHasItsOwnEvent)
{
    DataModel& m = Open();
    std::vector<std::string> heard;
    std::vector<Engine::ScopedConnection> c;
    c.emplace_back(
        m.WorldIndexChange.Subscribe([&](int v) { heard.push_back("world " + std::to_string(v)); }));
    c.emplace_back(m.LevelsCompletedSinceNewWorldChange.Subscribe(
        [&](int v) { heard.push_back("levels " + std::to_string(v)); }));
    c.emplace_back(
        m.PunchLevelChange.Subscribe([&](int v) { heard.push_back("punch " + std::to_string(v)); }));
    c.emplace_back(
        m.IsFirstLaunchChange.Subscribe([&](bool v) { heard.push_back(v ? "first" : "not first"); }));
    c.emplace_back(
        m.IsHapticEnabledChange.Subscribe([&](bool v) { heard.push_back(v ? "haptic" : "no haptic"); }));
    // The new values all differ from the defaults. One list records the five events in order, so a
    // setter that raised a wrong or a second one of them would break the comparison.
    m.SetWorldIndex(2);
    m.SetLevelsCompletedSinceNewWorld(4);
    m.SetPunchLevel(3);
    m.SetIsFirstLaunch(false);
    m.SetIsHapticEnabled(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"world 2", "levels 4", "punch 3", "not first", "no haptic"}));
}

// The mended fault: a change reaches the disk about a second later without
// any pause or quit, so a crash loses at most that second.
TEST_F(DataModelFixture, AChangeIsSavedAboutASecondLater)
{
    DataModel& m = Open();
    Frames(2);
    m.SetCurrency(77);
    // The file is read 0.9 s and 1.1 s after the change, on either side of the one-second delay.
    Frames(45); // 0.9 s
    EXPECT_FALSE(OnDisk()->HasKey("Currency")) << "saved before the delay";
    Frames(10); // 1.1 s
    EXPECT_EQ(OnDisk()->GetInt("Currency", -1), 77);
    EXPECT_FALSE(m.HasPendingSave());
}

TEST_F(DataModelFixture, ABurstOfChangesCostsOneWrite)
{
    DataModel& m = Open();
    // The file must exist before the burst, so that there is an inode to compare with.
    ASSERT_TRUE(m.Save());
    const ino_t before = Inode(folder.File());
    // The count starts from the default 5, so 20 steps end at the 25 expected below.
    for (int i = 0; i < 20; ++i)
    {
        m.SetCurrency(m.Currency() + 1); // a gem every frame for 0.4 s
        Frames(1);
    }
    // 1.2 s without a change, long enough for the timed save to run.
    Frames(60);
    const ino_t after = Inode(folder.File());
    EXPECT_NE(after, before);
    EXPECT_EQ(OnDisk()->GetInt("Currency", -1), 25);
    Frames(100);
    EXPECT_EQ(Inode(folder.File()), after) << "nothing changed, nothing written";
}

// Changes that never pause for a second are still written, at the latest
// cMaxSaveDelay after the first unsaved one.
TEST_F(DataModelFixture, AStreamOfChangesIsStillSaved)
{
    DataModel& m = Open();
    for (int i = 0; i < 175; ++i) // a change every 0.5 s for 3.5 s
    {
        // True at i = 0, 25 and so on to 150, which sets 100, 125 up to 250. The 0.5 s gaps are
        // too short for the one-second delay to run out, so the upper limit has to bring the save
        // about within the 3.5 s.
        if (i % 25 == 0)
            m.SetCurrency(100 + i);
        Frames(1);
    }
    // Which value the save caught depends on the limit, so each of them passes; -1 would mean that
    // nothing was saved.
    EXPECT_GE(OnDisk()->GetInt("Currency", -1), 100);
}

TEST_F(DataModelFixture, TheTimedSaveRunsWhileTheGameIsStopped)
{
    DataModel& m = Open();
    // Scaled time stands still at 0, so the save can come only if its delay counts unscaled time.
    runtime.GetTime().SetTimeScale(0.0f); // quit dialog open
    m.SetPunchLevel(4);
    Frames(60);
    EXPECT_EQ(OnDisk()->GetInt("PunchLevel", -1), 4);
}

TEST_F(DataModelFixture, PauseResumeQuitAndDestructionSaveAtOnce)
{
    struct Case
    {
        const char* what;
        std::function<void()> trigger;
    };
    // The destroy row must stay last: after it the model is gone, and m, which the loop uses at
    // the start of each round, would dangle.
    const std::vector<Case> cases = {
        {"pause", [this] { runtime.Events().RaisePause(true); }},
        {"resume", [this] { runtime.Events().RaisePause(false); }},
        {"quit", [this] { runtime.Events().RaiseQuitting(); }},
        {"destroy",
         [this]
         {
             runtime.GetWorld().Destroy(model->Owner());
             runtime.GetWorld().FlushDestroyed();
         }},
    };
    DataModel& m = Open();
    int value = 10;
    for (const Case& c : cases)
    {
        // Each row gets a new value, 11 to 14, so what an earlier row saved cannot pass the check.
        // No frame runs before the file is read, which rules out the timed save.
        m.SetCurrency(++value);
        c.trigger();
        EXPECT_EQ(OnDisk()->GetInt("Currency", -1), value) << c.what;
    }
}

TEST_F(DataModelFixture, ClearDeletesEveryKeyAndReloadsTheDefaults)
{
    {
        Engine::Preferences stored(folder.File());
        stored.SetInt("Currency", 900);
        stored.SetInt("PunchLevel", 6);
        stored.SetInt("IsFirstLaunch", 0);
        // This key and the three after it are not among those the model loads in the tests above;
        // Clear has to remove them as well.
        stored.SetInt("Level Index", 5);
        stored.SetInt("Level Progression", 17);
        stored.SetInt("opensound", 1);
        stored.SetInt("GetShield", 9);
        ASSERT_TRUE(stored.Save());
    }
    DataModel& m = Open();
    ASSERT_EQ(m.Currency(), 900);
    std::vector<int> currency;
    std::vector<bool> firstLaunch;
    Engine::ScopedConnection c1 = m.CurrencyChange.Subscribe([&](int v) { currency.push_back(v); });
    Engine::ScopedConnection c2 = m.IsFirstLaunchChange.Subscribe([&](bool v) { firstLaunch.push_back(v); });

    m.Clear();

    EXPECT_EQ(m.Currency(), 5);
    EXPECT_EQ(m.PunchLevel(), 1);
    EXPECT_TRUE(m.IsFirstLaunch());
    EXPECT_EQ(currency, std::vector<int>{5});
    EXPECT_EQ(firstLaunch, std::vector<bool>{true});
    // No save or frame comes between Clear and these checks, so the deletion must reach the file
    // within Clear itself. Currency must be absent too, not written back as 5.
    for (const char* key : {"Level Index", "Level Progression", "opensound", "GetShield", "Currency"})
    {
        EXPECT_FALSE(prefs->HasKey(key)) << key;
        EXPECT_FALSE(OnDisk()->HasKey(key)) << key << " is still on the disk";
    }
}

} // namespace
