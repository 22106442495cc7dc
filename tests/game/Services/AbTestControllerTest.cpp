/*
 * Checks the way from a cohort name to play: the name is drawn or overridden, kept in the
 * preferences file, turned into flags, and a won level may offer a rewarded video. The persistence
 * test starts the services several times over the same file, so the order of its launches matters.
 * The level-win tests bind a local publisher by hand instead and switch its video on and off
 * between questions to the controller.
 */
#include "ServicesFixture.h"

#include "game/Services/AbTestController.h"
#include "game/Services/LevelWinRvController.h"
#include "game/Services/QuorbitMediator.h"
#include "game/Services/ServiceOverrides.h"
#include "game/Services/ServicesInstaller.h"
#include "library/Publisher/LocalCohortAssignment.h"
#include "library/Publisher/LocalPublisherServices.h"

#include "engine/core/Random.h"

namespace
{

using DefaultNamespace::AbTestController;

TEST(AbTestControllerTest, EachFlagIsOnExactlyForItsOwnCohort)
{
    struct Case
    {
        const char* cohort;
        bool oldControls, noBonus, slowerShots;
    };
    // Names must match exactly: "noBonusEndGame" with a small n turns on none of the three flags,
    // just as "Control" does. AdFrequency60_5_0 is expected on in every row, whatever the cohort.
    for (const Case& c :
         {Case{"NoBonusEndGame", false, true, false}, Case{"OldControls", true, false, false},
          Case{"EnemiesTakeLongerToShoot", false, false, true}, Case{"Control", false, false, false},
          Case{"noBonusEndGame", false, false, false}, Case{"", false, false, false}})
    {
        SCOPED_TRACE(c.cohort);
        const AbTestController::Data data = AbTestController::Data::FromCohort(c.cohort);
        EXPECT_TRUE(data.AdFrequency60_5_0);
        EXPECT_EQ(data.OldControls, c.oldControls);
        EXPECT_EQ(data.NoBonusEndGame, c.noBonus);
        EXPECT_EQ(data.EnemiesTakeLongerToShoot, c.slowerShots);
    }
}

class CohortPersistenceTest : public ServicesTest::Fixture
{
protected:
    // One launch: the services installed into a new main context over the
    // install's preferences file.
    std::string Launch(std::optional<std::string> cohortOverride = {})
    {
        // The old context goes before the world's objects are destroyed, and the preferences are
        // opened anew from the same path. A cohort can therefore carry over only through the file,
        // not through an object left from the last launch.
        main.reset();
        runtime.GetWorld().DestroyAllImmediately();
        preferences = std::make_shared<Engine::Preferences>(folder.File());
        Engine::Container& context = Main();
        if (cohortOverride)
        {
            // Bound before the installer runs and the context starts, so the override is in place
            // when the services are built. Without one nothing is bound, and the services must
            // start all the same.
            auto overrides = std::make_shared<DefaultNamespace::ServiceOverrides>();
            overrides->cohort = cohortOverride;
            context.BindInstance(overrides);
        }
        DefaultNamespace::ServicesInstaller installer;
        installer.channel = settings;
        context.Install(installer);
        context.Start();
        return context.Resolve<Engine::Ref<DefaultNamespace::QuorbitMediator>>()->GetPlayerCohort();
    }
};

TEST_F(CohortPersistenceTest, TheCohortIsChosenOncePerInstallAndKept)
{
    const std::string first = Launch();
    const auto cohorts = LibraryOrlix::Publisher::LocalCohortAssignment::DefaultCohorts();
    EXPECT_NE(std::find(cohorts.begin(), cohorts.end(), first), cohorts.end());
    // Read while the first launch is still up, so the save can't have waited for shutdown.
    EXPECT_NE(PrefsTest::Folder::Read(folder.File()).find(first), std::string::npos) << "saved at once";
    EXPECT_EQ(Launch(), first);

    // Picks a name that surely differs from the kept one: a first draw of "NoBonusEndGame" gives
    // "OldControls", and any other draw gives "NoBonusEndGame". Otherwise the override could pass
    // by luck.
    const std::string other = first == "NoBonusEndGame" ? "OldControls" : "NoBonusEndGame";
    EXPECT_EQ(Launch(other), other);
    EXPECT_TRUE(main->Resolve<Engine::Ref<AbTestController>>()->AbTestData().NoBonusEndGame ==
                (other == "NoBonusEndGame"));
    EXPECT_EQ(Launch(), first) << "an override is for one run";
}

TEST(LocalCohortAssignmentTest, DrawsEvenlyWithItsSeedAndRedrawsANameThatIsGone)
{
    PrefsTest::Folder folder;
    auto preferences = std::make_shared<Engine::Preferences>(folder.File());
    std::map<std::string, int> seen;
    // The preferences are emptied for each seed, or the first name would be kept for all 400
    // draws. Each default cohort must come up at least 61 times, which leaves room for six cohorts
    // at most (6 x 61 = 366, 7 x 61 = 427).
    for (std::uint64_t seed = 1; seed <= 400; ++seed)
    {
        preferences->DeleteAll();
        LibraryOrlix::Publisher::LocalCohortAssignment assignment(preferences, {}, seed);
        ++seen[assignment.PlayerCohort()];
    }
    for (const std::string& cohort : LibraryOrlix::Publisher::LocalCohortAssignment::DefaultCohorts())
        EXPECT_GT(seen[cohort], 60) << cohort;

    // A stored name that is not in the list {"A", "B"} must be replaced, and the new draw written
    // over it under the same key.
    preferences->SetString(LibraryOrlix::Publisher::LocalCohortAssignment::cKey, "RetiredTest");
    LibraryOrlix::Publisher::LocalCohortAssignment assignment(preferences, {"A", "B"}, 3);
    const std::string drawn = assignment.PlayerCohort();
    EXPECT_TRUE(drawn == "A" || drawn == "B");
    EXPECT_EQ(preferences->GetString(LibraryOrlix::Publisher::LocalCohortAssignment::cKey), drawn);
}

class LevelWinRvControllerTest : public ServicesTest::Fixture
{
protected:
    LevelWinRvControllerTest()
    {
        Engine::Container& context = Main();
        publisher =
            std::make_shared<LibraryOrlix::Publisher::LocalPublisherServices>(folder.Path() / "p.log");
        // The test keeps the same publisher object that the container hands out as IPublisherAds,
        // so a change to its video availability reaches the controller already resolved.
        context.BindInstance<LibraryOrlix::Publisher::IPublisherAds>(publisher);
        context.BindInstance<LibraryOrlix::Publisher::IPublisherCohorts>(
            std::make_shared<LibraryOrlix::Publisher::LocalCohortAssignment>(preferences,
                                                                             std::vector<std::string>{}, 1));
        context.Bind<DefaultNamespace::QuorbitMediator>().FromNewComponentOnNewObject().AsSingle();
        context.Bind<DefaultNamespace::LevelWinRvController>().AsSingle();
        controller = context.Resolve<std::shared_ptr<DefaultNamespace::LevelWinRvController>>();
    }

