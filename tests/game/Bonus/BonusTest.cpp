/*
 * Checks the fever arithmetic by itself and then the bonus sequence inside a running level. The
 * FeverSettingsTest cases feed tables of numbers straight to the settings, while the BonusTest
 * cases build a level, turn computer deaths into points and read the resulting fever from the
 * controller. Play() hands back a promise that stays pending while frames run and the last gems
 * fly, so a test steps frames until it settles. Build() must come before Kill(), which scores on
 * the level root made there, and Kill() before Play(), because the fever reached sets the length
 * of the countdown.
 */
#include "game/Bonus/BonusController.h"
#include "game/Bonus/BonusSequenceView.h"
#include "game/Levels/FinishController.h"
#include "game/Levels/LevelController.h"
#include "game/Opponents/ComputerPlayerController.h"
#include "game/Session/FeverSettings.h"
#include "game/Session/Signals/ComputerDieSignal.h"
#include "tests/game/Levels/GemFixture.h"

#include <cmath>
#include <limits>
#include <memory>

namespace GemTests
{
namespace
{

using DefaultNamespace::FinishController;
using DefaultNamespace::LevelController;
using DefaultNamespace::Assets::Game::Scripts::Player::BonusSequenceView;
using DefaultNamespace::Assets::Game::Scripts::Player::FeverSettings;
using DefaultNamespace::Game::Scripts::Level::BonusController;

TEST(FeverSettingsTest, TheFeverIsThePointsOverThePerfectRunAndNeverANonNumber)
{
    struct Case
    {
        int points;
        int maximum;
        float fever;
    };
    // The quotient is clamped to 0..1: 15 of 10 would be 1.5 and gives 1, -2 of 10 gives 0. With a
    // maximum of 0 a plain division would yield infinity for 3 points and NaN for 0 points, so
    // these cases must give 0.
    for (const Case& c : {Case{0, 10, 0.0f}, Case{5, 10, 0.5f}, Case{15, 10, 1.0f}, Case{-2, 10, 0.0f},
                          // no maximum: unset, authored as 0, or nonsense
                          Case{3, -1, 0.0f}, Case{3, 0, 0.0f}, Case{0, 0, 0.0f},
                          Case{std::numeric_limits<int>::max(), 1, 1.0f}})
    {
        const float fever = FeverSettings::FeverValue(c.points, c.maximum);
        EXPECT_TRUE(std::isfinite(fever)) << c.points << "/" << c.maximum;
        EXPECT_FLOAT_EQ(fever, c.fever) << c.points << "/" << c.maximum;
    }
}

TEST(FeverSettingsTest, TheCountdownDrainsLinearlyAndANoFeverCountdownIsOver)
{
    FeverSettings fever;
    fever.FeverMaxDuration = 5.0f;
    // The duration is the fever's share of the longest one: 0.5 * 5 s = 2.5 s.
    EXPECT_FLOAT_EQ(fever.DurationFor(0.5f), 2.5f);
    EXPECT_FLOAT_EQ(fever.DurationFor(1.0f), 5.0f);
    EXPECT_FLOAT_EQ(fever.DurationFor(0.0f), 0.0f);
    // A NaN fever must not reach the countdown: comparisons with NaN are false, so an end test on
    // such a duration might never hold.
    EXPECT_FLOAT_EQ(fever.DurationFor(std::nanf("")), 0.0f);
    struct Case
    {
        float start, duration, elapsed, left;
    };
    // What is left is start * (1 - elapsed / duration): after 1 s of 4 s, 0.8 * 0.75 = 0.6. At 9 s
    // of 4 s the same formula would give -1, so it stops at 0. The last two cases have no duration
    // to divide by and count as over.
    for (const Case& c :
         {Case{0.8f, 4.0f, 0.0f, 0.8f}, Case{0.8f, 4.0f, 1.0f, 0.6f}, Case{0.8f, 4.0f, 4.0f, 0.0f},
          Case{0.8f, 4.0f, 9.0f, 0.0f}, Case{0.0f, 0.0f, 0.0f, 0.0f}, Case{0.5f, 0.0f, 0.1f, 0.0f}})
    {
        const float left = FeverSettings::FeverAt(c.start, c.duration, c.elapsed);
        EXPECT_TRUE(std::isfinite(left)) << c.duration << " " << c.elapsed;
        EXPECT_NEAR(left, c.left, 1e-5f) << c.duration << " " << c.elapsed;
    }
    // An authored interval of 0 has to come back as something positive, while a usable one such as
    // 0.45 passes through unchanged.
    fever.FeverPunchIntervalMax = 0.0f;
    EXPECT_GT(fever.AutomaticPunchInterval(), 0.0f) << "never a punch (and a burst) every frame";
    fever.FeverPunchIntervalMax = 0.45f;
    EXPECT_FLOAT_EQ(fever.AutomaticPunchInterval(), 0.45f);
}

// A level root with its chest at z 6 and the player before it, and the
// level's fever and bonus as the level installer makes them; `progression`
// and `index` are what the catalogue hands the level.
class BonusTest : public GemFixture
{
protected:
    // May be called again within one test, as the loops below do: each call makes a new level,
    // view and controller and points the members at them, so punch and currency counts start
    // afresh.
    void Build(int progression, int index, int maximumPoints)
    {
        levelContext = std::make_unique<Engine::Container>(context, "Level");
        levelContext->BindValue(progression, "LevelProgression");
        levelContext->BindValue(index, "LevelIndex");
        Engine::GameObject& root = world.CreateObject("Level Root");
        // The root stays inactive while its components are added, bound and injected, and is
        // switched on only at the end, when their dependencies are in place.
        root.SetActive(false);
        levelRoot = root.AddComponent<LevelController>();
        levelRoot->SetMaximumAttainablePoints(maximumPoints);
        levelContext->Bind<LevelController>().FromInstance(*levelRoot);
        Engine::GameObject& chest = world.CreateObject("Finish", &root.GetTransform());
        chest.GetTransform().SetPosition({0, 0, 6});
        finish = chest.AddComponent<FinishController>();
        levelContext->Bind<FinishController>().FromInstance(*finish);
        for (Engine::Component* component : root.GetComponentsInChildren<Engine::Component>(true))
            levelContext->InjectComponent(*component);
        view = levelContext->NewComponentOnNewObject<BonusSequenceView>("Bonus Sequence");
        levelContext->Bind<BonusSequenceView>().FromInstance(*view);
        bonus = levelContext->NewComponentOnNewObject<BonusController>("Bonus");
        levelContext->Bind<BonusController>().FromInstance(*bonus);
        // The view was created before the controller was bound; injecting it at this point happens
        // with both bindings present.
        levelContext->InjectComponent(*view);
        root.SetActive(true);
        Frames(1);
    }
    // Each signal scores one point. The reference to the dead computer is left empty, so no
    // opponent has to exist for the score to rise.
    void Kill(int times)
    {
        for (int i = 0; i < times; ++i)
            levelRoot->OnComputerDies(DefaultNamespace::ComputerDieSignal(
                Engine::Ref<DefaultNamespace::ComputerPlayerController>()));
    }
    // Runs until the sequence has resolved; the frames it took.
    int PlayThrough(Engine::Promise<> played, int limit = 2000)
    {
        int frames = 0;
        // The limit keeps a promise that never settles from hanging the run. The loop also ends on
        // a rejection, so callers still assert IsResolved() afterwards.
        while (played.IsPending() && frames < limit)
        {
            Frames(1);
            ++frames;
        }
        return frames;
    }

