/*
 * Sets up the container's ad, channel and publisher services from one settings object. The
 * authored settings are copied, run overrides are laid over the copy, and the result is bound for
 * the channel and used for the log paths. The channel side and the publisher side are then bound
 * as single instances, several of them under more than one type so that each consumer sees the
 * same state.
 */
#include "game/Services/ServicesInstaller.h"

#include "engine/container/Container.h"
#include "engine/content/InstallerRegistry.h"
#include "engine/host/Platform.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/time/Time.h"
#include "game/Services/AbTestController.h"
#include "game/Services/AdOverlayView.h"
#include "game/Services/AdReadinessRule.h"
#include "game/Services/ChannelStatisticsLog.h"
#include "game/Services/LevelWinRvController.h"
#include "game/Services/QZMgr.h"
#include "game/Services/QuorbitMediator.h"
#include "game/Services/ServiceOverrides.h"
#include "game/Services/ServicesDebugPage.h"
#include "game/Services/SimulatedChannel.h"
#include "game/Session/TimeScaleController.h"
#include "library/Publisher/LocalCohortAssignment.h"
#include "library/Publisher/LocalPublisherServices.h"

#include <filesystem>
#include <random>

namespace DefaultNamespace
{

namespace
{
constexpr const char* cGroup = "Services";
}

void ServicesInstaller::InstallBindings(Engine::Container& container)
{
    // A copy, so the overrides below change this run's settings and leave the installer's own
    // field as authored.
    auto settings = std::make_shared<ChannelSettings>(channel);
    std::shared_ptr<ServiceOverrides> overrides;
    if (container.CanResolve<std::shared_ptr<ServiceOverrides>>())
        overrides = container.Resolve<std::shared_ptr<ServiceOverrides>>();
    if (overrides && overrides->channel)
        settings->channel = *overrides->channel;
    // The text is not checked here; SimulatedChannel parses it in Awake and logs an error when it
    // cannot.
    if (overrides && overrides->readiness)
        settings->readiness = *overrides->readiness;
    container.BindInstance(settings);

    // Holds must all meet in one owner: SimulatedChannel asks it whether the Focus pause is held
    // before it resumes the sound, and a second owner would not know.
    if (!container.CanResolve<std::shared_ptr<TimeScaleController>>())
    {
        std::shared_ptr<Engine::Time> time;
        if (container.CanResolve<std::shared_ptr<Engine::Time>>())
            time = container.Resolve<std::shared_ptr<Engine::Time>>();
        container.BindInstance(std::make_shared<TimeScaleController>(time));
    }

    // A relative name lives in the install's data folder; the publisher's
    // log goes beside it.
    const std::filesystem::path statistics =
        std::filesystem::path(Engine::Platform::PersistentDataPath()) / settings->statisticsFile;
    // An unknown name is logged as "common", the same fallback SimulatedChannel takes. The
    // settings keep the name as given, so the channel can still report it.
    container.BindInstance<IChannelStatistics>(std::make_shared<ChannelStatisticsLog>(
        statistics, SimulatedChannel::IsKnownChannel(settings->channel) ? settings->channel : "common"));

    container.Bind<AdOverlayView>().FromNewComponentOnNewObject(cGroup).AsSingle();
    container.Bind<SimulatedChannel, IChannelAds, IChannelPlatform>()
        .FromNewComponentOnNewObject<SimulatedChannel>(cGroup)
        .AsSingle()
        .NonLazy();
    // QZMgr is reached through static calls that resolve nothing, so it has to be created without
    // waiting for a request.
    container.Bind<QZMgr>().FromNewComponentOnNewObject(cGroup).AsSingle().NonLazy();

    auto publisher = std::make_shared<LibraryOrlix::Publisher::LocalPublisherServices>(
        statistics.parent_path() / LibraryOrlix::Publisher::LocalPublisherServices::cFileName);
    // One object serves both interfaces, so whatever state it keeps is shared between them.
    container.BindInstance<LibraryOrlix::Publisher::IPublisherServices>(publisher);
    container.BindInstance<LibraryOrlix::Publisher::IPublisherAds>(publisher);
    // Stays null when no preferences are bound, and is handed to the cohort assignment that way.
    std::shared_ptr<Engine::Preferences> preferences;
    if (container.CanResolve<std::shared_ptr<Engine::Preferences>>())
        preferences = container.Resolve<std::shared_ptr<Engine::Preferences>>();
    // Installs must differ in their draw; tests seed their own assignment.
    auto cohorts = std::make_shared<LibraryOrlix::Publisher::LocalCohortAssignment>(
        preferences, LibraryOrlix::Publisher::LocalCohortAssignment::DefaultCohorts(),
        overrides && overrides->cohortSeed ? *overrides->cohortSeed : std::random_device{}());
    // Applied before the assignment is bound, so no consumer can read the drawn cohort first.
    if (overrides && overrides->cohort)
        cohorts->SetOverride(*overrides->cohort);
    // Bound by its own type for ServicesDebugPage, which needs SetOverride, and by interface for
    // QuorbitMediator, which only reads.
    container.BindInstance(cohorts);
    container.BindInstance<LibraryOrlix::Publisher::IPublisherCohorts>(cohorts);

    container.Bind<QuorbitMediator>().FromNewComponentOnNewObject(cGroup).AsSingle().NonLazy();
    container.Bind<AbTestController>().FromNewComponentOnNewObject(cGroup).AsSingle().NonLazy();
    // Not marked NonLazy, unlike its neighbours: it is made when something first asks for it.
    container.Bind<LevelWinRvController>().AsSingle();
    container.Bind<ServicesDebugPage>().FromNewComponentOnNewObject(cGroup).AsSingle().NonLazy();
}

} // namespace DefaultNamespace

VL_REGISTER_INSTALLER(DefaultNamespace::ServicesInstaller);
