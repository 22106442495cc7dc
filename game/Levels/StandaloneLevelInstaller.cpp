/*
 * Gives a level scene opened by itself the services a running session would otherwise supply. It
 * first asks whether a camera can already be resolved and, if so, binds nothing. Otherwise it
 * works in order: tuning, the world index derived from that tuning and the level catalogue, the
 * signal bus with its signals, then the camera, input, feedback, move screen and level bindings,
 * and last the player and currency. Much of it is bound only where the container has nothing yet,
 * so bindings made earlier win.
 */
#include "game/Levels/StandaloneLevelInstaller.h"

#include "game/Camera/CameraController.h"
#include "game/Currency/CurrencyController.h"
#include "game/Levels/LevelController.h"
#include "game/Levels/StandaloneLevelController.h"
#include "game/Persistence/DataModel.h"
#include "game/Player/HumanPlayerController.h"
#include "game/Player/PlayerTrack.h"
#include "game/Screens/MoveScreenController.h"
#include "game/Session/Settings.h"
#include "game/Session/Signals/CurrencyAwardedSignal.h"
#include "game/Session/Signals/PlaySignal.h"
#include "game/Session/Signals/ReviveSignal.h"
#include "game/World/WorldController.h"
#include "library/Camera/AbstractCameraController.h"
#include "library/Camera/CameraSettings.h"
#include "library/FloatingJoystick/IJoystickController.h"
#include "library/LevelManagement/Context/LevelManagementInstaller.h"
#include "library/LevelManagement/Model/AbstractLevel.h"
#include "library/LevelManagement/Model/LevelManagementSettings.h"
#include "library/LevelManagement/Signals/LevelFinishedSignal.h"
#include "library/LevelManagement/Signals/LevelResetSignal.h"
#include "library/LevelManagement/Signals/LevelStartSignal.h"
#include "library/Miscellaneous/Controller/FeedbackController.h"
#include "library/Miscellaneous/Controller/IFeedbackController.h"
#include "library/Miscellaneous/Controller/InputController.h"
#include "library/Miscellaneous/Controller/InputFilterController.h"

#include "engine/container/Container.h"
#include "engine/content/InstallerRegistry.h"
#include "engine/content/LoadError.h"
#include "engine/content/Resources.h"
#include "engine/log/Log.h"

#include <memory>

