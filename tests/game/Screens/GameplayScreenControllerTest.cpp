/*
 * Checks the in-game HUD controller and the bonus screen on hand-built object trees, without
 * loading a scene. Each HUD test calls Build, which makes a level container, the level root and
 * the screen tree, injects the components and activates the screen. The tests then call the
 * controller directly or raise the game's static events, and run frames to let glides, queues and
 * promises advance. One frame is a sixtieth of a second, so the frame counts are chosen to fall on
 * one side or the other of a duration.
 */
#include "tests/game/Player/HumanPlayerFixture.h"

#include "game/Currency/BonusCurrencyView.h"
#include "game/Levels/LevelController.h"
#include "game/Opponents/Bomb/BombCountdownView.h"
#include "game/Opponents/ComputerPlayerController.h"
#include "game/Screens/BonusEarnScreenController.h"
#include "game/Screens/FeverBarAnimator.h"
#include "game/Screens/GameplayScreenController.h"
#include "game/Screens/InfoReport.h"

#include "engine/prefs/Preferences.h"
#include "engine/prefs/PrefsTestFolder.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/UiImage.h"
#include "engine/ui/text/Text.h"

#include <cmath>
#include <memory>

namespace
{

using DefaultNamespace::ExtraType;
using DefaultNamespace::FeverBarAnimator;
using DefaultNamespace::GameplayScreenController;
using DefaultNamespace::InfoReport;

// The HUD built as the main scene authors it: the fever container, its bar
// and fill and the bar's animator; the report root with its (inactive)
// popup template; the bomb hint. The level in play is a level root whose
// progression each test sets.
class GameplayScreenControllerTest : public PlayerTests::HumanPlayerFixture
{
protected:
    // The preferences are bound in the outer context, so they are in place before a test's Build
    // makes the level container on top of it.
    GameplayScreenControllerTest()
    {
        prefs = std::make_shared<Engine::Preferences>(folder.File());
        context.BindInstance(prefs);
    }
    // Every node gets a RectTransform, which is why the callers dereference
    // GetComponent<RectTransform>() without a check.
    Engine::GameObject& Node(const char* name, Engine::GameObject* parent)
    {
        Engine::GameObject& node = world.CreateObject(name, parent ? &parent->GetTransform() : nullptr);
        node.AddComponent<Engine::RectTransform>()->SetSizeDelta({200, 40});
        return node;
    }
    // Builds a fresh level and HUD for the given progression. The screen stays inactive while
    // components are added, references set and dependencies injected, so that it first wakes with
    // everything in place. It can be called repeatedly in one test; the members then point at the
    // newest HUD, while earlier screens remain in the world.
    GameplayScreenController& Build(int progression)
    {
        levelContext = std::make_unique<Engine::Container>(context, "Level");
        // The progression is bound before the level root is created, so it can already be resolved
        // when that component is made.
        levelContext->BindValue(progression, "LevelProgression");
        level = levelContext->NewComponentOnNewObject<DefaultNamespace::LevelController>("Level Root");
        levelContext->Bind<DefaultNamespace::LevelController>().FromInstance(*level);

        Engine::GameObject& screen = Node("Gameplay Screen", nullptr);
        screen.SetActive(false);
        hud = screen.AddComponent<GameplayScreenController>();
        Engine::GameObject& fever = Node("Fever", &screen);
        Engine::GameObject& bar = Node("Bar", &fever);
        Engine::GameObject& body = Node("Body", &bar);
        animator = body.AddComponent<FeverBarAnimator>();
        // The animator scales the body, a child of the bar, while the controller's feverBar is the
        // bar itself. The two scales can thus be checked separately.
        animator->bar = Engine::Ref<Engine::RectTransform>(body.GetComponent<Engine::RectTransform>());
        Engine::GameObject& fill = Node("Fill", &body);
        hud->feverFillImage = Engine::Ref<Engine::UiImage>(fill.AddComponent<Engine::UiImage>());
        hud->feverContainer = fever.GetRef();
        hud->feverBar = bar.GetRef();
        hud->feverAnimator = Engine::Ref<FeverBarAnimator>(animator);
        Engine::GameObject& guide = Node("Bomb Guide", &screen);
        hud->bombTextGuide = guide.GetRef();
        Engine::GameObject& reports = Node("Reports", &screen);
        hud->reportRoot = reports.GetRef();
        Engine::GameObject& item = Node("Report", &reports);
        // The template is inactive, so a child search without the include-inactive flag finds the
        // popups on show and not the template.
        item.SetActive(false);
        auto* report = item.AddComponent<InfoReport>();
        report->cg = Engine::Ref<Engine::CanvasGroup>(item.AddComponent<Engine::CanvasGroup>());
        report->reportMsg = Engine::Ref<Engine::Text>(Node("Text", &item).AddComponent<Engine::Text>());
        hud->reportItem = Engine::Ref<InfoReport>(report);
        // The true argument includes inactive objects. It is needed because the screen is still
        // inactive at this point, and the report template stays so.
        for (Engine::Component* component : screen.GetComponentsInChildren<Engine::Component>(true))
            levelContext->InjectComponent(*component);
        screen.SetActive(true);
        // One frame lets the screen finish starting up before the test looks at it.
        Frames(1);
        return *hud;
    }
    // Raises the event that announces a kill's extra, so no opponent has to be built. The event is
    // static and not tied to one screen.
    void Extra(ExtraType type)
    {
        DefaultNamespace::ComputerPlayerController::ComputerPlayerExtra.Invoke(type);
    }

