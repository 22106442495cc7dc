#include "game/Levels/LevelInstaller.h"

#include "engine/container/Container.h"
#include "engine/container/SignalBus.h"
#include "engine/content/InstallerRegistry.h"
#include "game/Bonus/BonusController.h"
#include "game/Bonus/BonusSequenceView.h"
#include "game/Levels/FinishController.h"
#include "game/Levels/GemController.h"
#include "game/Levels/LevelController.h"
#include "game/Opponents/Weapons/BulletControllerFactory.h"
#include "game/Player/PlayerTrack.h"
#include "game/Session/Signals/ApplyWorldSignal.h"
#include "game/Session/Signals/ComputerDieSignal.h"
#include "game/World/WorldStylingController.h"
#include "library/LevelManagement/Signals/LevelResetSignal.h"
#include "library/LevelManagement/Signals/LevelStartSignal.h"

namespace DefaultNamespace
{

void LevelInstaller::InstallBindings(Engine::Container& container)
{
    // A bus of its own, so the level's signals leave with the level and
    // main-context subscriptions made through it end when it goes.
    container.InstallSignalBus();
    Engine::SignalBus& bus = *container.Bus();
    bus.DeclareSignal<ApplyWorldSignal>().OptionalSubscriber();
    // The chest is a template instance in the level, which a scene cannot
    // mark for binding: the end sequences find it under the level's root.
    container.Bind<FinishController>()
        .FromResolveGetter<LevelController>(
            [](LevelController& level) {
                return Engine::Ref<FinishController>(
                    level.Owner().GetComponentInChildren<FinishController>(true));
            })
        .AsSingle();
    // Each level keeps its own fever and plays its own bonus at its end.
    container.Bind<Assets::Game::Scripts::Player::BonusSequenceView>()
        .FromNewComponentOnNewObject()
        .AsSingle();
    container.Bind<Game::Scripts::Level::BonusController>().FromNewComponentOnNewObject().AsSingle();
    // The places the level's player stood, for a revive in this level.
    container.BindInstance(std::make_shared<PlayerTrack>());
    container.Bind<Game::Scripts::GemController::Factory>()
        .FromNew<Game::Scripts::GemController::Factory>()
        .AsSingle();
    // Each level styles its own copies of the world materials, so the old
    // and the next level of a continue keep their colours.
    container.Bind<Game::Scripts::World::WorldStylingController>()
        .FromNewComponentOnNewObject()
        .AsSingle()
        .NonLazy();
    container.Bind<BulletController::Factory>().FromNew<BulletController::Factory>().AsSingle();
    bus.DeclareSignal<LibraryOrlix::LevelManagement::Signals::LevelStartSignal>().OptionalSubscriber();
    bus.DeclareSignal<LibraryOrlix::LevelManagement::Signals::LevelResetSignal>().OptionalSubscriber();
    bus.DeclareSignal<ComputerDieSignal>();

    // The level's objects (its player, its death state) ask for their own
    // level: the root this scene binds, never the main context's current one.
    container.Bind<LibraryOrlix::LevelManagement::Model::AbstractLevel>()
        .FromResolveGetter<LevelController>(
            [](LevelController& level)
            { return Engine::Ref<LibraryOrlix::LevelManagement::Model::AbstractLevel>(&level); })
        .AsSingle();
}

} // namespace DefaultNamespace

VL_REGISTER_INSTALLER(DefaultNamespace::LevelInstaller);