    std::shared_ptr<LibraryOrlix::Publisher::LocalPublisherServices> publisher;
    std::shared_ptr<DefaultNamespace::LevelWinRvController> controller;
};

TEST_F(LevelWinRvControllerTest, EveryFourthLevelOffersAVideoOtherwiseOnlyAfterTheBonus)
{
    struct Case
    {
        int progression;
        bool bonus, available, offered;
    };
    // Levels 8 and 4 offer without a bonus, 5 only with one, and 1 not at all. The last row shows
    // that availability comes first: level 8 with a bonus still offers nothing when no video is
    // ready.
    for (const Case& c :
         {Case{8, false, true, true}, Case{4, false, true, true}, Case{5, false, true, false},
          Case{5, true, true, true}, Case{1, false, true, false}, Case{8, true, false, false}})
    {
        SCOPED_TRACE(c.progression);
        publisher->SetRewardedVideoAvailable(c.available);
        EXPECT_EQ(controller->ShowRvForLevel(c.progression, c.bonus), c.offered);
    }
    // The set folds 50 seeded draws into the distinct pairs, so the comparison fails both when an
    // offer never comes up and when an unexpected one does.
    Engine::Random random(11);
    std::set<std::pair<int, std::string>> offers;
    for (int i = 0; i < 50; ++i)
        offers.insert(controller->GetRV(random));
    EXPECT_EQ(offers,
              (std::set<std::pair<int, std::string>>{{2, "WinScreen/Double"}, {3, "WinScreen/Triple"}}));
}

} // namespace
