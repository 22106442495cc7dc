/*
 * Exercises what happens when a player touches a shield, shoes or hand wraps: the effect, the
 * career count, the bonus and its announcement, and the bobbing while a pick-up lies there. The
 * fixture binds preferences, a progression step, career data and currency into the level; the
 * cases then place template copies and move the player onto them. Frames must run after each move
 * before results are read, since collecting and paying out take several steps. The announcement
 * signals belong to classes rather than to a level, so a subscription is held no longer than the
 * vector it fills. The text test at the end needs no level.
 */
#include "game/Career/GameDataManager.h"
#include "game/Currency/CurrencyController.h"
#include "game/Levels/GemController.h"
#include "game/Opponents/ExtraAnnouncer.h"

#include "game/Opponents/ExtraStr.h"
#include "game/Opponents/Items/HandClothController.h"
#include "game/Opponents/Items/ShieldController.h"
#include "game/Opponents/Items/ShieldItemController.h"
#include "game/Opponents/Items/ShoesController.h"
#include "game/Persistence/DataModel.h"
#include "game/Player/States/DefaultMoveState.h"
#include "game/Session/Signals/CurrencyAwardedSignal.h"
#include "library/LevelManagement/Controller/DefaultLevelManagementController.h"
#include "library/LevelManagement/Controller/LumaqProgressionHandler.h"
#include "library/LevelManagement/Model/LevelManagementSettings.h"
#include "tests/engine/prefs/PrefsTestFolder.h"
#include "tests/game/Opponents/WeaponFixture.h"
#include <glm/geometric.hpp>

