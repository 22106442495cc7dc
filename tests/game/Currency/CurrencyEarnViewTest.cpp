/*
 * Follows coins from an award to their landing: an award is split into images, they pop up at the
 * start place, fly to the coin target and hand over their value there. Tests start flights through
 * PlayAni, Play or PlayFromScreenPosition, let frames run, and read the result from the wallet's
 * target amount or from the recorder. The target amount is used for totals because it changes at
 * the landing, while the label counts up to it later. Later tests break a flight by destroying,
 * killing or hiding something and check what still gets paid.
 */
#include "tests/game/Currency/CurrencyFixture.h"

#include "engine/log/Log.h"
#include "engine/render/Camera.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

namespace CurrencyTest
{
namespace
{

class CurrencyEarnViewTest : public CurrencyFixture
{
protected:
    // Runs until every coin of every award has landed (or `limit` frames).
    int UntilLanded(int limit = 400)
    {
        int frames = 0;
        // The limit keeps a coin that never lands from hanging the run. Reaching it is no failure
        // by itself, so callers check IsBusy, the total or the returned frame count.
        while (earnView->IsBusy() && frames < limit)
        {
            Frames(1);
            ++frames;
        }
        return frames;
    }

    void SendToRecorder()
    {
        // This affects coins made from now on; those already flying keep their target. Coins sent
        // to the recorder add nothing to the wallet.
        earnView->SetCoinTarget(Engine::Ref<LibraryOrlix::Currency::ICoinTarget>(recorder));
    }

    Engine::Camera& MakeGameCamera()
    {
        Engine::GameObject& object = world.CreateObject("GameCamera");
        // From z = -10 the camera sees points around z = 0, while a point at z = -20 lies behind
        // it. Its target size equals the canvas screen size, so its screen points can be compared
        // with canvas pixels.
        object.GetTransform().SetPosition({0, 0, -10});
        auto* camera = object.AddComponent<Engine::Camera>();
        camera->SetTargetSize({1080, 1920});
        return *camera;
    }
};

TEST_F(CurrencyEarnViewTest, AnAwardIsSplitIntoAtMostFiftyCoinsThatAddUpToIt)
{
    struct Case
    {
        int award;
        std::size_t images;
        int first;
    };
    // Up to 50, an award gets one coin per unit. Above that, 49 coins are worth 1 and one holds
    // the rest: 120 - 49 = 71 and 1000 - 49 = 951.
    for (const Case& c :
         {Case{1, 1, 1}, Case{2, 2, 1}, Case{50, 50, 1}, Case{120, 50, 71}, Case{1000, 50, 951}})
    {
        SendToRecorder();
        recorder->received.clear();
        recorder->total = 0;
        earnView->PlayAni(c.award, {0, 0});
        EXPECT_EQ(FlyingCoins().size(), c.images) << c.award;
        EXPECT_EQ(earnView->AnimatingCoins(), static_cast<int>(c.images));
        EXPECT_TRUE(earnView->IsBusy());
        UntilLanded();
        EXPECT_FALSE(earnView->IsBusy()) << c.award;
        ASSERT_EQ(recorder->received.size(), c.images) << c.award;
        EXPECT_EQ(recorder->total, c.award) << "the coins of an award add up to it";
        // The big coin is the first one made; with a random start delay per
        // coin it need not land first.
        std::vector<int> sorted = recorder->received;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted.back(), c.first) << c.award;
        // For 120 this expects 50 - 1 = 49 ones beside the big coin; where the largest coin is
        // itself a 1, all the coins are ones.
        EXPECT_EQ(std::count(sorted.begin(), sorted.end(), 1),
                  static_cast<long>(c.images) - (c.first > 1 ? 1 : 0));
        EXPECT_TRUE(FlyingCoins().empty());
    }
}

// A start place computed from a body gone non-finite: the coins still
// arrive and the wallet gets the whole award.
TEST_F(CurrencyEarnViewTest, CoinsFromANonFinitePlaceStillArrive)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    MakeGameCamera();
    SendToRecorder();
    // These are the four ways in. The vector type picks the Play overload: a vec2 is a place on
    // the screen, a vec3 a point in the scene that goes through the camera. All four awards must
    // reach the recorder, 18 in total.
    earnView->PlayAni(3, {nan, nan});
    earnView->Play(4, glm::vec2(inf, -inf));
    earnView->Play(5, glm::vec3(nan, 0, nan));
    earnView->PlayFromScreenPosition(6, glm::vec3(inf, nan, 0));
    UntilLanded();
    EXPECT_FALSE(earnView->IsBusy()) << "no coin flies for good";
    EXPECT_EQ(recorder->total, 3 + 4 + 5 + 6);
}

