#pragma once

#include "library/Miscellaneous/Controller/InputController.h"

#include "engine/container/Container.h"
#include "engine/container/ContainerError.h"
#include "engine/container/Installer.h"
#include "engine/content/Resources.h"

#include <memory>
#include <string>

namespace DefaultNamespace
{

// Builds the context of one start of a thumb-steered state: the movement
// component and its settings from the shared settings asset, a touch input
// of its own, and the state itself. Everything else comes from the
// player's context above it.
template <class TState>
class AbstractPlayerMoveStateInstaller : public Engine::Installer
{
public:
    // The movement asset is looked up by this name so that every move state
    // of every character moves alike.
    static constexpr const char* cMovementSettingsAsset = "Settings/Joystick Player Settings Installer";

    void InstallBindings(Engine::Container& container) override
    {
        InstallMovementSettings(container);
        container.Bind<LibraryOrlix::Miscellaneous::Controller::InputController>()
            .FromNewComponentOnNewObject()
            .AsSingle()
            .NonLazy();
        container.Bind<TState>().AsSingle().NonLazy();
    }

    static void InstallMovementSettings(Engine::Container& container)
    {
        auto resources = container.Resolve<std::shared_ptr<Engine::Resources>>();
        Engine::LoadErrors errors;
        std::unique_ptr<Engine::Installer> movement =
            resources ? resources->InstallerAsset(cMovementSettingsAsset, errors) : nullptr;
        if (!movement)
            throw Engine::ContainerError(std::string("The movement settings \"") + cMovementSettingsAsset +
                                         "\" cannot be loaded" +
                                         (errors.empty() ? std::string() : ": " + errors.front().Text()));
        movement->InstallBindings(container);
    }
};

} // namespace DefaultNamespace
