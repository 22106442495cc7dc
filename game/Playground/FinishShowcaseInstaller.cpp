/*
 * Binds what a finish and its gems resolve in the showcase scene: preferences, the data model, the
 * currency controller, the gem factory, the level under its abstract type, and the award signal.
 * The level comes from an existing binding, while the other objects are made for this container.
 */
#include "game/Playground/FinishShowcaseInstaller.h"

#include "game/Currency/CurrencyController.h"
#include "game/Levels/GemController.h"
#include "game/Levels/PlaceholderLevel.h"
#include "game/Persistence/DataModel.h"
#include "game/Session/Signals/CurrencyAwardedSignal.h"

#include "engine/container/Container.h"
#include "engine/content/InstallerRegistry.h"
#include "engine/prefs/Preferences.h"

#include <filesystem>
#include <memory>

namespace Playground
{

void FinishShowcaseInstaller::InstallBindings(Engine::Container& container)
{
    std::error_code error;
    // On failure `error` is set, nothing is thrown, and the working directory is used instead.
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    // Bound without checking for an earlier binding, so this container has the showcase's own
    // file.
    container.BindInstance(std::make_shared<Engine::Preferences>(
        (error ? std::filesystem::path(".") : folder) / "vaultline-chest-showcase-prefs.json"));
    container.Bind<DefaultNamespace::DataModel>().FromNewComponentOnNewObject().AsSingle();
    // FromNew makes a plain object, unlike the data model above, a component that needs a game
    // object to live on.
    container.Bind<DefaultNamespace::Game::Scripts::CurrencyController>()
        .FromNew<DefaultNamespace::Game::Scripts::CurrencyController>()
        .AsSingle();
    container.Bind<DefaultNamespace::Game::Scripts::GemController::Factory>()
        .FromNew<DefaultNamespace::Game::Scripts::GemController::Factory>()
        .AsSingle();
    // The scene's level root is bound under its own type; the finish and the
    // factory ask for any level.
    container.Bind<LibraryOrlix::LevelManagement::Model::AbstractLevel>()
        .FromResolveGetter<DefaultNamespace::PlaceholderLevel>(
            [](DefaultNamespace::PlaceholderLevel& level)
            { return static_cast<LibraryOrlix::LevelManagement::Model::AbstractLevel*>(&level); })
        .AsTransient();
    container.InstallSignalBus();
    // An award may be signalled here with no wallet display listening.
    container.Bus()->DeclareSignal<DefaultNamespace::CurrencyAwardedSignal>().OptionalSubscriber();
}

} // namespace Playground

VL_REGISTER_INSTALLER(Playground::FinishShowcaseInstaller);