TEST_F(CurrencyEarnViewTest, NothingSpawnsForZeroOrNegativeAwards)
{
    for (int award : {0, -1, -1000})
    {
        earnView->PlayAni(award, {0, 0});
        earnView->Play(award, glm::vec2(500, 500));
        earnView->Play(award, glm::vec3(0, 0, 0));
        earnView->PlayFromScreenPosition(award, glm::vec3(10, 10, 0));
    }
    EXPECT_FALSE(earnView->IsBusy());
    EXPECT_TRUE(FlyingCoins().empty());
    Seconds(0.5f);
    EXPECT_EQ(wallet->TargetAmount(), 0);
}

TEST_F(CurrencyEarnViewTest, ALoneCoinPopsWhereItWasEarnedAndLandsOnTheWalletAfterItsPhases)
{
    wallet->SetAmount(10);
    const glm::vec2 from(300, 500);
    earnView->Play(1, from);
    ASSERT_EQ(FlyingCoins().size(), 1u);
    Engine::Transform& coin = FlyingCoins()[0]->GetTransform();
    EXPECT_LT(glm::distance(ScreenPoint(coin), from), 0.5f) << "no scatter for a single coin";
    EXPECT_FLOAT_EQ(coin.LocalScale().x, 0.0f) << "it pops up from nothing";
    const float tilt = coin.LocalEulerAngles().z;
    // A small tilt to the other side may be read as an angle near 360; remainder brings it back,
    // so 350 becomes -10 and passes the limit of 30.
    EXPECT_TRUE(tilt == 0.0f || std::fabs(std::remainder(tilt, 360.0f)) <= 30.0f);

    // 0.3 s pop, 0.3 s pause, 0.5 s flight: not there at 1.0 s, landed by 1.15 s.
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(coin.LocalScale().x, 1.0f) << "full size after the pop";
    EXPECT_LT(glm::distance(ScreenPoint(coin), from), 0.5f) << "still waiting at the spawn point";
    // This brings the time to 1.0 s, which is 0.4 s into the flight of 0.5 s. Out-expo covers
    // nearly the whole way early, so less than a tenth of the distance may be left.
    Seconds(0.4f);
    EXPECT_TRUE(earnView->IsBusy());
    EXPECT_EQ(wallet->TargetAmount(), 10) << "nothing counts before the landing";
    const glm::vec2 target = ScreenPoint(defaultTarget->GetTransform());
    EXPECT_LT(glm::distance(ScreenPoint(coin), target), glm::distance(from, target) * 0.1f)
        << "almost at the wallet (out-expo)";
    Seconds(0.15f);
    EXPECT_FALSE(earnView->IsBusy());
    EXPECT_EQ(wallet->TargetAmount(), 11);
    EXPECT_TRUE(FlyingCoins().empty()) << "the image went back to the pool";
    Seconds(0.3f);
    EXPECT_EQ(wallet->text->GetText(), "11");
}

