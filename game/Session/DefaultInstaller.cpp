/*
 * Puts together the main context: setting assets first, then application switches, the signal bus,
 * controllers, signals and screens. InstallAsset loads each setting installer and falls back to
 * its registered defaults, so an unreadable asset does not stop the start. Many bindings are
 * getters that look up another object when resolved, which lets this code name levels, cameras and
 * screens that do not exist yet. Order matters in places: the bus must be installed before signals
 * are declared, and the move screen template must be read before the bindings that depend on it.
 */
#include "game/Session/DefaultInstaller.h"

#include "engine/app/ApplicationSwitches.h"
#include "engine/container/Container.h"
#include "engine/container/SignalBus.h"
#include "engine/content/InstallerRegistry.h"
#include "engine/content/Resources.h"
#include "engine/host/Platform.h"
#include "engine/log/Log.h"
#include "game/Camera/CameraController.h"
#include "game/Currency/CurrencyController.h"
#include "game/Levels/LevelController.h"
#include "game/Levels/UpgradeController.h"
#include "game/Persistence/DataModel.h"
#include "game/Player/HumanPlayerController.h"
#include "game/Player/IPlayerCheer.h"
#include "game/Presentation/AndroidFeedbackFilter.h"
#include "game/Screens/MainSceneScreens.h"
#include "game/Screens/MoveScreenController.h"
#include "game/Screens/UIQuitGame.h"
#include "game/Services/IQuitDialog.h"
#include "game/Session/GameController.h"
#include "game/Session/GameControllerInstaller.h"
#include "game/Session/Signals/ContinueSignal.h"
#include "game/Session/Signals/CurrencyAwardedSignal.h"
#include "game/Session/Signals/PlaySignal.h"
#include "game/Session/Signals/RetrySignal.h"
#include "game/Session/Signals/ReviveSignal.h"
#include "game/Session/UnhandledRejectionLog.h"
#include "game/World/WorldController.h"
#include "library/Camera/AbstractCameraController.h"
#include "library/FloatingJoystick/IJoystickController.h"
#include "library/LevelManagement/Controller/DefaultLevelManagementController.h"
#include "library/LevelManagement/Signals/LevelFinishedSignal.h"
#include "library/Miscellaneous/Controller/FeedbackController.h"
#include "library/Miscellaneous/Controller/IFeedbackController.h"
#include "library/Miscellaneous/Controller/IFeedbackFilter.h"
#include "library/Miscellaneous/Controller/InputController.h"
#include "library/Miscellaneous/Controller/InputFilterController.h"
#include "library/Miscellaneous/Controller/Timer.h"