#include "engine/localization/Localization.h"
#include "engine/prefs/Preferences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace WeaponTests
{
namespace
{

using DefaultNamespace::AbstractPickupController;
using DefaultNamespace::ExtraType;
using LibraryOrlix::LevelManagement::Controller::AbstractLevelManagementController;

// The level of the weapon cases plus what a pick-up pays into: the stored
// preferences, the level catalogue at a progression step, the career.
class PickupTest : public WeaponFixture
{
protected:
    PickupTest()
    {
        // The preferences record the progression step at which each kind last paid its extra. They
        // use a file in the fixture's own folder, which already exists here because members are
        // constructed before this body runs.
        prefs = std::make_shared<Engine::Preferences>(folder.File());
        context.BindInstance(prefs);
        auto catalogue = std::make_shared<LibraryOrlix::LevelManagement::Model::LevelManagementSettings>();
        context.BindInstance(catalogue);
        context.Bind<LibraryOrlix::LevelManagement::Controller::AbstractProgressionHandler>()
            .FromNewComponentOnNewObject<LibraryOrlix::LevelManagement::Controller::LumaqProgressionHandler>()
            .AsSingle();
        levels = context.NewComponentOnNewObject<
            LibraryOrlix::LevelManagement::Controller::DefaultLevelManagementController>("Levels");
        context.Bind<AbstractLevelManagementController>().FromInstance(*levels);
        // Step 5 is the number the payout case later expects to find stored under each pick-up's
        // preference name, so changing it here means changing that check too.
        levels->SetLevelProgression(5);

        // The object stays inactive until the component has its resources and save folder, so it
        // never becomes active half configured. The save folder is the same one the preferences
        // use.
        Engine::GameObject& object = world.CreateObject("Career Data");
        object.SetActive(false);
        career = object.AddComponent<DefaultNamespace::GameDataManager>();
        career->SetResources(resources);
        career->SetSaveFolder(folder.Path().string());
        object.SetActive(true);
        context.Bind<DefaultNamespace::GameDataManager>().FromInstance(*career);

        // Where the bonus gems go.
        context.Bind<DefaultNamespace::DataModel>().FromNewComponentOnNewObject().AsSingle();
        context.Bind<DefaultNamespace::Game::Scripts::CurrencyController>()
            .FromNew<DefaultNamespace::Game::Scripts::CurrencyController>()
            .AsSingle();
        context.Bind<DefaultNamespace::Game::Scripts::GemController::Factory>()
            .FromNew<DefaultNamespace::Game::Scripts::GemController::Factory>()
            .AsSingle();
        context.InstallSignalBus();
        context.Bus()->DeclareSignal<DefaultNamespace::CurrencyAwardedSignal>().OptionalSubscriber();
    }

    // Every gem dropped so far: those still lying about and those the player
    // has already collected (each credits one).
    int Gems()
    {
        // Collecting a gem moves it from the first term to the second, so the total does not
        // depend on how quickly the player sweeps gems up. With two dropped and one collected,
        // this gives 1 lying + 1 credited = 2. Subtracting the default currency removes what the
        // player starts with.
        auto model = context.Resolve<Engine::Ref<DefaultNamespace::DataModel>>();
        const int lying = static_cast<int>(
            world.FindObjectsOfType<DefaultNamespace::Game::Scripts::GemController>().size());
        return lying + model->Currency() - DefaultNamespace::DataModel::CurrencyDefaultValue();
    }

    // Copies a pick-up template through the container, so its components can be given the level's
    // bindings, and returns the component of type T from the copy's root. T has to match the
    // template called `name`, because the result is dereferenced without a check. The position is
    // set only after instantiation.
    template <class T>
    T& Pickup(const std::string& name, const glm::vec3& at)
    {
        Engine::LoadErrors errors;
        Engine::Ref<Engine::GameObject> original = resources->Template("Templates/Pickups/" + name, errors);
        EXPECT_TRUE(errors.empty()) << errors.front().Text();
        Engine::GameObject* copy = context.Instantiate(*original);
        copy->GetTransform().SetPosition(at);
        return *copy->GetComponent<T>();
    }

    int Times(int counter) const
    {
        // A counter that was never raised has no entry in the map and reads as 0; find() is used
        // so that asking does not create one.
        const auto found = career->GetCareerTimes().find(counter);
        return found == career->GetCareerTimes().end() ? 0 : found->second;
    }

    // Puts the player's body on the pick-up for a few steps.
    void Touch(DefaultNamespace::HumanPlayerController& self, const glm::vec3& at)
    {
        // Body and transform are moved together so that physics and scene agree on where the
        // player is before the next step.
        self.Body()->SetPosition(at);
        self.GetTransform().SetPosition(at);
        Frames(4);
    }

    // Declared before the preferences that write into it: members are destroyed in reverse order,
    // so the preferences go first and the folder outlives them.
    PrefsTest::Folder folder;
    std::shared_ptr<Engine::Preferences> prefs;
    // Neither pointer owns its component; both were created in the constructor and are only
    // borrowed here.
    LibraryOrlix::LevelManagement::Controller::DefaultLevelManagementController* levels = nullptr;
    DefaultNamespace::GameDataManager* career = nullptr;
};

// One row of the payout table: the template and preference names, the career counter, the extra
// expected and its text, with two functions that hide which controller class is involved.
struct Kind
{
    const char* name;
    const char* prefsName;
    int counter;
    ExtraType extra;
    const char* text;
    // Each controller class has its own static signal, so the row wraps the subscription and the
    // loop can treat the three kinds alike.
    std::function<Engine::Connection(std::function<void(ExtraType)>)> subscribe;
    std::function<AbstractPickupController&(const glm::vec3&)> make;
};

TEST_F(PickupTest, EachPickupGivesItsEffectCountsAndPaysItsExtraOncePerProgressionStep)
{
    DefaultNamespace::HumanPlayerController& self = Spawn({0, 0, 0});
    const std::vector<Kind> kinds = {
        {"Shield", "GetShield", 6, ExtraType::defend, "增加护体",
         [](auto handler) { return DefaultNamespace::ShieldController::GetShield.Subscribe(handler); },
         [this](const glm::vec3& at) -> AbstractPickupController&
         { return Pickup<DefaultNamespace::ShieldController>("Shield", at); }},
        {"Shoes", "GetShoes", 7, ExtraType::speedUp, "增加速度",
         [](auto handler) { return DefaultNamespace::ShoesController::GetShoes.Subscribe(handler); },
         [this](const glm::vec3& at) -> AbstractPickupController&
         { return Pickup<DefaultNamespace::ShoesController>("Shoes", at); }},
        {"HandCloth", "GetHandCloth", 8, ExtraType::atkSpeed, "增加攻速",
         [](auto handler) { return DefaultNamespace::HandClothController::GetHandCloth.Subscribe(handler); },
         [this](const glm::vec3& at) -> AbstractPickupController&
         { return Pickup<DefaultNamespace::HandClothController>("HandCloth", at); }},
    };
    // Each kind gets its own lane at x = 3, 6 and 9, with its two pick-ups at z 0 and 4, so
    // touching one does not also touch its twin or another kind.
    float x = 0.0f;
    for (const Kind& kind : kinds)
    {
        SCOPED_TRACE(kind.name);
        // The vector is declared before the connection that fills it, so at the end of each round
        // the connection goes first and the static signal is not left with a handler pointing at a
        // dead vector.
        std::vector<ExtraType> announced;
        Engine::ScopedConnection connection =
            kind.subscribe([&](ExtraType extra) { announced.push_back(extra); });
        std::vector<DefaultNamespace::ExtraReport> reports;
        Engine::ScopedConnection reported = DefaultNamespace::ExtraAnnouncer::ExtraAnnounced.Subscribe(
            [&](const DefaultNamespace::ExtraReport& report) { reports.push_back(report); });
        x += 3.0f;
        AbstractPickupController& first = kind.make({x, 0, 0});
        AbstractPickupController& second = kind.make({x, 0, 4});
        EXPECT_EQ(first.prefsName, kind.prefsName);
        // One frame lets the new pick-ups start up before they are asked whether an extra is due.
        Frames(1);
        EXPECT_TRUE(first.CheckCanExtra());

        // Taken as a baseline because gems from earlier kinds are still in the total; only the
        // difference belongs to this pick-up.
        const int gemsBefore = Gems();
        Touch(self, {x, 0, 0});
        Frames(10); // the second gem follows 0.1 s after the first
        EXPECT_EQ(Gems(), gemsBefore + 2) << "two bonus gems";
        EXPECT_FALSE(first.Owner().ActiveSelf()) << "taken";
        EXPECT_EQ(Times(kind.counter), 1) << "counted once, however many colliders touched it";
        // ASSERT rather than EXPECT, because front() on an empty vector is undefined and the case
        // must stop here if nothing was announced.
        ASSERT_EQ(announced.size(), 1u);
        EXPECT_EQ(announced.front(), kind.extra);
        EXPECT_EQ(DefaultNamespace::ExtraStr::GetStrByType(announced.front()), kind.text);
        ASSERT_EQ(reports.size(), 1u) << "the screen's report of it";
        EXPECT_EQ(reports.front().kind, kind.extra);
        EXPECT_EQ(reports.front().gems, 2);
        // The tolerance of 0.2 leaves room for the bob, which lifts a pick-up by up to 0.1 above
        // the spot where it was placed.
        EXPECT_LT(glm::distance(reports.front().worldPosition, glm::vec3(x, 0, 0)), 0.2f)
            << "where the pick-up lay (bobbing)";
        EXPECT_EQ(prefs->GetInt(kind.prefsName), 5) << "paid at this progression step";

        const int gemsAfterFirst = Gems();
        // The twin lies at the same progression step, so it still gives its effect and raises the
        // career count but pays no gems and announces nothing.
        Touch(self, {x, 0, 4});
        Frames(10);
        EXPECT_EQ(Gems(), gemsAfterFirst) << "no gems the second time";
        EXPECT_FALSE(second.Owner().ActiveSelf());
        EXPECT_EQ(Times(kind.counter), 2) << "every one counts";
        EXPECT_EQ(announced.size(), 1u) << "the extra comes once per progression step";

        // The stored step is 5, so moving to 6 makes the extra due again, even for a pick-up that
        // has already been taken. Going back to 5 afterwards lets the next kind find its own
        // stored value as 5.
        levels->SetLevelProgression(6);
        EXPECT_TRUE(second.CheckCanExtra()) << "the next step pays again";
        levels->SetLevelProgression(5);
    }
    // The effects, all three taken twice.
    EXPECT_TRUE(self.HasShield());
    EXPECT_TRUE(self.GetShoes);
    // The player starts at a power of 1 and the two hand wraps bring it to 1 + 1 + 1 = 3. The
    // second one counts although it paid no extra.
    EXPECT_FLOAT_EQ(self.power, 3.0f) << "hand wraps add a point each, without a bound";
}

TEST_F(PickupTest, APickupBobsATenthOfAMetreAboveWhereItLiesEvenWhenSwitchedOffAndOnMidway)
{
    auto& shield = Pickup<DefaultNamespace::ShieldController>("Shield", {0, 0.5f, 3});
    // Both start far outside the bob's range, so the first frame replaces them with a real height.
    float low = 10.0f;
    float high = -10.0f;
    for (int i = 0; i < 90; ++i)
    {
        Frames(1);
        low = std::min(low, shield.GetTransform().Position().y);
        high = std::max(high, shield.GetTransform().Position().y);
    }
    EXPECT_NEAR(low, 0.5f, 0.01f);
    EXPECT_NEAR(high, 0.6f, 0.01f) << "up and back over 0.8 to 1.2 s";
    // Switching off after 17 frames interrupts the bob partway up or down. If it restarted from
    // its current height instead of its resting height, a stop at 0.55 would next peak at 0.65,
    // and repeated rounds would climb further.
    for (int round = 0; round < 3; ++round)
    {
        Frames(17);
        shield.Owner().SetActive(false);
        shield.Owner().SetActive(true);
    }
    // `high` keeps its value from the first 90 frames, so it can only grow, and one overshoot
    // after the restarts is enough to fail the check below.
    for (int i = 0; i < 90; ++i)
    {
        Frames(1);
        high = std::max(high, shield.GetTransform().Position().y);
    }
    EXPECT_NEAR(high, 0.6f, 0.01f) << "never higher for being switched off mid-bob";
}

TEST_F(PickupTest, AnOpponentWalkingThroughLeavesThePickupLying)
{
    // The player stands seven metres from the shoes, so if they were taken it could only be by the
    // opponent.
    Spawn({0, 0, -4});
    auto& shoes = Pickup<DefaultNamespace::ShoesController>("Shoes", {0, 0, 3});
    StruckCharacter& opponent = Character({5, 0, 3});
    // Character() makes a kinematic body; this one is switched to dynamic and starts five metres
    // to the side, so that it enters the pick-up's space by being moved there.
    opponent.Owner().GetComponent<Engine::Rigidbody>()->SetIsKinematic(false);
    Frames(2);
    opponent.Body()->SetPosition({0, 0.05f, 3});
    Frames(4);
    EXPECT_TRUE(shoes.Owner().ActiveSelf());
    EXPECT_FALSE(shoes.IsCollected());
    EXPECT_EQ(Times(DefaultNamespace::ShoesController::cCareerCounter), 0);
}

TEST_F(PickupTest, TheShieldBubbleFollowsThePlayerTakesOneShotAndBreaks)
{
    DefaultNamespace::HumanPlayerController& self = Spawn({0, 0, 0});
    Pickup<DefaultNamespace::ShieldController>("Shield", {0, 0, 2});
    Touch(self, {0, 0, 2});
    ASSERT_TRUE(self.HasShield());
    Engine::GameObject* bubble = self.ShieldItem();
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(bubble->IsActiveInHierarchy());
    EXPECT_EQ(bubble->GetComponent<DefaultNamespace::ShieldItemController>()->player.Get(), &self);

    // Only the body is moved here. The player's transform catches up during the frames, and the
    // bubble must end up where the transform is.
    self.Body()->SetPosition({1, 0, 3});
    Frames(2);
    EXPECT_NEAR(glm::distance(bubble->GetTransform().Position(), self.GetTransform().Position()), 0.0f,
                1e-4f);

    // The shot starts five metres behind the player at x 1 and chest height, flying along +z
    // straight at the spot he was just moved to. The 40 frames give it time to arrive.
    Factory().Create({1, 1, -2}, {0, 0, 1});
    Frames(40);
    EXPECT_FALSE(self.IsDead()) << "absorbed";
    EXPECT_FALSE(self.HasShield());
    EXPECT_FALSE(bubble->ActiveSelf()) << "the bubble breaks with it";

    // The same shot again, now without a shield, proves that the first one would have killed him.
    Factory().Create({1, 1, -2}, {0, 0, 1});
    Frames(40);
    EXPECT_TRUE(self.IsDead()) << "one shot per shield";
}

TEST_F(PickupTest, ShoesMakeTheRunFaster)
{
    // The same flat-out run with and without shoes: the one with them is
    // faster by the run's extra factor.
    auto run = [&](bool shoes)
    {
        DefaultNamespace::HumanPlayerController& self = Spawn({shoes ? 4.0f : -4.0f, 0, -4});
        // The flag is set directly, so this case measures the run alone and does not depend on
        // collecting a pick-up.
        self.GetShoes = shoes;
        self.SetControl(true);
        Drag({0, 100}, 45); // flat out up the screen (+z), still on the start platform
        // Read before the release, while the player is still being driven forward.
        const float speed = self.Body()->Velocity().z;
        Release();
        // The player is removed and a frame run, so the second run does not share the level with
        // the first player.
        world.Destroy(self.Owner());
        Frames(1);
        return speed;
    };
    const float plain = run(false);
    const float shod = run(true);
    // Guards the comparison below: with a plain speed near zero, any tiny movement would pass as
    // five percent faster. At a plain speed of 4, the shod run must exceed 4.2.
    EXPECT_GT(plain, 1.0f);
    EXPECT_GT(shod, plain * 1.05f) << plain << " vs " << shod;
}

TEST(ExtraStrTest, EveryExtraHasItsTextAndAnEnglishPhraseAndNormalHasNone)
{
    Engine::Localization localization;
    std::vector<std::string> errors;
    // Stops the case if no translations were loaded, since the phrase checks below would then say
    // nothing useful.
    ASSERT_GT(localization.LoadFolder(VL_SOURCE_DIR "/assets/Localization", errors), 0);
    struct Case
    {
        ExtraType type;
        const char* chinese;
        const char* english;
    };
    const Case cases[] = {
        {ExtraType::quietkill, "无声击杀", "Silent kill"},
        {ExtraType::multiKill, "连续击杀", "Multi kill"},
        {ExtraType::avoidBullet, "躲避子弹", "Dodged bullets"},
        {ExtraType::boomKill, "炸弹击杀", "Bomb kill"},
        {ExtraType::defend, "增加护体", "Shield up"},
        {ExtraType::speedUp, "增加速度", "Speed up"},
        {ExtraType::atkSpeed, "增加攻速", "Power up"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(DefaultNamespace::ExtraStr::GetStrByType(c.type), c.chinese);
        // The language is set again for each row because the previous row left it on English.
        // GetStrByType takes no localization, so its Chinese text is the same under either
        // language.
        ASSERT_TRUE(localization.SetLanguage("zh-CN"));
        EXPECT_EQ(DefaultNamespace::ExtraStr::GetLocalizedStrByType(c.type, localization), c.chinese);
        ASSERT_TRUE(localization.SetLanguage("en"));
        EXPECT_EQ(DefaultNamespace::ExtraStr::GetLocalizedStrByType(c.type, localization), c.english);
    }
    EXPECT_EQ(DefaultNamespace::ExtraStr::GetStrByType(ExtraType::normal), "");
    // A number cast to the enum without a text of its own also gives an empty string, so callers
    // can treat empty as nothing to show.
    EXPECT_EQ(DefaultNamespace::ExtraStr::GetStrByType(static_cast<ExtraType>(42)), "");
    EXPECT_EQ(DefaultNamespace::ExtraStr::GetLocalizedStrByType(ExtraType::normal, localization), "");
}

} // namespace
} // namespace WeaponTests