TEST_F(CurrencyEarnViewTest, BurstCoinsScatterAndFlyInArcsAndTheWalletPulsesPerLanding)
{
    wallet->SetAmount(0);
    const glm::vec2 from(540, 600);
    earnView->Play(6, from);
    std::vector<Engine::GameObject*> coins = FlyingCoins();
    ASSERT_EQ(coins.size(), 6u);
    Seconds(0.25f);
    float spread = 0.0f;
    for (Engine::GameObject* coin : coins)
        spread = std::max(spread, glm::distance(ScreenPoint(coin->GetTransform()), from));
    EXPECT_GT(spread, 20.0f) << "a burst spreads out";
    for (Engine::GameObject* coin : coins)
    {
        const glm::vec2 at = ScreenPoint(coin->GetTransform());
        EXPECT_LE(std::fabs(at.x - from.x), 150.0f);
        EXPECT_LE(std::fabs(at.y - from.y), 150.0f);
    }

    // Half-way through one coin's flight it is off the straight line.
    Engine::Transform& watched = coins[0]->GetTransform();
    const glm::vec2 target = ScreenPoint(defaultTarget->GetTransform());
    // The largest sideways move within one frame, measured against the line from the coin's last
    // place to the target. For a line of (3, 4) the normal is (-0.8, 0.6): a move of (3, 4) along
    // it gives 0, and anything else in the dot product is curve.
    float bow = 0.0f;
    int landings = 0;
    int pulses = 0;
    int lastTarget = wallet->TargetAmount();
    bool wasBig = false;
    for (int frame = 0; frame < 150; ++frame)
    {
        const glm::vec2 before = ScreenPoint(watched);
        Frames(1);
        if (coins[0]->IsActiveInHierarchy())
        {
            const glm::vec2 p = ScreenPoint(watched);
            const glm::vec2 line = target - before;
            // Close to the target the line is too short to give a steady direction, and
            // normalizing a zero length would divide by zero; frames without real movement say
            // nothing about the curve.
            if (glm::length(line) > 50.0f && glm::length(p - before) > 1.0f)
            {
                const glm::vec2 n = glm::normalize(glm::vec2(-line.y, line.x));
                bow = std::max(bow, std::fabs(glm::dot(p - before, n)));
            }
        }
        if (wallet->TargetAmount() != lastTarget)
        {
            // Adds the difference rather than 1, because several coins, each worth 1 here, may
            // land in the same frame.
            landings += wallet->TargetAmount() - lastTarget;
            lastTarget = wallet->TargetAmount();
        }
        const bool big = wallet->coinImage->GetTransform().LocalScale().x > 1.05f;
        // Counts the moment the icon grows past 1.05, not the frames it stays big: scales of 1.0,
        // 1.3, 1.2, 1.0, 1.4 make two pulses.
        if (big && !wasBig)
            ++pulses;
        wasBig = big;
    }
    EXPECT_GT(bow, 0.5f) << "the flight curves";
    EXPECT_EQ(landings, 6);
    EXPECT_GE(pulses, 6) << "one pop of the icon per counted coin";
    EXPECT_EQ(wallet->text->GetText(), "6");
    EXPECT_FALSE(earnView->IsBusy());
}

TEST_F(CurrencyEarnViewTest, CoinsFlyOnRealTimeThroughSlowMotion)
{
    runtime.GetTime().SetTimeScale(0.0f);
    earnView->Play(3, glm::vec2(400, 400));
    // 1.2 s is 60 frames of 0.02 s, so the bound leaves a margin of under ten frames.
    EXPECT_LT(UntilLanded(), 70) << "1.1 s of flight plus at most 0.1 s of delay";
    EXPECT_EQ(wallet->TargetAmount(), 3);
}

TEST_F(CurrencyEarnViewTest, ImagesAreReusedForTheNextAward)
{
    earnView->PlayAni(8, {0, 0});
    UntilLanded();
    EXPECT_EQ(earnView->Pool().CreatedCount(), 8u);
    EXPECT_EQ(earnView->Pool().IdleCount(), 8u);
    earnView->PlayAni(5, {100, 100});
    EXPECT_EQ(earnView->Pool().CreatedCount(), 8u) << "no new copies while kept ones are idle";
    EXPECT_EQ(earnView->Pool().IdleCount(), 3u);
    for (Engine::GameObject* coin : FlyingCoins())
        EXPECT_FLOAT_EQ(coin->GetTransform().LocalScale().x, 0.0f) << "a reused image starts from nothing";
    earnView->PlayAni(10, {0, 0});
    // The five coins of the previous award are still flying, so ten new ones take the three idle
    // images and seven fresh copies: 8 + 7 = 15.
    EXPECT_EQ(earnView->Pool().CreatedCount(), 15u);
    UntilLanded();
    EXPECT_EQ(wallet->TargetAmount(), 23);
    EXPECT_EQ(earnView->Pool().IdleCount(), 15u);
}

TEST_F(CurrencyEarnViewTest, CoinsMadeBeforeAResyncAddNothingWhenTheyLand)
{
    // These coins carry the stamp of the moment they are made. The SetAmount below raises the
    // wallet's stamp while they fly, so they land too old to count; the second award is made
    // afterwards and adds its 5.
    earnView->PlayAni(5, {0, 0});
    Seconds(0.4f);
    // The balance already holds the coins in the air (a purchase re-syncs).
    wallet->SetAmount(105);
    UntilLanded();
    EXPECT_EQ(wallet->TargetAmount(), 105);
    earnView->PlayAni(5, {0, 0});
    UntilLanded();
    EXPECT_EQ(wallet->TargetAmount(), 110);
}