namespace DefaultNamespace
{

namespace
{
// Leaves a signal alone when the bus already has it, since other installers declare some of the
// same ones; LevelInstaller, for example, declares LevelStartSignal too. The optional subscriber
// lets a signal be fired while nobody listens.
template <class TSignal>
void Declare(Engine::SignalBus& bus)
{
    if (!bus.IsDeclared<TSignal>())
        bus.DeclareSignal<TSignal>().OptionalSubscriber();
}
} // namespace

// Zero-based position of the scene in the ordered level list, or -1 when there is no catalogue or
// the name is not in it. With levels A, B and C, the name C gives 2 and D gives -1; a name listed
// twice gives its first place. Catalogue settings already bound are preferred, and the installer
// asset is loaded only without them.
int StandaloneLevelInstaller::CatalogueIndex(Engine::Container& container, const std::string& sceneName)
{
    using LibraryOrlix::LevelManagement::Model::LevelManagementSettings;
    std::shared_ptr<LevelManagementSettings> catalogue;
    // Held outside the branch so the loaded installer lives until the function returns, while the
    // list obtained from it is being searched.
    std::unique_ptr<Engine::Installer> asset;
    if (container.CanResolve<std::shared_ptr<LevelManagementSettings>>())
        catalogue = container.Resolve<std::shared_ptr<LevelManagementSettings>>();
    else if (container.CanResolve<std::shared_ptr<Engine::Resources>>())
    {
        // Only the list is read: the catalogue's progression handler is the
        // session's business, not a lone level's.
        Engine::LoadErrors errors;
        asset = container.Resolve<std::shared_ptr<Engine::Resources>>()->InstallerAsset(
            "Settings/LevelManagementInstaller", errors);
        // The cast is null for an asset that failed to load and for one of another type. The
        // second case may leave no error behind, hence the check for an empty list in the warning.
        if (const auto* installer =
                dynamic_cast<const LibraryOrlix::LevelManagement::Context::LevelManagementInstaller*>(
                    asset.get()))
            catalogue = installer->LevelManagementSettings();
        else
            Engine::Log::Warning("[StandaloneLevelInstaller] the level catalogue cannot be read ({}): "
                                 "\"{}\" takes the first world's style",
                                 errors.empty() ? std::string("no reason given") : errors.front().Text(),
                                 sceneName);
    }
    if (!catalogue)
        return -1;
    const auto& levels = catalogue->OrderedLevels();
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (levels[i].sceneName == sceneName)
            return static_cast<int>(i);
    return -1;
}

void StandaloneLevelInstaller::Reflect(Engine::FieldVisitor& visitor)
{
    // Both are templates that InstallBindings instantiates: stage carries the camera rig,
    // moveScreen the screen with the stick.
    Engine::Field(visitor, "stage", stage);
    Engine::Field(visitor, "moveScreen", moveScreen);
}

bool StandaloneLevelInstaller::InsideSession(Engine::Container& container)
{
    // The camera stands for the whole session. This has to be asked before InstallBindings binds
    // its own camera, because from then on the answer would be yes for a lone level as well.
    return container.CanResolve<Engine::Ref<CameraController>>();
}

void StandaloneLevelInstaller::InstallBindings(Engine::Container& container)
{
    if (InsideSession(container))
        return;

    if (!container.CanResolve<std::shared_ptr<Settings>>())
    {
        Engine::LoadErrors errors;
        auto resources = container.Resolve<std::shared_ptr<Engine::Resources>>();
        std::unique_ptr<Engine::Installer> tuning = resources->InstallerAsset("Settings/Settings", errors);
        // Missing tuning stops the install, unlike a missing catalogue, which only logs a warning:
        // the world lookup below dereferences the settings.
        if (!tuning)
            throw Engine::ContainerError(
                "the level's tuning \"Settings/Settings\" cannot be loaded: " +
                (errors.empty() ? std::string("no reason given") : errors.front().Text()));
        tuning->InstallBindings(container);
    }
    // Styled as the world it is played in; a scene outside the catalogue (a
    // test stretch, a preview) keeps the first world's.
    if (const int index = CatalogueIndex(container, container.Name()); index >= 0)
        container.BindValue(Game::Scripts::World::WorldController::WorldOfLevel(
                                *container.Resolve<std::shared_ptr<Settings>>(), index),
                            "WorldIndex");
    // Default camera settings fill in only where none are bound, so a tuned set is kept.
    if (!container.CanResolve<std::shared_ptr<LibraryOrlix::Camera::CameraSettings>>())
        container.BindInstance(std::make_shared<LibraryOrlix::Camera::CameraSettings>());
    if (!container.CanResolve<std::shared_ptr<PlayerTrack>>())
        container.BindInstance(std::make_shared<PlayerTrack>());

    // The bus has to exist before the declarations below, which dereference it.
    if (container.Bus() == nullptr)
        container.InstallSignalBus();
    Engine::SignalBus& bus = *container.Bus();
    Declare<PlaySignal>(bus);
    Declare<ReviveSignal>(bus);
    Declare<LibraryOrlix::LevelManagement::Signals::LevelStartSignal>(bus);
    Declare<LibraryOrlix::LevelManagement::Signals::LevelFinishedSignal>(bus);
    Declare<LibraryOrlix::LevelManagement::Signals::LevelResetSignal>(bus);

    using LibraryOrlix::Miscellaneous::Controller::FeedbackController;
    using LibraryOrlix::Miscellaneous::Controller::IFeedbackController;
    using LibraryOrlix::Miscellaneous::Controller::InputController;
    using LibraryOrlix::Miscellaneous::Controller::InputFilterController;
    // One camera instance answers to both its concrete and its abstract type. NonLazy creates it
    // even if nobody asks for it.
    container.Bind<CameraController, LibraryOrlix::Camera::AbstractCameraController>()
        .FromComponentInNewTemplate<CameraController>(stage)
        .AsSingle()
        .NonLazy();
    container.Bind<InputController>()
        .FromNewComponentOnNewObject<InputController>("Default Controllers")
        .AsSingle()
        .NonLazy();
    container.Bind<IFeedbackController, FeedbackController>()
        .FromNewComponentOnNewObject<FeedbackController>("Default Controllers")
        .AsSingle()
        .NonLazy();
    // The rest of the level sees the move screen's stick and touch filter.
    MoveScreenController::BindFromTemplate(container, moveScreen);
    // The filter lives in the move screen's own container, so it is fetched through the screen,
    // and this binding depends on the move screen having been bound above. The getter hands on
    // that same filter rather than making a second one.
    container.Bind<InputFilterController>()
        .FromResolveGetter<MoveScreenController>(
            [](MoveScreenController& screen)
            { return screen.Container()->Resolve<Engine::Ref<InputFilterController>>(); })
        .AsSingle();
    // The level's own installer binds its root for the level's objects.
    if (!container.CanResolve<Engine::Ref<LibraryOrlix::LevelManagement::Model::AbstractLevel>>())
        container.Bind<LibraryOrlix::LevelManagement::Model::AbstractLevel>()
            .FromResolveGetter<LevelController>([](LevelController& level)
                                                { return Engine::Ref<LevelController>(level); })
            .AsSingle();
    // Nothing in this installer asks for the controller, so NonLazy is what brings it into being,
    // and with it the call that starts the level.
    container.Bind<StandaloneLevelController>()
        .FromNewComponentOnNewObject<StandaloneLevelController>("Default Controllers")
        .AsSingle()
        .NonLazy();

    // A fight on its own: the opponents look for the level's player, and the
    // gems of the fallen and the chest count into a balance.
    Declare<CurrencyAwardedSignal>(bus);
    // The getter reads the level's field at the time the player is resolved, so it yields the
    // player the scene names.
    if (!container.CanResolve<Engine::Ref<HumanPlayerController>>())
        container.Bind<HumanPlayerController>()
            .FromResolveGetter<LevelController>([](LevelController& level)
                                                { return level.humanPlayerController; })
            .AsSingle();
    // The data model and the currency controller are each added only when missing, so a balance
    // the container already provides stays the one that is counted into.
    if (!container.CanResolve<Engine::Ref<DataModel>>())
        container.Bind<DataModel>().FromNewComponentOnNewObject().AsSingle();
    if (!container.CanResolve<std::shared_ptr<Game::Scripts::CurrencyController>>())
        container.Bind<Game::Scripts::CurrencyController>()
            .FromNew<Game::Scripts::CurrencyController>()
            .AsSingle();
}

} // namespace DefaultNamespace

VL_REGISTER_INSTALLER(DefaultNamespace::StandaloneLevelInstaller);
