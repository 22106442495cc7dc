#pragma once

#include "game/Currency/CurrencyController.h"
#include "game/Levels/GemController.h"
#include "game/Opponents/ComputerPlayerController.h"
#include "game/Opponents/ExtraAnnouncer.h"
#include "game/Persistence/DataModel.h"
#include "game/Session/Signals/ComputerDieSignal.h"
#include "game/Session/Signals/CurrencyAwardedSignal.h"
#include "game/Session/Signals/ReviveSignal.h"
#include "tests/engine/prefs/PrefsTestFolder.h"
#include "tests/game/Opponents/WeaponFixture.h"

#include "engine/container/SignalBus.h"
#include "engine/host/AppEvents.h"
#include "engine/math/Math.h"
#include "engine/prefs/Preferences.h"

#include <memory>
#include <string>
#include <vector>

namespace OpponentTests
{

namespace Gems = DefaultNamespace::Game::Scripts;

// The combat level (WeaponFixture) with what opponents need of a level: the
// player bound for them to look for, the level's gem factory (with the
// currency the gems are counted into), the level's signals, the
// preferences. The sight distance is shortened to fit the course: an
// opponent at the start of the platform sees the far end of it. Opponents
// face +z unless a case turns them.
class OpponentFixture : public WeaponTests::WeaponFixture
{
protected:
    using ComputerPlayerController = DefaultNamespace::ComputerPlayerController;
    using ExtraType = DefaultNamespace::ExtraType;

    static constexpr float cSightDistance = 8.0f;

    OpponentFixture()
    {
        settings->computerSightDistance = cSightDistance;
        context.InstallSignalBus();
        bus = context.Bus();
        bus->DeclareSignal<DefaultNamespace::ComputerDieSignal>().OptionalSubscriber();
        bus->DeclareSignal<DefaultNamespace::ReviveSignal>().OptionalSubscriber();
        deaths = bus->Subscribe<DefaultNamespace::ComputerDieSignal>(
            [this](const DefaultNamespace::ComputerDieSignal& signal)
            { died.push_back(signal.ComputerPlayerController().Get()); });
        // Each case a fresh level: no streak of announcements left over.
        DefaultNamespace::ExtraAnnouncer::Reset();
        extras = ComputerPlayerController::ComputerPlayerExtra.Subscribe([this](ExtraType type)
                                                                         { announced.push_back(type); });
        context.BindInstance(preferences);
        context.BindInstance(
            std::shared_ptr<Engine::AppEvents>(&runtime.Events(), [](Engine::AppEvents*) {}));
        context.Bind<DefaultNamespace::DataModel>().FromNewComponentOnNewObject().AsSingle();
        dataModel = context.Resolve<Engine::Ref<DefaultNamespace::DataModel>>();
        bus->DeclareSignal<DefaultNamespace::CurrencyAwardedSignal>().OptionalSubscriber();
        context.Bind<Gems::CurrencyController>().FromNew<Gems::CurrencyController>().AsSingle();
        context.Bind<Gems::GemController::Factory>().FromNew<Gems::GemController::Factory>().AsSingle();
        startCurrency = dataModel->Currency();
    }

    // The player, bound in the level for the opponents made after it.
    DefaultNamespace::HumanPlayerController& Player(glm::vec3 at = {0, 0, 3})
    {
        Spawn(at);
        context.Bind<DefaultNamespace::HumanPlayerController>().FromInstance(*player);
        return *player;
    }

    // Puts the player (its feet) at `at`, at rest, and lets physics see it.
    void MovePlayer(const glm::vec3& at)
    {
        player->GetTransform().SetPosition(at);
        player->Body()->SetPosition(at);
        player->Body()->SetVelocity({0, 0, 0});
        Frames(2);
    }

    ComputerPlayerController& Opponent(glm::vec3 at = {0, 0, -4}, float yawDegrees = 0.0f,
                                       const std::string& kind = "Guard")
    {
        Engine::LoadErrors errors;
        Engine::Ref<Engine::GameObject> original = resources->Template("Templates/Opponents/" + kind, errors);
        EXPECT_TRUE(errors.empty()) << errors.front().Text();
        // Under the level's root, as a level scene places them.
        Engine::GameObject* copy = context.Instantiate(*original, &level->GetTransform());
        copy->GetTransform().SetPositionAndRotation(at,
                                                    Engine::Math::AngleAxis(yawDegrees, Engine::Math::cUp));
        Frames(2);
        auto* opponent = copy->GetComponentInChildren<ComputerPlayerController>(true);
        EXPECT_NE(opponent, nullptr);
        return *opponent;
    }

    glm::vec3 Eye(const ComputerPlayerController& opponent) const
    {
        return opponent.EyePosition()->GetTransform().Position();
    }

    int Layer(const char* name) const { return Engine::LayerTable::Project().FindLayer(name); }

    // Gems in the level now, and gems collected so far.
    std::vector<Gems::GemController*> LiveGems()
    {
        std::vector<Gems::GemController*> live;
        for (Gems::GemController* gem :
             level->RuntimeGeneratedRootTransform().Owner().GetComponentsInChildren<Gems::GemController>(
                 true))
            if (!gem->IsDestroyPending())
                live.push_back(gem);
        return live;
    }
    int Earned() const { return dataModel->Currency() - startCurrency; }
    // Every gem made, once the spaced drops are out and have landed or been
    // picked up.
    int GemsMade()
    {
        Frames(150);
        return Earned() + static_cast<int>(LiveGems().size());
    }

    PrefsTest::Folder folder;
    std::shared_ptr<Engine::Preferences> preferences = std::make_shared<Engine::Preferences>(folder.File());
    Engine::Ref<DefaultNamespace::DataModel> dataModel;
    int startCurrency = 0;
    Engine::SignalBus* bus = nullptr;
    std::vector<ComputerPlayerController*> died;
    std::vector<ExtraType> announced;
    Engine::ScopedConnection deaths;
    Engine::ScopedConnection extras;
};

} // namespace OpponentTests