    PrefsTest::Folder folder;
    std::shared_ptr<Engine::Preferences> prefs;
    // Built on the base fixture's context, and destroyed before it because derived members go
    // first.
    std::unique_ptr<Engine::Container> levelContext;
    // These pointers do not own their objects and refer to the latest Build.
    DefaultNamespace::LevelController* level = nullptr;
    GameplayScreenController* hud = nullptr;
    FeverBarAnimator* animator = nullptr;
};

TEST_F(GameplayScreenControllerTest, TheFeverGlidesUpDropsAtOnceAndCelebratesAFullBarOnce)
{
    Build(5);
    hud->OnFeverChanged(0.5f);
    Frames(1);
    // After a single frame the value must have left 0 but still be short of the 0.5 target; a jump
    // would fail the upper bound.
    EXPECT_GT(hud->Fever(), 0.0f);
    EXPECT_LT(hud->Fever(), 0.4f) << "a rise glides";
    Frames(60);
    EXPECT_NEAR(hud->Fever(), 0.5f, 1e-3f);
    EXPECT_NEAR(hud->feverFillImage->FillAmount(), 0.5f, 1e-3f);
    // A fall is checked without running a frame, so it has to take effect inside the call itself.
    hud->OnFeverChanged(0.2f);
    EXPECT_FLOAT_EQ(hud->Fever(), 0.2f) << "a fall jumps";
    // The target is checked as well as the shown value: a NaN kept as target would spoil later
    // glides, since comparisons with NaN are false.
    hud->OnFeverChanged(std::nanf(""));
    EXPECT_FLOAT_EQ(hud->Fever(), 0.0f) << "no number is no fever";
    EXPECT_FLOAT_EQ(hud->FeverTarget(), 0.0f);

    EXPECT_EQ(animator->State(), FeverBarAnimator::EState::Idle);
    // The glide starts from 0, and the celebration is expected once the shown value has reached
    // the threshold, not merely the target.
    hud->OnFeverChanged(1.0f);
    Frames(60);
    EXPECT_GE(hud->Fever(), GameplayScreenController::cCompleteThreshold);
    EXPECT_EQ(animator->State(), FeverBarAnimator::EState::Complete);
    // The bar stays full: the celebration is not played again.
    animator->SetTrigger("stop");
    // The same full value is sent again with the animator back in Idle. Staying Idle shows that
    // the celebration belongs to becoming full and not to each report of a full bar.
    hud->OnFeverChanged(1.0f);
    Frames(10);
    EXPECT_EQ(animator->State(), FeverBarAnimator::EState::Idle);
}

TEST_F(GameplayScreenControllerTest, TheBarGrowsForTheBonusBeatsThroughItAndShakesWithoutIt)
{
    Build(5);
    Engine::Transform& box = hud->feverContainer->GetTransform();
    // With true as second argument the scale is set within the call, so both directions are
    // checked without a frame.
    hud->SetFeverBarActivated(true, true);
    EXPECT_FLOAT_EQ(box.LocalScale().x, hud->feverBarActivatedScale);
    hud->SetFeverBarActivated(false, true);
    EXPECT_FLOAT_EQ(box.LocalScale().x, hud->feverBarDefaultScale);

    // The animated form returns a promise that stays pending until the growth has ended, well
    // within the 60 frames below.
    Engine::Promise<> grown = hud->SetFeverBarActivated(true, false);
    EXPECT_TRUE(grown.IsPending());
    Frames(60);
    ASSERT_TRUE(grown.IsResolved());
    // The growth stays on the container while the bar inside returns to 1. Any scale left on the
    // bar would multiply with the container's.
    EXPECT_NEAR(box.LocalScale().x, hud->feverBarActivatedScale, 1e-4f);
    EXPECT_NEAR(hud->feverBar->GetTransform().LocalScale().x, 1.0f, 1e-4f) << "the bar is back to its size";
    hud->PlayFeverBarPoundQuick();
    EXPECT_EQ(animator->State(), FeverBarAnimator::EState::QuickPound);
    // Stopping must also reset the scale, or a bar stopped in mid-beat would stay enlarged.
    hud->SetFeverBarStopPounding();
    EXPECT_EQ(animator->State(), FeverBarAnimator::EState::Idle);
    EXPECT_NEAR(animator->bar->GetTransform().LocalScale().x, 1.0f, 1e-4f) << "stopped at rest";

    // The two checks bracket the half second: 20 frames are 0.33 s, still pending, and 40 frames
    // are 0.67 s, resolved.
    Engine::Promise<> shaken = hud->ShakeFeverBar();
    EXPECT_EQ(animator->State(), FeverBarAnimator::EState::Reject);
    Frames(20);
    EXPECT_TRUE(shaken.IsPending());
    Frames(20);
    EXPECT_TRUE(shaken.IsResolved()) << "half a second";
}

TEST_F(GameplayScreenControllerTest, ReportsComeAQuarterSecondApartFromAPoolThatStopsGrowing)
{
    Build(5);
    // All four extras arrive before a frame runs. The first frame takes one from the queue and
    // leaves three, then one more follows every 15 frames. The normal extra takes a place in the
    // queue but opens no popup, which is why the count ends at 3 and not 4.
    Extra(ExtraType::quietkill);
    Extra(ExtraType::multiKill);
    Extra(ExtraType::boomKill);
    Extra(ExtraType::normal); // a death without extra: nothing to say
    Frames(1);
    EXPECT_EQ(hud->ReportsInUse(), 1u);
    EXPECT_EQ(hud->QueuedReports(), 3u);
    Frames(15); // 0.25 s
    EXPECT_EQ(hud->ReportsInUse(), 2u);
    Frames(15);
    EXPECT_EQ(hud->ReportsInUse(), 3u);
    Frames(30);
    EXPECT_EQ(hud->QueuedReports(), 0u);
    EXPECT_EQ(hud->ReportsInUse(), 3u) << "the normal death shows nothing";
    // Just the active popups are returned here, so the first one carries the text of the first
    // kill.
    auto shown = hud->reportRoot->GetComponentsInChildren<InfoReport>();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front()->reportMsg->GetText(), "无声击杀+2");