namespace DefaultNamespace
{

using LibraryOrlix::LevelManagement::Controller::AbstractLevelManagementController;
using LibraryOrlix::LevelManagement::Controller::DefaultLevelManagementController;
using LibraryOrlix::Miscellaneous::Controller::FeedbackController;

// Runs the installer stored in an asset, or a default-made one of the registered type when the
// asset cannot be read. If neither is found, nothing is bound and only the error tells of it. The
// type name must therefore be one the registry knows.
void DefaultInstaller::InstallAsset(Engine::Container& container, Engine::Resources* resources,
                                    const char* asset, const char* type)
{
    Engine::LoadErrors errors;
    std::unique_ptr<Engine::Installer> installer =
        resources ? resources->InstallerAsset(asset, errors) : nullptr;
    if (!installer)
    {
        // Only the first load error is quoted. Without resources nothing was tried and the list is
        // empty, hence the fixed text.
        std::string why =
            errors.empty() ? std::string("no resources to read it from") : errors.front().Text();
        // Forced, so the failure is written even where the ordinary log is switched off.
        Engine::Log::Forced(Engine::Log::ELevel::Error, std::string("[DefaultInstaller] The setting asset ") +
                                                            asset + " could not be read (" + why +
                                                            "); the game starts with its defaults");
        if (const Engine::InstallerRegistry::Entry* entry = Engine::InstallerRegistry::Global().Find(type))
            installer = entry->create();
    }
    if (installer)
        installer->InstallBindings(container);
}

void DefaultInstaller::InstallBindings(Engine::Container& container)
{
    container.BindInstance(std::make_shared<UnhandledRejectionLog>());

    // A borrowed pointer, null when no resources are bound. It is used only during this call; none
    // of the bindings below captures it.
    Engine::Resources* resources = container.CanResolve<std::shared_ptr<Engine::Resources>>()
                                       ? container.Resolve<std::shared_ptr<Engine::Resources>>().get()
                                       : nullptr;
    InstallAsset(container, resources, "Settings/Settings", "SettingsInstaller");
    InstallAsset(container, resources, "Settings/LevelManagementInstaller", "LevelManagementInstaller");
    InstallAsset(container, resources, "Settings/CurrencyInstaller", "CurrencyInstaller");
    // This installer adds a TimeScaleController only when none can be resolved yet, so one bound
    // earlier is kept.
    InstallAsset(container, resources, "Settings/ServicesInstaller", "ServicesInstaller");
    InstallAsset(container, resources, "Settings/LevelPlayStatisticsInstaller", "LevelPlayStatisticsInstaller");

    if (container.CanResolve<std::shared_ptr<Engine::ApplicationSwitches>>())
    {
        auto switches = container.Resolve<std::shared_ptr<Engine::ApplicationSwitches>>();
        // With vertical sync off, the target of 60 sets the pace, about 16.7 milliseconds a frame.
        switches->SetVSyncCount(0);
        switches->SetTargetFrameRate(60);
        // Development hosts keep their log; a shipped game writes nothing
        // but the engine's forced failures.
        if (!Engine::Platform::IsDevelopmentHost())
            switches->SetLoggerEnabled(false);
    }

    // Has to come before the signal declarations below, which dereference the container's bus.
    container.InstallSignalBus();

    container.Bind<LibraryOrlix::Miscellaneous::Controller::IFeedbackFilter>()
        .FromNew<Game::Scripts::AndroidFeedbackFilter>()
        .AsSingle();
    // Transient because the current level changes: each resolve asks GameController again, where a
    // cached answer would go on pointing at a level already left. Whoever keeps the result has the
    // same concern and should resolve again for a new level.
    container.Bind<LevelController>()
        .FromResolveGetter<GameController>([](GameController& game)
                                           { return Engine::Ref<LevelController>(game.CurrentLevel()); })
        .AsTransient();
    // What the upgrade button cheers: the current level's player, read at
    // every resolve, since levels come and go under one main context (the
    // player's own context binds it only for the player's objects).
    container.Bind<IPlayerCheer>()
        .FromResolveGetter<GameController>(
            [](GameController& game)
            {
                LevelController* level = game.CurrentLevel();
                // Between levels, or before the player exists, the result is an empty reference,
                // so users have to test it before cheering.
                HumanPlayerController* player = level ? level->GetHumanPlayerController() : nullptr;
                return Engine::Ref<IPlayerCheer>(player);
            })
        .AsTransient();
    container.Bind<Game::Scripts::UpgradeController>()
        .FromNewComponentOnNewObject(DefaultControllersGroup)
        .AsSingle();
    // The move screen carries its own context (the stick, its view, the
    // touch filter); the rest of the game reaches the stick through it.
    Engine::LoadErrors moveScreenErrors;
    // Stays empty both without resources and when the template cannot be read; the two tests of
    // moveScreen below cover both cases.
    Engine::Ref<Engine::GameObject> moveScreen =
        resources ? resources->Template(cMoveScreenTemplate, moveScreenErrors)
                  : Engine::Ref<Engine::GameObject>();
    // A missing move screen is reported but does not stop the start. The InputFilterController
    // binding further down is skipped with it, since its getter goes through the screen.
    if (moveScreen)
        MoveScreenController::BindFromTemplate(container, moveScreen);
    else
        Engine::Log::Forced(
            Engine::Log::ELevel::Error,
            std::string("[DefaultInstaller] The move screen ") + cMoveScreenTemplate +
                " could not be read (" +
                (moveScreenErrors.empty() ? std::string("no resources") : moveScreenErrors.front().Text()) +
                "); the player cannot be steered");
    // Each request gets a timer of its own on a new object, so two users never share a countdown.
    // The binding is repeated in the sub-containers, so objects living there can ask for timers
    // too.
    container.Bind<LibraryOrlix::Miscellaneous::Controller::Timer>()
        .FromNewComponentOnNewObject()
        .AsTransient()
        .CopyIntoAllSubContainers();
    container.Bind<Game::Scripts::CurrencyController>()
        .FromNew<Game::Scripts::CurrencyController>()
        .AsSingle();
    container.Bind<Game::Scripts::World::WorldController>()
        .FromNewComponentOnNewObject(DefaultControllersGroup)
        .AsSingle();
    // GameController is built in a container of its own, filled by GameControllerInstaller, and
    // only GameController itself is offered to the main context from there. The getters for
    // LevelController and IPlayerCheer reach the running level through this single instance.
    container.Bind<GameController>()
        .FromSubContainerResolve(
            [](Engine::Container& sub) { GameControllerInstaller().InstallBindings(sub); }, "Game Controller")
        .AsSingle()
        .NonLazy();
    container.Bind<LibraryOrlix::Miscellaneous::Controller::InputController>()
        .FromNewComponentOnNewObject(DefaultControllersGroup)
        .AsSingle()
        .NonLazy();
    // Both types lead to the same component, so code asking for the abstract controller and code
    // asking for the default one share its state.
    container.Bind<AbstractLevelManagementController, DefaultLevelManagementController>()
        .FromNewComponentOnNewObject<DefaultLevelManagementController>(DefaultControllersGroup)
        .AsSingle()
        .NonLazy();
    // Also one component under two types: the concrete class and the interface the rest of the
    // code can depend on.
    container.Bind<FeedbackController, LibraryOrlix::Miscellaneous::Controller::IFeedbackController>()
        .FromNewComponentOnNewObject<FeedbackController>(DefaultControllersGroup)
        .AsSingle()
        .NonLazy();
    if (moveScreen)
        container.Bind<LibraryOrlix::Miscellaneous::Controller::InputFilterController>()
            .FromResolveGetter<MoveScreenController>(
                [](MoveScreenController& screen)
                {
                    // The filter is bound in the move screen's own container, out of reach of a
                    // plain resolve here, so the getter goes through that container. AsCached
                    // keeps the first answer for later requests.
                    return screen.Container()
                        ->Resolve<
                            Engine::Ref<LibraryOrlix::Miscellaneous::Controller::InputFilterController>>();
                })
            .AsCached();
    // Gives library code the game's camera under its base type; it is the same object, not a
    // second camera. The getter runs at the first resolve, so CameraController need only be
    // resolvable by then.
    container.Bind<LibraryOrlix::Camera::AbstractCameraController>()
        .FromResolveGetter<CameraController>(
            [](CameraController& camera)
            { return Engine::Ref<LibraryOrlix::Camera::AbstractCameraController>(&camera); })
        .AsSingle();

    // Each signal is declared here before anything can fire it. OptionalSubscriber marks the two
    // that may be fired with nobody listening, a finished level and awarded currency; a new signal
    // without a certain listener needs the same mark.
    Engine::SignalBus& bus = *container.Bus();
    bus.DeclareSignal<RetrySignal>();
    bus.DeclareSignal<LibraryOrlix::LevelManagement::Signals::LevelFinishedSignal>().OptionalSubscriber();
    bus.DeclareSignal<ContinueSignal>();
    bus.DeclareSignal<PlaySignal>();
    bus.DeclareSignal<ReviveSignal>();
    bus.DeclareSignal<CurrencyAwardedSignal>().OptionalSubscriber();

    // Created without waiting for a request, on an object of its own.
    container.Bind<DataModel>().FromNewComponentOnNewObject().AsSingle().NonLazy();
    using Screen = LibraryOrlix::Screens::Controller::ScreenController;
    // This and the next binding share one type and differ only by their identifier, so a request
    // has to give the exact string to get the right screen. The references come from
    // MainSceneScreens when first resolved.
    container.Bind<Screen>("FadeScreen")
        .FromResolveGetter<MainSceneScreens>([](MainSceneScreens& screens) { return screens.fadeScreen; })
        .AsSingle();
    container.Bind<Screen>("CurrencyScreen")
        .FromResolveGetter<MainSceneScreens>([](MainSceneScreens& screens) { return screens.currencyScreen; })
        .AsSingle();
    // The back key's dialog, placed in the scene.
    container.Bind<IQuitDialog>()
        .FromResolveGetter<UIQuitGame>([](UIQuitGame& dialog) { return Engine::Ref<IQuitDialog>(&dialog); })
        .AsSingle();
}

} // namespace DefaultNamespace

VL_REGISTER_INSTALLER(DefaultNamespace::DefaultInstaller);