    // Owns the container of the latest Build(). The raw pointers below do not own their objects
    // and refer to that same latest level.
    std::unique_ptr<Engine::Container> levelContext;
    LevelController* levelRoot = nullptr;
    FinishController* finish = nullptr;
    BonusSequenceView* view = nullptr;
    BonusController* bonus = nullptr;
};

TEST_F(BonusTest, TheBonusIsPlayedFromTheFourthLevelOnAndTheBarShownFromTheTunedLevel)
{
    settings->bonusEnabledFromLevel = 4;
    struct Case
    {
        int progression, index;
        bool playable, enabled;
    };
    // The index counts from 0, so index 3 is the fourth level and the first with the bar enabled.
    // IsPlayable() goes by the progression instead: 12 with index 1 is playable without a bar, and
    // 2 with index 5 is the reverse.
    for (const Case& c :
         {Case{1, 0, false, false}, Case{3, 2, false, false}, Case{4, 3, true, true}, Case{9, 8, true, true},
          // a catalogue replayed from an earlier entry: the two thresholds differ
          Case{12, 1, true, false}, Case{2, 5, false, true}})
    {
        Build(c.progression, c.index, 4);
        EXPECT_EQ(bonus->IsPlayable(), c.playable) << c.progression;
        EXPECT_EQ(bonus->IsEnabled(), c.enabled) << c.index;
        // Two points of four make a fever of 0.5, which must leave the playable answer as it was.
        Kill(2);
        EXPECT_FLOAT_EQ(bonus->Value(), 0.5f);
        EXPECT_EQ(bonus->IsPlayable(), c.playable) << "whatever the fever";
    }
}

TEST_F(BonusTest, ALevelWithoutAMaximumHasNoFeverAndItsBonusEndsAtOnce)
{
    PlacePlayer({0, 0, 4});
    // The automatic beat counts from a clock that starts at 0: past its
    // interval, the first frame punches too.
    Seconds(1.0f);
    for (int maximum : {0, -1})
    {
        Build(5, 4, maximum);
        // Points are scored all the same, so the fever of 0 comes from the missing maximum and not
        // from an empty score.
        Kill(3);
        EXPECT_FLOAT_EQ(bonus->Value(), 0.0f) << maximum;
        Engine::Promise<> played = bonus->Play();
        Frames(2);
        EXPECT_FALSE(view->IsPlaying()) << "a fever of 0 ends on its first frame";
        EXPECT_TRUE(std::isfinite(view->Value()));
        EXPECT_FLOAT_EQ(view->Value(), 0.0f);
        // The countdown is already over, but the promise waits for the gems of both punches.
        PlayThrough(played);
        ASSERT_TRUE(played.IsResolved());
        EXPECT_EQ(view->PunchesPerformed(), 2) << "the opening punch and the first automatic one";
        EXPECT_EQ(view->CurrencyAwarded(), 2 * settings->feverSettings.CurrencyPerPunch) << maximum;
    }
}

TEST_F(BonusTest, TheCountdownLastsTheFeverTimesTheLongestSequenceAndEveryPunchPaysItsGems)
{
    settings->feverSettings.FeverMaxDuration = 5.0f;
    settings->feverSettings.CurrencyPerPunch = 2;
    settings->feverSettings.FeverPunchIntervalMax = 0.5f;
    Build(6, 5, 4);
    Kill(2);
    PlacePlayer({0, 0, 4});
    // Taken before the sequence starts, so that the difference at the end is what the punches
    // paid.
    const int balance = dataModel->Currency();
    Engine::Promise<> played = bonus->Play();
    int countdown = 0;
    // The second condition keeps the loop going through the frames before the countdown begins,
    // when IsPlaying() is still false. The assertion inside bounds the wait.
    while (view->IsPlaying() || countdown == 0)
    {
        Frames(1);
        if (view->IsPlaying())
            ++countdown;
        ASSERT_LT(countdown, 400);
    }
    EXPECT_NEAR(countdown * cFrame, 2.5f, 2.5f * cFrame) << "half the fever, half of five seconds";
    EXPECT_NEAR(view->Value(), 0.0f, 1e-3f);
    // About one automatic punch each half second, and the opening one.
    EXPECT_GE(view->PunchesPerformed(), 5);
    // 2.5 s at one punch each 0.5 s makes five, and the opening one six; the range leaves room for
    // where the beat falls.
    EXPECT_LE(view->PunchesPerformed(), 8);
    EXPECT_TRUE(played.IsPending()) << "the last punches' gems are still flying";
    PlayThrough(played);
    ASSERT_TRUE(played.IsResolved());
    EXPECT_EQ(view->ActiveCurrencySemaphore(), 0);
    EXPECT_EQ(view->CurrencyAwarded(), 2 * view->PunchesPerformed());
    EXPECT_EQ(dataModel->Currency() - balance, view->CurrencyAwarded()) << "every gem credited, once";
    EXPECT_TRUE(finish->IsOpen());
    EXPECT_EQ(finish->PunchCount(), view->PunchesPerformed() - 1) << "the first punch opens the chest";
    EXPECT_TRUE(view->WasPlayed());
    // The second call returns a promise that is already resolved, and the unchanged punch count
    // below shows that nothing was played again.
    EXPECT_TRUE(bonus->Play().IsResolved()) << "a level plays its bonus once";
    EXPECT_EQ(view->PunchesPerformed(), view->CurrencyAwarded() / 2);
}

TEST_F(BonusTest, TapsPunchFasterButNeverCloserThanTheShortestInterval)
{
    settings->feverSettings.FeverPunchIntervalMin = 0.12f;
    settings->feverSettings.FeverPunchIntervalMax = 0.5f;
    // One kill out of a maximum of one gives a full fever, and with it the longest countdown the
    // settings allow.
    Build(6, 5, 1);
    Kill(1);
    PlacePlayer({0, 0, 4});
    Engine::Promise<> played = bonus->Play();
    FramesUntil([&] { return view->IsPlaying(); }, 60);
    ASSERT_TRUE(view->IsPlaying());
    Frames(2);
    // Taps every other frame (30 a second): at most one punch per 0.12 s.
    for (int i = 0; i < 30; ++i)
    {
        device->PointerDown(1, {270, 300});
        Frames(1);
        device->PointerUp(1, {270, 300});
        Frames(1);
    }
    const int taps = view->TappedPunches();
    EXPECT_GE(taps, 3) << "taps pound the chest";
    // At 60 frames a second the 60 frames last 1 s: 1 / 0.12 is 8.3, cut to 8, plus one for a
    // punch right at the start, so at most 9 of the 30 taps may count.
    EXPECT_LE(taps, static_cast<int>(60 * cFrame / 0.12f) + 1)
        << "taps closer than the shortest interval are ignored";
    PlayThrough(played);
    ASSERT_TRUE(played.IsResolved());
    EXPECT_EQ(view->CurrencyAwarded(), settings->feverSettings.CurrencyPerPunch * view->PunchesPerformed());
}

TEST_F(BonusTest, ALevelUnloadedMidBonusRejectsItsSequenceRatherThanHang)
{
    Build(6, 5, 1);
    Kill(1);
    PlacePlayer({0, 0, 4});
    Engine::Promise<> played = bonus->Play();
    FramesUntil([&] { return view->IsPlaying(); }, 60);
    ASSERT_TRUE(view->IsPlaying());
    // Destroys the view's object while the test still holds the pending promise. Whoever waits on
    // it has to hear of the end, or the wait would never finish.
    world.Destroy(view->Owner());
    Frames(2);
    EXPECT_TRUE(played.IsRejected());
}

} // namespace
} // namespace GemTests
