/*
 * Builds the small scene the currency tests share and gives them the means to run it and look at
 * it. The constructor binds the services, creates wallet, earn view and recorder under an inactive
 * canvas, injects them, then wakes the canvas and runs one frame. From there a test moves time on
 * with Frames or Seconds and reads positions through ScreenPoint and FlyingCoins. The recording
 * classes keep the haptics asked for and the coins delivered, so tests can check calls that leave
 * no trace on screen.
 */
#pragma once

#include "game/Currency/CurrencyEarnView.h"
#include "game/Currency/CurrencyView.h"
#include "game/Currency/DefaultCoinTarget.h"
#include "game/Session/Settings.h"
#include "library/Currency/CurrencySettings.h"
#include "library/Currency/ICoinTarget.h"
#include "library/Currency/ICurrency.h"
#include "library/Currency/ICurrencyReceivable.h"
#include "library/Miscellaneous/Controller/IFeedbackController.h"
#include "library/Miscellaneous/Feedback/IFeedbackObject.h"

#include "engine/app/Runtime.h"
#include "engine/container/Container.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace CurrencyTest
{

struct HapticRequest
{
    Engine::EHapticKind kind;
    int id;
    // True when the caller also implements IFeedbackObject.
    bool marked;
};

class RecordingFeedback final : public Engine::Component,
                                public LibraryOrlix::Miscellaneous::Controller::IFeedbackController
{
    VL_COMPONENT(RecordingFeedback)
public:
    void Feedback(Engine::Object& invoker, Engine::EHapticKind kind, int id) override
    {
        // The cast goes from the invoker to an interface it may implement and gives null if it
        // does not. Storing the answer as a bool keeps no pointer to an object that may be
        // destroyed later.
        requests.push_back(
            {kind, id,
             dynamic_cast<LibraryOrlix::Miscellaneous::Feedback::IFeedbackObject*>(&invoker) != nullptr});
    }
    std::vector<HapticRequest> requests;
};

// A target that writes down every delivery: the value of each landing coin
// and the stamp it carried.
class RecordingTarget final : public Engine::Component,
                              public LibraryOrlix::Currency::ICoinTarget,
                              public LibraryOrlix::Currency::ICurrencyReceivable
{
    VL_COMPONENT(RecordingTarget)
public:
    Engine::Transform& TargetTransform() override { return GetTransform(); }
    LibraryOrlix::Currency::ICurrencyReceivable* CurrencyReceiver() override { return this; }
    int CurrencyCreationStamp() const override { return stamp; }
    // No stamp is compared here, unlike in the wallet, so each delivery counts. `total` and
    // `received` grow until a test clears them.
    void Receive(const LibraryOrlix::Currency::ICurrency& currency) override
    {
        received.push_back(currency.Value());
        total += currency.Value();
    }
    int stamp = 0;
    int total = 0;
    std::vector<int> received;
};

// A 1080x1920 overlay canvas (1:1 with the screen) holding the wallet at the
// top right (number, coin icon, default coin target on the icon) and the
// coin-fly view over the whole canvas; a coin image template in an inactive
// holder; 0.02 s frames with tweens in the frame. Everything is built
// inactive, injected, then woken, as a scene load does.
class CurrencyFixture : public testing::Test
{
protected:
    static constexpr float cFrame = 0.02f;

    CurrencyFixture()
    {
        // With a fixed delta each frame advances 0.02 s, whatever value Frames passes to RunFrame.
        runtime.GetTime().SetFixedFrameDelta(cFrame);
        runtime.SetTweens(tweens.get());
        // The manager bound here is the one the runtime was given, so tests see and kill the same
        // tweens that the frames advance.
        context.BindInstance(tweens);
        context.BindInstance(settings);
        context.BindInstance(currencySettings);

        Engine::GameObject& holder = world.CreateObject("Templates");
        holder.SetActive(false);
        Engine::GameObject& coin = world.CreateObject("Coin", &holder.GetTransform());
        auto* coinRect = coin.AddComponent<Engine::RectTransform>();
        coinRect->SetSizeDelta({64, 64});
        coin.AddComponent<Engine::UiImage>();
        // The settings were bound above as a shared pointer, so the prefab set now reaches whoever
        // holds them. It has to be in place before a coin is made.
        settings->currencyUiPrefab = coin.GetRef();

        Engine::GameObject& root = world.CreateObject("Canvas");
        root.SetActive(false);
        root.AddComponent<Engine::RectTransform>();
        canvas = root.AddComponent<Engine::Canvas>();
        canvas->SetScreenSize({1080, 1920});
        root.AddComponent<Engine::CanvasScaler>();

        Engine::GameObject& feedbackObject = world.CreateObject("Feedback");
        feedback = feedbackObject.AddComponent<RecordingFeedback>();
        context.Bind<LibraryOrlix::Miscellaneous::Controller::IFeedbackController>().FromInstance(*feedback);

        Engine::GameObject& walletObject = world.CreateObject("Wallet", &root.GetTransform());
        auto* walletRect = walletObject.AddComponent<Engine::RectTransform>();
        // Anchored to the top right corner, the wallet's pivot comes to (1080 - 200, 1920 - 100) =
        // (880, 1820) on the screen.
        walletRect->SetAnchors({1, 1}, {1, 1});
        walletRect->SetSizeDelta({300, 100});
        walletRect->SetAnchoredPosition({-200, -100});
        wallet = walletObject.AddComponent<DefaultNamespace::CurrencyView>();
        Engine::GameObject& number = world.CreateObject("Number", &walletObject.GetTransform());
        number.AddComponent<Engine::RectTransform>()->SetSizeDelta({200, 80});
        wallet->text = Engine::Ref<Engine::Text>(number.AddComponent<Engine::Text>());
        Engine::GameObject& icon = world.CreateObject("CoinIcon", &walletObject.GetTransform());
        auto* iconRect = icon.AddComponent<Engine::RectTransform>();
        iconRect->SetSizeDelta({80, 80});
        iconRect->SetAnchoredPosition({110, 0});
        wallet->coinImage = Engine::Ref<Engine::RectTransform>(iconRect);
        defaultTarget = icon.AddComponent<DefaultNamespace::DefaultCoinTarget>();
        context.BindComponent(*wallet);
        context.BindComponent(*defaultTarget);

        Engine::GameObject& earnObject = world.CreateObject("CurrencyEarnView", &root.GetTransform());
        auto* earnRect = earnObject.AddComponent<Engine::RectTransform>();
        earnRect->SetAnchors({0, 0}, {1, 1});
        earnRect->SetSizeDelta({0, 0});
        earnView = earnObject.AddComponent<DefaultNamespace::CurrencyEarnView>();

        Engine::GameObject& otherTarget = world.CreateObject("RecordingTarget", &root.GetTransform());
        otherTarget.AddComponent<Engine::RectTransform>()->SetAnchoredPosition({0, -700});
        recorder = otherTarget.AddComponent<RecordingTarget>();

        // The canvas is still inactive, so true is needed to find its components. Whatever they
        // ask for must be bound above this loop, and waking them before it would run them without
        // their dependencies.
        for (Engine::Component* component : root.GetComponentsInChildren<Engine::Component>(true))
            context.InjectComponent(*component);
        root.SetActive(true);
        canvas->Rebuild();
        Frames(1);
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            runtime.RunFrame(0.0f);
    }
    // Frames for `seconds` of the fixed frame delta.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / cFrame + 0.5f)); }

    // Where a scene object is on the screen, in pixels.
    static glm::vec2 ScreenPoint(Engine::Transform& transform)
    {
        // The null camera suits an overlay canvas, where world positions are screen pixels. Points
        // in the scene need the game camera instead.
        return Engine::RectTransformUtility::WorldToScreenPoint(nullptr, transform.Position());
    }

    // The coin images under the earn view that are flying now.
    std::vector<Engine::GameObject*> FlyingCoins() const
    {
        std::vector<Engine::GameObject*> coins;
        // Idle images are inactive and drop out here. The list is a snapshot: a coin in it may
        // land or be destroyed in a later frame.
        for (Engine::Transform* child : earnView->GetTransform().Children())
            if (child->Owner().IsActiveInHierarchy())
                coins.push_back(&child->Owner());
        return coins;
    }

    // Members are destroyed in reverse order, so the runtime, whose world the container refers to,
    // has to stay first.
    Engine::Runtime runtime;
    Engine::World& world = runtime.GetWorld();
    std::shared_ptr<Engine::TweenManager> tweens = std::make_shared<Engine::TweenManager>();
    std::shared_ptr<DefaultNamespace::Settings> settings = std::make_shared<DefaultNamespace::Settings>();
    std::shared_ptr<LibraryOrlix::Currency::CurrencySettings> currencySettings =
        std::make_shared<LibraryOrlix::Currency::CurrencySettings>();
    Engine::Container context{world, "Main"};
    // These pointers do not own anything. The world holds the objects, and a pointer dangles once
    // a test destroys its object.
    Engine::Canvas* canvas = nullptr;
    RecordingFeedback* feedback = nullptr;
    DefaultNamespace::CurrencyView* wallet = nullptr;
    DefaultNamespace::DefaultCoinTarget* defaultTarget = nullptr;
    DefaultNamespace::CurrencyEarnView* earnView = nullptr;
    RecordingTarget* recorder = nullptr;
};

} // namespace CurrencyTest
