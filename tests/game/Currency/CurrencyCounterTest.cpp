/*
 * Checks how a counter moves from the number it shows to its target: the step sizes, the haptic
 * and bounce of a step, the jump made by SetAmount and the stamp that decides whether a coin
 * counts. The wallet tests set a start, aim with SetTargetAmount or Receive, then run frames and
 * read the label back. CoinsEarnedElementTest puts a second counter behind a screen element, whose
 * promise from OnPostToggle stays pending while the number counts.
 */
#include "tests/game/Currency/CurrencyFixture.h"

#include "game/Currency/CurrencyCounterScreenElementController.h"
#include "game/Currency/CurrencyCounterView.h"
#include "game/Persistence/DataModel.h"
#include "library/Currency/SimpleCurrencyModel.h"

#include "engine/prefs/Preferences.h"
#include "tests/engine/prefs/PrefsTestFolder.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace CurrencyTest
{
namespace
{

class CurrencyCounterTest : public CurrencyFixture
{
protected:
    // Counts until idle; every number shown, with the frame it appeared on.
    struct Step
    {
        std::string text;
        int frame;
    };
    // The text on entry is the baseline, so the starting number is not reported as a step:
    // counting from 7 to 7 returns an empty list after one frame. Two changes within one frame
    // would show up as one step.
    std::vector<Step> CountOut(int limit = 2000)
    {
        std::vector<Step> steps;
        std::string last = wallet->text->GetText();
        for (int frame = 0; frame < limit; ++frame)
        {
            Frames(1);
            const std::string now = wallet->text->GetText();
            if (now != last)
                steps.push_back({now, frame});
            last = now;
            // The shown number may already lie above the target, since counting never goes down,
            // so this compares with >=. Waiting for the animation as well lets the next case start
            // from an idle counter.
            if (wallet->ShowAmount() >= wallet->TargetAmount() && !wallet->IsAnimating())
                break;
        }
        return steps;
    }

    // Coins as they would come off a landing coin, with the wallet's stamp.
    struct Coins final : LibraryOrlix::Currency::ICurrency
    {
        Coins(int value, int stamp) : value(value), stamp(stamp) {}
        int Value() const override { return value; }
        int CurrencyCreationStamp() const override { return stamp; }
        int value;
        int stamp;
    };
};

TEST_F(CurrencyCounterTest, CountsInTensThenOnesWithAHapticPerStep)
{
    struct Case
    {
        int from;
        int to;
        std::vector<std::string> shown;
    };
    // At 20 the gap to 45 is 25 and the counter still takes a ten; at 30 the gap is 15 and it goes
    // on in ones, which gives 10, 20, 30, then 31 up to 45.
    std::vector<std::string> fortyFive{"10", "20", "30"};
    for (int i = 31; i <= 45; ++i)
        fortyFive.push_back(std::to_string(i));
    const std::vector<Case> cases{
        {0, 45, fortyFive}, {0, 1, {"1"}}, {7, 7, {}}, {-3, 0, {"-2", "-1", "0"}}, {100, 121, {"110", "111"}},
    };
    for (const Case& c : cases)
    {
        wallet->SetAmount(c.from);
        // Cleared after the jump and before the target is set, so the list holds the haptics of
        // this count alone.
        feedback->requests.clear();
        wallet->SetTargetAmount(c.to);
        const std::vector<Step> steps = CountOut();
        std::vector<std::string> shown;
        for (const Step& s : steps)
            shown.push_back(s.text);
        // Just `shown` is cut, to 110 and 111; `steps` stays whole, so the haptic count below
        // still covers the full run.
        if (c.to == 121)
        {
            // 100 -> 121: one ten (gap 21), then ones from 111 to 121.
            ASSERT_GE(shown.size(), 2u);
            shown.resize(2);
        }
        EXPECT_EQ(shown, c.shown) << c.from << " -> " << c.to;
        EXPECT_EQ(wallet->text->GetText(), std::to_string(c.to));
        EXPECT_EQ(wallet->ShowAmount(), c.to);
        ASSERT_EQ(feedback->requests.size(), steps.size()) << c.from << " -> " << c.to;
        for (const HapticRequest& r : feedback->requests)
        {
            EXPECT_EQ(r.kind, Engine::EHapticKind::LightImpact);
            EXPECT_EQ(r.id, -1) << "counter ticks name no feedback kind";
            EXPECT_TRUE(r.marked) << "the counter is a feedback object";
        }
    }
}

TEST_F(CurrencyCounterTest, TenStepsTakeLongerThanOneStepsAndRunOnRealTime)
{
    // Frozen game time: the counter still counts.
    runtime.GetTime().SetTimeScale(0.0f);
    wallet->SetAmount(0);
    wallet->SetTargetAmount(44);
    const std::vector<Step> steps = CountOut();
    // 10, 20 and 30 are three steps and 31 to 44 fourteen more. The indexes read below need this
    // to hold, hence the ASSERT.
    ASSERT_EQ(steps.size(), 17u);
    const int tenStep = steps[1].frame - steps[0].frame; // 10 -> 20
    const int oneStep = steps[5].frame - steps[4].frame; // 32 -> 33
    // 0.1 s and 0.05 s at 0.02 s frames, plus the frame the next step waits.
    EXPECT_GE(tenStep, 5);
    EXPECT_LE(tenStep, 7);
    EXPECT_GE(oneStep, 3);
    EXPECT_LT(oneStep, tenStep);

    // The step that reaches the target is a long one.
    wallet->SetTargetAmount(45);
    Frames(1);
    ASSERT_EQ(wallet->text->GetText(), "45");
    // Counts the frames after the one on which 45 appeared. A long step of 0.1 s is five frames of
    // 0.02 s, so 4 to 6 leaves one frame either way; a short step would end sooner.
    int lastStep = 0;
    while (wallet->IsAnimating() && lastStep < 100)
    {
        Frames(1);
        ++lastStep;
    }
    EXPECT_GE(lastStep, 4);
    EXPECT_LE(lastStep, 6);
}

TEST_F(CurrencyCounterTest, EachStepBouncesTheNumberAndPopsTheCoin)
{
    wallet->SetAmount(0);
    wallet->SetTargetAmount(1);
    Frames(1);
    ASSERT_TRUE(wallet->IsAnimating());
    const float numberScale = wallet->text->GetTransform().LocalScale().x;
    EXPECT_GT(numberScale, 1.0f);
    EXPECT_LE(numberScale, 1.5f);
    Frames(2);
    EXPECT_GT(wallet->coinImage->GetTransform().LocalScale().x, 1.2f)
        << "the icon grows towards twice its size";
    // Ten frames, twice the length of the long step that reaches a target, so both scales must be
    // back at 1.
    Seconds(0.2f);
    EXPECT_FALSE(wallet->IsAnimating());
    EXPECT_FLOAT_EQ(wallet->text->GetTransform().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(wallet->coinImage->GetTransform().LocalScale().x, 1.0f);
}

TEST_F(CurrencyCounterTest, SetAmountJumpsAndCountingNeverGoesDown)
{
    wallet->SetAmount(0);
    wallet->SetTargetAmount(80);
    Frames(12);
    ASSERT_LT(wallet->ShowAmount(), 80);
    wallet->SetAmount(100);
    EXPECT_EQ(wallet->text->GetText(), "100") << "a jump shows at once";
    Seconds(1.0f);
    EXPECT_EQ(wallet->text->GetText(), "100");
    EXPECT_FALSE(wallet->IsAnimating()) << "the running step finished its bounce";

    wallet->SetTargetAmount(40);
    Seconds(0.5f);
    EXPECT_EQ(wallet->text->GetText(), "100") << "a lower target is never counted down to";
}

TEST_F(CurrencyCounterTest, TheWalletTakesOnlyCoinsMadeSinceItsLastResync)
{
    wallet->SetAmount(50);
    // With stamp s, a coin of s - 1 is dropped and one of s is taken. SetAmount(10) then moves the
    // wallet to s + 1, and a coin of s, good a moment ago, adds nothing.
    const int stamp = wallet->CurrencyCreationStamp();
    wallet->Receive(Coins(5, stamp - 1));
    EXPECT_EQ(wallet->TargetAmount(), 50) << "coins older than the resync were already counted";
    wallet->Receive(Coins(5, stamp));
    EXPECT_EQ(wallet->TargetAmount(), 55);
    wallet->SetAmount(10);
    EXPECT_EQ(wallet->CurrencyCreationStamp(), stamp + 1);
    wallet->Receive(Coins(5, stamp));
    EXPECT_EQ(wallet->TargetAmount(), 10);

    // A full wallet saturates instead of wrapping round.
    wallet->SetAmount(INT_MAX - 2);
    wallet->Receive(Coins(10, wallet->CurrencyCreationStamp()));
    EXPECT_EQ(wallet->TargetAmount(), INT_MAX);

    // Coins delivered without flying carry the stamp of the moment.
    LibraryOrlix::Currency::SimpleCurrencyModel now(7, *defaultTarget);
    EXPECT_EQ(now.Value(), 7);
    EXPECT_EQ(now.CurrencyCreationStamp(), wallet->CurrencyCreationStamp());
}

// The wallet follows the stored balance through its change event; a
// subscriber that corrects the value (no negative balance) must leave the
// label on the corrected value, whichever of the two subscribed first.
TEST_F(CurrencyCounterTest, TheWalletLabelEndsOnTheModelsCorrectedValue)
{
    // With the clamp first, SetCurrency(0) runs while -5 is still being handed out and the wallet
    // has not heard of it yet. A -5 arriving after the 0 would stay on the label.
    for (const bool clampFirst : {true, false})
    {
        PrefsTest::Folder folder;
        Engine::Container main(world, "Progress");
        main.BindInstance(std::make_shared<Engine::Preferences>(folder.File()));
        main.Bind<DefaultNamespace::DataModel>().FromNewComponentOnNewObject().AsSingle().NonLazy();
        main.Start();
        auto model = main.Resolve<Engine::Ref<DefaultNamespace::DataModel>>();
        DefaultNamespace::DataModel* m = model.Get();
        auto clamp = [m](int value)
        {
            if (value < 0)
                m->SetCurrency(0);
        };
        auto resync = [this](int value) { wallet->SetAmount(value); };
        // Declared after the container and the model, so the connections are destroyed before them
        // at the end of a pass. The wallet outlives the pass and serves again for the other order.
        Engine::ScopedConnection first =
            clampFirst ? m->CurrencyChange.Subscribe(clamp) : m->CurrencyChange.Subscribe(resync);
        Engine::ScopedConnection second =
            clampFirst ? m->CurrencyChange.Subscribe(resync) : m->CurrencyChange.Subscribe(clamp);
        m->SetCurrency(30);
        EXPECT_EQ(wallet->text->GetText(), "30");
        m->SetCurrency(-5);
        EXPECT_EQ(m->Currency(), 0);
        EXPECT_EQ(wallet->text->GetText(), "0") << (clampFirst ? "clamp first" : "wallet first");
        Seconds(0.3f);
        EXPECT_EQ(wallet->text->GetText(), "0");
    }
}

class CoinsEarnedElementTest : public CurrencyFixture
{
protected:
    // The object stays inactive while its parts are added, wired and injected, so the components
    // wake with their references in place. The counter is bound before the injection loop, and the
    // loop passes true to reach components on inactive objects.
    CoinsEarnedElementTest()
    {
        Engine::GameObject& object = world.CreateObject("CoinsEarned", &canvas->Owner().GetTransform());
        object.SetActive(false);
        object.AddComponent<Engine::RectTransform>();
        counter = object.AddComponent<DefaultNamespace::CurrencyCounterView>();
        Engine::GameObject& number = world.CreateObject("Number", &object.GetTransform());
        number.AddComponent<Engine::RectTransform>();
        counter->text = Engine::Ref<Engine::Text>(number.AddComponent<Engine::Text>());
        context.BindComponent(*counter);
        element = object.AddComponent<DefaultNamespace::CurrencyCounterScreenElementController>();
        for (Engine::Component* component : object.GetComponentsInChildren<Engine::Component>(true))
            context.InjectComponent(*component);
        object.SetActive(true);
        Frames(1);
    }

    DefaultNamespace::CurrencyCounterView* counter = nullptr;
    DefaultNamespace::CurrencyCounterScreenElementController* element = nullptr;
};

TEST_F(CoinsEarnedElementTest, CountsUpFromZeroAfterShowingAndWaitsForTheCount)
{
    // An old 500 is put in first, so the 0 read after OnPreToggle has to come from the element.
    counter->SetAmount(500);
    element->SetAmount(24);
    element->OnPreToggle(true, false);
    EXPECT_EQ(counter->text->GetText(), "0") << "shown at 0";
    Engine::Promise<> post = element->OnPostToggle(true, false);
    Frames(3);
    EXPECT_TRUE(post.IsPending()) << "the show waits for the counting";
    EXPECT_GT(counter->ShowAmount(), 0);
    for (int i = 0; i < 500 && post.IsPending(); ++i)
        Frames(1);
    EXPECT_TRUE(post.IsResolved());
    EXPECT_EQ(counter->text->GetText(), "24");
    EXPECT_EQ(counter->Amount(), 24);
}

TEST_F(CoinsEarnedElementTest, AnAmountOfZeroResolvesWithoutCounting)
{
    element->SetAmount(0);
    element->OnPreToggle(true, false);
    // Cleared after OnPreToggle, so an entry found below could come only from OnPostToggle or the
    // three frames after it.
    feedback->requests.clear();
    Engine::Promise<> post = element->OnPostToggle(true, false);
    Frames(3);
    EXPECT_TRUE(post.IsResolved());
    EXPECT_TRUE(feedback->requests.empty());
    EXPECT_EQ(counter->text->GetText(), "0");
    // Hiding never waits.
    EXPECT_TRUE(element->OnPostToggle(false, false).IsResolved());
}

} // namespace
} // namespace CurrencyTest
