/*
 * Wires a gem factory, the currency service and a signal listener into the player fixture's
 * container, so that a test can drop gems, step frames and read what was earned. A credit shows up
 * both in the currency record and in the signal counters, which lets tests compare the two. The
 * constructor goes in order of need: preferences before the record, the signal's declaration
 * before the subscription. The player is bound later, by PlacePlayer.
 */
#pragma once

#include "game/Currency/CurrencyController.h"
#include "game/Levels/GemController.h"
#include "game/Persistence/DataModel.h"
#include "game/Session/Signals/CurrencyAwardedSignal.h"
#include "tests/game/Player/HumanPlayerFixture.h"

#include "engine/host/AppEvents.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/PrefsTestFolder.h"
#include "engine/scene/World.h"

#include <memory>

namespace GemTests
{

using DefaultNamespace::Game::Scripts::CurrencyController;
using DefaultNamespace::Game::Scripts::GemController;

// The player's level of HumanPlayerFixture with what gems need around it:
// the progress record on fresh preferences, the currency service, the
// shipped gem template through the level's gem factory, and a count of the
// CurrencyAwardedSignals fired.
class GemFixture : public PlayerTests::HumanPlayerFixture
{
protected:
    GemFixture()
    {
        prefs = std::make_shared<Engine::Preferences>(folder.File());
        context.BindInstance(prefs);
        // The runtime owns its events and the container only borrows them. The empty deleter keeps
        // the shared pointer from destroying an object it does not own.
        context.BindInstance(
            std::shared_ptr<Engine::AppEvents>(&runtime.Events(), [](Engine::AppEvents*) {}));
        context.Bind<DefaultNamespace::DataModel>().FromNewComponentOnNewObject().AsSingle();
        dataModel = context.Resolve<Engine::Ref<DefaultNamespace::DataModel>>();
        context.InstallSignalBus();
        context.Bus()->DeclareSignal<DefaultNamespace::CurrencyAwardedSignal>().OptionalSubscriber();
        awarded = context.Bus()->Subscribe<DefaultNamespace::CurrencyAwardedSignal>(
            [this](const DefaultNamespace::CurrencyAwardedSignal& signal)
            {
                awardedUnits += signal.Amount();
                ++awardedSignals;
            });
        context.Bind<CurrencyController>().FromNew<CurrencyController>().AsSingle();
        context.Bind<GemController::Factory>().FromNew<GemController::Factory>().AsSingle();
        factory = context.Resolve<std::shared_ptr<GemController::Factory>>();
        // The baseline for Earned, which reports the difference, so the opening balance need not
        // be zero.
        startCurrency = dataModel->Currency();
    }

    // Puts the player in the level (so gems can find it) at `at`.
    void PlacePlayer(glm::vec3 at)
    {
        // Spawn has to come first: it provides the player that the binding dereferences.
        Spawn(at);
        context.Bind<DefaultNamespace::HumanPlayerController>().FromInstance(*player);
    }

    // Rounds to the nearest whole frame: at 60 frames a second 0.07 s is 4.2 frames and runs 4.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / cFrame + 0.5f)); }

    int Earned() const { return dataModel->Currency() - startCurrency; }

    // A gem whose destruction is pending can still be found under the root, so it is filtered out.
    // The pointers are plain ones: fetch the list anew after stepping frames.
    std::vector<GemController*> LiveGems()
    {
        std::vector<GemController*> gems;
        for (GemController* gem :
             level->RuntimeGeneratedRootTransform().Owner().GetComponentsInChildren<GemController>(true))
            if (!gem->IsDestroyPending())
                gems.push_back(gem);
        return gems;
    }

    PrefsTest::Folder folder;
    std::shared_ptr<Engine::Preferences> prefs;
    Engine::Ref<DefaultNamespace::DataModel> dataModel;
    std::shared_ptr<GemController::Factory> factory;
    Engine::ScopedConnection awarded;
    int awardedUnits = 0;
    int awardedSignals = 0;
    int startCurrency = 0;
};

} // namespace GemTests