    // A long fight: a kill every 0.3 s for 30 kills, twice over.
    std::size_t afterFirst = 0;
    // One round is 30 kills at 18 frames, or 9 s, followed by 180 frames, or 3 s, for the last
    // popups to end. A kill every 0.3 s is slower than the 0.25 s gap between reports, so the
    // queue does not build up. The second round repeats the same load and must manage with the
    // popups the first one made.
    for (int round = 0; round < 2; ++round)
    {
        for (int i = 0; i < 30; ++i)
        {
            Extra(i % 2 ? ExtraType::avoidBullet : ExtraType::quietkill);
            Frames(18);
        }
        Frames(180);
        EXPECT_EQ(hud->ReportsInUse(), 0u) << "every popup back in the pool";
        if (round == 0)
            afterFirst = hud->ReportsCreated();
    }
    // Eight popups 0.3 s apart span 2.4 s; needing more would mean that popups are held longer
    // than that or not reused.
    EXPECT_LE(afterFirst, 8u) << "at most what fits in one popup's life";
    EXPECT_EQ(hud->ReportsCreated(), afterFirst) << "no growth once the pool has filled";
}

TEST_F(GameplayScreenControllerTest, TheBombHintShowsOnTheBombLevelsFirstVisitOnly)
{
    struct Case
    {
        int progression;
        int stored;
        bool shown;
    };
    // The four cases are the bomb level unseen, the same level already seen, and the levels just
    // before and after it with nothing stored.
    for (const Case& c : {Case{3, 0, true}, Case{3, 1, false}, Case{2, 0, false}, Case{4, 0, false}})
    {
        // The stored value goes in before Build, because the choice to show the hint is made while
        // the screen starts.
        prefs->SetInt(GameplayScreenController::cBombGuidePreference, c.stored);
        Build(c.progression);
        EXPECT_EQ(hud->bombTextGuide->ActiveSelf(), c.shown) << c.progression << " " << c.stored;
        // Showing the hint stores 1. Otherwise the value is left alone: {2, 0} keeps 0, so a visit
        // to level 2 does not use up the hint for level 3.
        EXPECT_EQ(prefs->GetInt(GameplayScreenController::cBombGuidePreference, 0), c.shown ? 1 : c.stored);
        if (c.shown)
        {
            // The countdown's end is a static event, so no bomb needs to exist.
            DefaultNamespace::BombCountdownView::FinishTimer.Invoke();
            EXPECT_FALSE(hud->bombTextGuide->ActiveSelf()) << "gone with the bomb";
        }
        // The old screen stays in the world after the next Build, so it is switched off to leave
        // one active HUD per case.
        hud->Owner().SetActive(false);
    }
}

