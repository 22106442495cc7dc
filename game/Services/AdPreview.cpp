/*
 * Opens one simulated ad page by name. The kind is checked first, then a container is built under
 * the project context, installed and started, and only after that is the page requested. Order
 * matters: the static QZMgr calls reach whichever manager is installed at that moment, while the
 * native, privacy and exit pages go straight to the resolved channel.
 */
#include "game/Services/AdPreview.h"

#include "engine/app/Application.h"
#include "engine/container/Container.h"
#include "engine/scene/World.h"
#include "engine/scenes/Resources.h"
#include "engine/ui/EventSystem.h"
#include "game/Services/AdOverlayView.h"
#include "game/Services/QZMgr.h"
#include "game/Services/ServicesInstaller.h"
#include "game/Services/SimulatedChannel.h"

#include <cstdio>

namespace DefaultNamespace
{

bool AdPreview::IsKnownKind(const std::string& kind)
{
    return kind == "interstitial" || kind == "rewarded" || kind == "banner" || kind == "native" ||
           kind == "exit" || kind == "privacy";
}

std::unique_ptr<Engine::Container> AdPreview::Open(Engine::Application& application, const std::string& kind)
{
    if (!IsKnownKind(kind))
    {
        std::fprintf(stderr,
                     "vaultline: no ad page \"%s\" (interstitial, rewarded, banner, native, exit, privacy)\n",
                     kind.c_str());
        return nullptr;
    }
    auto context = std::make_unique<Engine::Container>(application.ProjectContext(), "Ad Preview");
    Engine::LoadErrors errors;
    std::unique_ptr<Engine::Installer> asset =
        application.GetResources().InstallerAsset("Settings/ServicesInstaller", errors);
    ServicesInstaller fallback;
    // A null asset selects the default-constructed installer.
    context->Install(asset ? *asset : fallback);
    context->Start();
    // An EventSystem is created just when the world has none, so an existing one keeps its pointer
    // source.
    if (application.GetWorld().FindObjectsOfType<Engine::EventSystem>().empty())
        application.GetWorld()
            .CreateObject("EventSystem")
            .AddComponent<Engine::EventSystem>()
            ->SetPointerSource(application.Pointer());

    SimulatedChannel* channel = context->Resolve<Engine::Ref<SimulatedChannel>>().Get();
    // IsKnownKind has already refused other text, so the last else stands for "exit"; a kind added
    // there without a branch here would open the exit dialog.
    if (kind == "interstitial")
        QZMgr::ShowAD("level_win");
    else if (kind == "rewarded")
        QZMgr::ShowRewardVideo("revive_video", nullptr);
    else if (kind == "banner")
        QZMgr::ShowBanner();
    else if (kind == "native")
        channel->OpenNativeAd({{60, 500}, {960, 560}}, "load_msg");
    else if (kind == "privacy")
        channel->OpenPrivacyPolicy();
    else
        channel->OpenExitDialog();
    return context;
}

} // namespace DefaultNamespace