TEST_F(CurrencyEarnViewTest, TheCoinTargetCanBeSwitchedAndReset)
{
    SendToRecorder();
    earnView->PlayAni(4, {0, 0});
    earnView->ResetCoinTargetToDefault();
    earnView->PlayAni(2, {0, 0});
    UntilLanded();
    EXPECT_EQ(recorder->total, 4) << "a coin keeps the target it was made for";
    EXPECT_EQ(wallet->TargetAmount(), 2);

    // A target that went away leaves new coins to the wallet.
    SendToRecorder();
    // The raw `recorder` pointer must not be used after this, so the target is set before the
    // object goes.
    world.Destroy(recorder->Owner());
    Frames(1);
    earnView->PlayAni(3, {0, 0});
    UntilLanded();
    EXPECT_EQ(wallet->TargetAmount(), 5);
}

TEST_F(CurrencyEarnViewTest, CoinsFromTheSceneAreProjectedThroughTheGameCamera)
{
    Engine::Camera& camera = MakeGameCamera();
    Frames(1);
    const glm::vec3 gem(1.0f, 2.0f, 0.0f);
    const glm::vec3 expected = camera.WorldToScreenPoint(gem);
    // A single coin is used because it does not scatter, so its place can be compared with the
    // projected point to within half a pixel.
    earnView->Play(1, gem);
    ASSERT_EQ(FlyingCoins().size(), 1u);
    EXPECT_LT(glm::distance(ScreenPoint(FlyingCoins()[0]->GetTransform()), glm::vec2(expected)), 0.5f);
    UntilLanded();
    EXPECT_EQ(wallet->TargetAmount(), 1);

    // The last camera stands in when none is enabled.
    camera.SetEnabled(false);
    earnView->Play(2, gem);
    EXPECT_EQ(FlyingCoins().size(), 2u);
    UntilLanded();
    EXPECT_EQ(wallet->TargetAmount(), 3);
}

TEST_F(CurrencyEarnViewTest, CoinsThatCannotBePlacedAreCountedAtOnce)
{
    std::vector<std::string> warnings;
    struct Capture
    {
        static void Sink(Engine::Log::ELevel level, std::string_view message, void* user)
        {
            if (level == Engine::Log::ELevel::Warning)
                static_cast<std::vector<std::string>*>(user)->emplace_back(message);
        }
    };
    // The sink writes into the local `warnings` and has to be taken off before that goes out of
    // scope. An ASSERT between here and the reset would return early and leave the sink pointing
    // at a dead vector, so these checks are EXPECTs.
    Engine::Log::SetCaptureSink(&Capture::Sink, &warnings);

    // No game camera at all.
    earnView->Play(4, glm::vec3(0, 0, 0));
    EXPECT_EQ(wallet->TargetAmount(), 4);
    EXPECT_FALSE(earnView->IsBusy());
    EXPECT_NE(std::find(warnings.begin(), warnings.end(), "Camera.current is null."), warnings.end());

    // Behind the camera, and points that are not numbers.
    MakeGameCamera();
    Frames(1);
    // No frame runs between these calls and the checks, so the amounts must be added within the
    // calls themselves: 4 + 5 + 6 + 7 + 8 + 9 = 39.
    earnView->Play(5, glm::vec3(0, 0, -20));
    earnView->Play(6, glm::vec3(NAN, 0, 0));
    earnView->Play(7, glm::vec2(INFINITY, 3));
    earnView->PlayAni(8, glm::vec2(NAN, NAN));
    earnView->PlayFromScreenPosition(9, glm::vec3(NAN, 1, 0));
    Engine::Log::SetCaptureSink(nullptr, nullptr);
    EXPECT_FALSE(earnView->IsBusy());
    EXPECT_TRUE(FlyingCoins().empty());
    EXPECT_EQ(wallet->TargetAmount(), 4 + 5 + 6 + 7 + 8 + 9);
}

TEST_F(CurrencyEarnViewTest, BrokenSettingsDoNotFreezeACoin)
{
    for (float bad : {-1.0f, NAN, INFINITY})
    {
        currencySettings->rotateOutDuration = bad;
        currencySettings->scaleDuration = bad;
        currencySettings->moveDuration = bad;
        earnView->PlayAni(2, {0, 0});
        // Twenty frames are 0.4 s, well below the 1.1 s of a normal flight, so a broken duration
        // must not fall back to a long one.
        EXPECT_LT(UntilLanded(), 20) << bad;
    }
    EXPECT_EQ(wallet->TargetAmount(), 6);
}