TEST_F(GameplayScreenControllerTest, TheBonusAmountStartsAtZeroAtTheTopAndMovesToTheMiddle)
{
    // This screen needs no level, so the test skips Build and injects from the outer context.
    Engine::GameObject& screen = Node("Bonus Earn Screen", nullptr);
    screen.SetActive(false);
    auto* earn = screen.AddComponent<DefaultNamespace::BonusEarnScreenController>();
    Engine::GameObject& amount = Node("Amount", &screen);
    // This authored position is where each showing of the bonus must start from; the middle node
    // at y 120 is where the amount must end.
    amount.GetComponent<Engine::RectTransform>()->SetAnchoredPosition({0, -400});
    auto* view = amount.AddComponent<DefaultNamespace::BonusCurrencyView>();
    view->text = Engine::Ref<Engine::Text>(amount.AddComponent<Engine::Text>());
    Engine::GameObject& middle = Node("Middle", &screen);
    middle.GetComponent<Engine::RectTransform>()->SetAnchoredPosition({0, 120});
    earn->bonusCurrencyView = Engine::Ref<DefaultNamespace::BonusCurrencyView>(view);
    earn->bonusTargetPosition =
        Engine::Ref<Engine::RectTransform>(middle.GetComponent<Engine::RectTransform>());
    for (Engine::Component* component : screen.GetComponentsInChildren<Engine::Component>(true))
        context.InjectComponent(*component);
    // Activation and one frame come before the amount is moved below, so the screen can take note
    // of its authored position while it still holds.
    screen.SetActive(true);
    Frames(1);

    // The promise comes back already resolved, so a sequence that waits for it is not held up by a
    // hidden screen.
    EXPECT_TRUE(earn->AnimateCurrencyToMiddle().IsResolved()) << "a hidden screen has nothing to move";
    // Recreates what a previous bonus leaves behind, an amount of 35 standing in the middle.
    // Showing the screen again has to undo both.
    view->SetAmount(35);
    amount.GetComponent<Engine::RectTransform>()->SetAnchoredPosition({0, 120});
    Engine::Promise<> shown = earn->Toggle(true, true);
    Frames(2);
    EXPECT_TRUE(earn->IsShowing());
    EXPECT_EQ(view->TargetAmount(), 0) << "each bonus counts from 0";
    EXPECT_EQ(amount.GetComponent<Engine::RectTransform>()->AnchoredPosition(), glm::vec2(0, -400));
    // The move takes time: it is pending at first and done within 40 frames, or 0.67 s.
    Engine::Promise<> moved = earn->AnimateCurrencyToMiddle();
    EXPECT_TRUE(moved.IsPending());
    Frames(40);
    ASSERT_TRUE(moved.IsResolved());
    const glm::vec2 at = amount.GetComponent<Engine::RectTransform>()->AnchoredPosition();
    EXPECT_NEAR(at.y, 120.0f, 1e-3f);
}

} // namespace
