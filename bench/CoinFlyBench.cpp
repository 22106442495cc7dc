// Figures of the coin-fly: a full award of 50 coins in the air, per frame,
// and the cost of spawning one, with fresh copies and with pooled images.

#include "bench/BenchRegistry.h"
#include "engine/app/Runtime.h"
#include "engine/container/Container.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/Currency/CurrencyEarnView.h"
#include "game/Currency/CurrencyView.h"
#include "game/Currency/DefaultCoinTarget.h"
#include "game/Session/Settings.h"
#include "library/Currency/CurrencySettings.h"

#include <chrono>
#include <memory>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

VL_BENCH(coinfly, "coin-fly: 50 coins in the air per frame, spawning an award cold and pooled")
{
    const bool logging = Engine::Log::IsEnabled();
    Engine::Log::SetEnabled(false);
    Engine::Runtime runtime;
    runtime.GetTime().SetFixedFrameDelta(1.0f / 60.0f);
    // The runtime advances the same manager that the context hands to the views; with two separate
    // ones the coins' tweens would never move.
    auto tweens = std::make_shared<Engine::TweenManager>();
    runtime.SetTweens(tweens.get());
    Engine::World& world = runtime.GetWorld();
    Engine::Container context(world, "CoinFlyBench");
    auto settings = std::make_shared<DefaultNamespace::Settings>();
    context.BindInstance(tweens);
    context.BindInstance(settings);
    context.BindInstance(std::make_shared<LibraryOrlix::Currency::CurrencySettings>());

    // The coin template hangs under an inactive holder, so it takes no part in the scene itself
    // and serves only as the source that `settings` points to.
    Engine::GameObject& holder = world.CreateObject("Templates");
    holder.SetActive(false);
    Engine::GameObject& coin = world.CreateObject("Coin", &holder.GetTransform());
    coin.AddComponent<Engine::RectTransform>()->SetSizeDelta({96, 96});
    coin.AddComponent<Engine::UiImage>();
    settings->currencyUiPrefab = coin.GetRef();

    Engine::GameObject& root = world.CreateObject("Canvas");
    // The canvas tree stays off while it is put together and is switched on only after injection,
    // so its components do not become active without their dependencies.
    root.SetActive(false);
    root.AddComponent<Engine::RectTransform>();
    auto* canvas = root.AddComponent<Engine::Canvas>();
    root.AddComponent<Engine::CanvasScaler>();
    Engine::GameObject& walletObject = world.CreateObject("Wallet", &root.GetTransform());
    auto* walletRect = walletObject.AddComponent<Engine::RectTransform>();
    // Both anchors at (1, 1) pin the wallet to one corner of the canvas, and the negative offsets
    // move it inwards from there.
    walletRect->SetAnchors({1, 1}, {1, 1});
    walletRect->SetAnchoredPosition({-200, -120});
    auto* wallet = walletObject.AddComponent<DefaultNamespace::CurrencyView>();
    Engine::GameObject& number = world.CreateObject("Number", &walletObject.GetTransform());
    number.AddComponent<Engine::RectTransform>();
    wallet->text = Engine::Ref<Engine::Text>(number.AddComponent<Engine::Text>());
    auto* target = walletObject.AddComponent<DefaultNamespace::DefaultCoinTarget>();
    context.BindComponent(*wallet);
    context.BindComponent(*target);
    Engine::GameObject& earnObject = world.CreateObject("CurrencyEarnView", &root.GetTransform());
    auto* earnRect = earnObject.AddComponent<Engine::RectTransform>();
    // Anchors from (0, 0) to (1, 1) with a zero size delta stretch the view over its whole parent.
    earnRect->SetAnchors({0, 0}, {1, 1});
    earnRect->SetSizeDelta({0, 0});
    auto* earnView = earnObject.AddComponent<DefaultNamespace::CurrencyEarnView>();
    // Injection comes after the wallet and the coin target are bound, so components anywhere in
    // the tree can ask for them.
    for (Engine::Component* component : root.GetComponentsInChildren<Engine::Component>(true))
        context.InjectComponent(*component);
    root.SetActive(true);
    // One frame before the first award keeps the work of switching the canvas on out of the cold
    // figure.
    runtime.RunFrame(0.0f);

    std::vector<double> cold, pooled, frames;
    // Round 0 has no coins to reuse and gives the single cold sample; the 19 rounds after it give
    // the pooled ones. Only the PlayAni call is timed as spawning.
    for (int round = 0; round < 20; ++round)
    {
        auto start = Clock::now();
        earnView->PlayAni(50, {0, -400});
        (round == 0 ? cold : pooled).push_back(MsSince(start));
        // The award is flown to its end before the next begins, so no more than one award of 50 is
        // in the air and its coins can be reused.
        while (earnView->IsBusy())
        {
            start = Clock::now();
            runtime.RunFrame(0.0f);
            // The runtime was given no render system, so the canvas is rebuilt by hand to make the
            // interface's own work count in the frame time.
            canvas->Rebuild();
            frames.push_back(MsSince(start));
        }
    }
    // Twenty rounds of 50 coins must bring the wallet's target to 1000. Any other sum makes the
    // bench exit with status 1, as its timings would belong to incomplete awards.
    const bool counted = wallet->TargetAmount() == 20 * 50;
    Engine::Log::SetEnabled(logging);

    out.Add("coin_fly_50_ms", Bench::Median(frames));
    out.Add("coin_fly_50_p95_ms", Bench::Percentile(frames, 0.95));
    // There is just one cold sample, so it is reported as it is, without a median.
    out.Add("spawn_50_cold_ms", cold.front());
    out.Add("spawn_50_pooled_ms", Bench::Median(pooled));
    return counted ? 0 : 1;
}