TEST_F(CurrencyEarnViewTest, AFlightCutShortStillDeliversItsCoins)
{
    // The image destroyed under a flying coin.
    earnView->PlayAni(3, {0, 0});
    Seconds(0.4f);
    world.Destroy(*FlyingCoins()[0]);
    UntilLanded();
    EXPECT_EQ(wallet->TargetAmount(), 3);
    // Three images were made and one was destroyed in flight. Its coin was still paid, so the
    // wallet has 3 while the pool holds 2.
    EXPECT_EQ(earnView->Pool().IdleCount(), 2u) << "a destroyed image is not kept";

    // Every tween killed (no completion): the coins land at once.
    earnView->PlayAni(4, {0, 0});
    Seconds(0.2f);
    // The checks follow without a frame in between: killing the tweens has to pay the four coins
    // on the spot, 3 + 4 = 7. The images are checked one frame later.
    tweens->KillAll();
    EXPECT_FALSE(earnView->IsBusy());
    EXPECT_EQ(wallet->TargetAmount(), 7);
    Frames(1);
    EXPECT_TRUE(FlyingCoins().empty());
}

TEST_F(CurrencyEarnViewTest, DestroyingTheViewMidFlightLeavesNoTweenBehind)
{
    earnView->PlayAni(10, {0, 0});
    Seconds(0.5f);
    // Without running tweens the check for zero below would prove nothing. The 2 s after the
    // destruction are longer than a whole flight, so a late landing would show in the wallet.
    ASSERT_GT(tweens->ActiveCount(), 0u);
    world.Destroy(earnView->Owner());
    Seconds(2.0f);
    EXPECT_EQ(tweens->ActiveCount(), 0u);
    EXPECT_EQ(wallet->TargetAmount(), 0) << "coins of a torn-down view go with it";

    // The wallet goes on working.
    wallet->SetTargetAmount(2);
    Seconds(0.5f);
    EXPECT_EQ(wallet->text->GetText(), "2");
}

TEST_F(CurrencyEarnViewTest, DestroyingTheWalletMidFlightLandsSafely)
{
    earnView->PlayAni(6, {0, 0});
    Seconds(0.5f);
    // `wallet` dangles from here on, so the rest looks at the earn view and the tweens alone.
    world.Destroy(wallet->Owner());
    UntilLanded();
    EXPECT_FALSE(earnView->IsBusy());
    Seconds(0.5f);
    EXPECT_EQ(tweens->ActiveCount(), 0u);
}

// Screens come and go while coins fly: the coins are the earn view's, so a
// hidden source screen or a hidden wallet never loses a coin or counts one
// twice.
TEST_F(CurrencyEarnViewTest, CoinsLandExactlyOnceWhenTheirScreenOrTheWalletHidesMidFlight)
{
    Engine::GameObject& screen = world.CreateObject("Win Screen", &canvas->Owner().GetTransform());
    screen.AddComponent<Engine::RectTransform>();
    Engine::GameObject& source = world.CreateObject("Reward", &screen.GetTransform());
    source.AddComponent<Engine::RectTransform>()->SetAnchoredPosition({0, -200});
    canvas->Rebuild();

    struct Case
    {
        const char* name;
        std::function<void()> hide;
        std::function<void()> show;
    };
    const std::vector<Case> cases = {
        {"source screen", [&] { screen.SetActive(false); }, [&] { screen.SetActive(true); }},
        {"wallet", [&] { wallet->Owner().SetActive(false); }, [&] { wallet->Owner().SetActive(true); }},
    };
    // The wallet is not reset between the cases, so the sum grows from 12 to 24.
    int expected = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        earnView->PlayFromScreenPosition(12, source.GetTransform().Position());
        expected += 12;
        Seconds(0.4f);
        ASSERT_TRUE(earnView->IsBusy());
        c.hide();
        // The coins land while the object is still hidden. It is shown again afterwards and given
        // 1.5 s, in which a second payment would push the amount past `expected`.
        UntilLanded();
        c.show();
        Seconds(1.5f);
        EXPECT_FALSE(earnView->IsBusy());
        EXPECT_EQ(wallet->TargetAmount(), expected);
        EXPECT_TRUE(FlyingCoins().empty());
    }
}

} // namespace
} // namespace CurrencyTest
