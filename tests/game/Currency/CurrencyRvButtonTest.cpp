#include "tests/game/Currency/CurrencyFixture.h"

#include "game/Currency/CurrencyRvButton.h"

#include "engine/ui/text/Text.h"

#include <string>
#include <vector>

namespace CurrencyTest
{
namespace
{

// The reward button's drain: the number on it falls a step a frame while
// coins fly off it in batches, and the batches always add up to the payout.
class CurrencyRvButtonTest : public CurrencyFixture
{
protected:
    CurrencyRvButtonTest()
    {
        Engine::GameObject& object = world.CreateObject("Triple", &canvas->Owner().GetTransform());
        object.AddComponent<Engine::RectTransform>()->SetAnchoredPosition({0, -300});
        button = object.AddComponent<DefaultNamespace::CurrencyRvButton>();
        button->outputText = Engine::Ref<Engine::Text>(
            world.CreateObject("Amount", &object.GetTransform()).AddComponent<Engine::Text>());
        button->multiplier = Engine::Ref<Engine::Text>(
            world.CreateObject("Multiplier", &object.GetTransform()).AddComponent<Engine::Text>());
        context.BindComponent(*earnView);
        context.InjectComponent(*button);
        Frames(1);
    }

    // Frames until the drain's promise settles (at most `limit`).
    int Drain(int addCurrency, bool& resolved, std::vector<int>* shown = nullptr, int limit = 400)
    {
        resolved = false;
        button->PlayReduceCoinsToZero(addCurrency).Then([&resolved] { resolved = true; }).Done("test");
        int frames = 0;
        while (!resolved && frames < limit)
        {
            Frames(1);
            ++frames;
            if (shown)
                shown->push_back(std::stoi(button->outputText->GetText()));
        }
        return frames;
    }

    DefaultNamespace::CurrencyRvButton* button = nullptr;
};

TEST_F(CurrencyRvButtonTest, ADrainCountsDownAStepAFrameAndItsCoinsAddUpToThePayout)
{
    struct Case
    {
        int output;
        int drain;
        int frames;
    };
    // 300 falls by 3 a frame for 100 frames; 75 by 0.75 (coins in batches of
    // ten and the rest at the end); a drain smaller than the payout ends early.
    const std::vector<Case> cases = {{300, 300, 100}, {75, 75, 100}, {300, 150, 50}};
    int total = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.output);
        button->SetOutputCurrency(c.output);
        EXPECT_EQ(button->outputText->GetText(), std::to_string(c.output));
        bool resolved = false;
        std::vector<int> shown;
        const int frames = Drain(c.drain, resolved, &shown);
        ASSERT_TRUE(resolved);
        EXPECT_NEAR(frames, c.frames, 1);
        EXPECT_EQ(button->Spawned(), c.drain);
        EXPECT_EQ(shown.back(), 0);
        for (std::size_t i = 1; i < shown.size(); ++i)
            EXPECT_LE(shown[i], shown[i - 1]) << "the number only falls";
        total += c.drain;
        Seconds(2.0f);
        EXPECT_FALSE(earnView->IsBusy());
        EXPECT_EQ(wallet->TargetAmount(), total) << "every coin landed once";
    }
}

TEST_F(CurrencyRvButtonTest, ADrainWithNothingToCountWithNeverHangs)
{
    bool resolved = false;
    button->SetOutputCurrency(100);
    button->PlayReduceCoinsToZero(0).Then([&resolved] { resolved = true; }).Done("test");
    EXPECT_TRUE(resolved) << "nothing to pay: done at once";
    EXPECT_EQ(button->Spawned(), 0);

    // A payout of 0 shown gives no step to count with: the old drain would
    // loop for ever; this one pays everything at once.
    button->SetOutputCurrency(0);
    resolved = false;
    button->PlayReduceCoinsToZero(40).Then([&resolved] { resolved = true; }).Done("test");
    EXPECT_TRUE(resolved);
    EXPECT_EQ(button->Spawned(), 40);
    Seconds(2.0f);
    EXPECT_EQ(wallet->TargetAmount(), 40);
}

TEST_F(CurrencyRvButtonTest, AButtonDestroyedMidDrainStillPaysTheRest)
{
    button->SetOutputCurrency(200);
    bool resolved = false;
    button->PlayReduceCoinsToZero(200).Then([&resolved] { resolved = true; }).Done("test");
    Frames(20);
    ASSERT_FALSE(resolved);
    world.Destroy(button->Owner());
    Frames(1);
    EXPECT_TRUE(resolved);
    Seconds(2.0f);
    EXPECT_EQ(wallet->TargetAmount(), 200);
}

TEST_F(CurrencyRvButtonTest, TheMultiplierReadsAsATimesSign)
{
    button->SetMultiplier(2);
    EXPECT_EQ(button->multiplier->GetText(), "x2");
    button->SetMultiplier(3);
    EXPECT_EQ(button->multiplier->GetText(), "x3");
}

} // namespace
} // namespace CurrencyTest
