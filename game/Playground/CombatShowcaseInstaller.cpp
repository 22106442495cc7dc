/*
 * Fills the scene's container with what its player and guards resolve: preferences, touch input, a
 * joystick, the time scale's owner, the level and two signals. Preferences and the time scale
 * controller are bound only when the container cannot resolve them yet, so an existing binding
 * wins. The controller also needs a resolvable Time and is left out without one.
 */
#include "game/Playground/CombatShowcaseInstaller.h"

#include "game/Levels/PlaceholderLevel.h"
#include "game/Session/Signals/ComputerDieSignal.h"
#include "game/Session/Signals/ReviveSignal.h"
#include "game/Session/TimeScaleController.h"
#include "library/FloatingJoystick/Controller/FloatingJoystickController.h"
#include "library/FloatingJoystick/Controller/FloatingJoystickSettings.h"
#include "library/Miscellaneous/Controller/InputController.h"

#include "engine/container/Container.h"
#include "engine/content/InstallerRegistry.h"
#include "engine/prefs/Preferences.h"
#include "engine/time/Time.h"

#include <filesystem>
#include <memory>

namespace Playground
{

void CombatShowcaseInstaller::InstallBindings(Engine::Container& container)
{
    using LibraryOrlix::FloatingJoystick::Controller::FloatingJoystickController;
    using LibraryOrlix::FloatingJoystick::Controller::FloatingJoystickSettings;
    using LibraryOrlix::Miscellaneous::Controller::InputController;

    std::error_code error;
    // This overload reports failure through `error` instead of throwing; the file then goes to the
    // working directory.
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (!container.CanResolve<std::shared_ptr<Engine::Preferences>>())
        container.BindInstance(std::make_shared<Engine::Preferences>(
            (error ? std::filesystem::path(".") : folder) / "vaultline-combat-showcase-prefs.json"));
    container.BindInstance(std::make_shared<FloatingJoystickSettings>());
    container.Bind<InputController>().FromNewComponentOnNewObject().AsSingle();
    // One binding under two types, so asking for the class or the interface gives the same
    // component.
    container.Bind<FloatingJoystickController, LibraryOrlix::FloatingJoystick::IJoystickController>()
        .FromNewComponentOnNewObject()
        .AsSingle();
    // The hit-stop slows the game through the time scale's one owner.
    if (!container.CanResolve<std::shared_ptr<DefaultNamespace::TimeScaleController>>() &&
        container.CanResolve<std::shared_ptr<Engine::Time>>())
        container.BindInstance(std::make_shared<DefaultNamespace::TimeScaleController>(
            container.Resolve<std::shared_ptr<Engine::Time>>()));
    // Resolves the scene's PlaceholderLevel and upcasts it, so no second level is created and its
    // lifetime stays with its own binding.
    container.Bind<LibraryOrlix::LevelManagement::Model::AbstractLevel>()
        .FromResolveGetter<DefaultNamespace::PlaceholderLevel>(
            [](DefaultNamespace::PlaceholderLevel& level)
            { return static_cast<LibraryOrlix::LevelManagement::Model::AbstractLevel*>(&level); })
        .AsTransient();
    // Has to come before the declarations, which go through the bus installed here.
    container.InstallSignalBus();
    // Optional subscribers let both signals fire with nobody listening.
    container.Bus()->DeclareSignal<DefaultNamespace::ComputerDieSignal>().OptionalSubscriber();
    container.Bus()->DeclareSignal<DefaultNamespace::ReviveSignal>().OptionalSubscriber();
}

} // namespace Playground

VL_REGISTER_INSTALLER(Playground::CombatShowcaseInstaller);
