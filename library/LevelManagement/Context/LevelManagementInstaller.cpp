/*
 * Binds the catalogue settings and a progression handler, and registers the components involved.
 * One settings record is made in the constructor and shared from then on: reflection fills it in
 * place and the container receives the same pointer.
 */
#include "library/LevelManagement/Context/LevelManagementInstaller.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/InstallerRegistry.h"
#include "library/LevelManagement/Controller/DefaultLevelManagementController.h"
#include "library/LevelManagement/Controller/LumaqProgressionHandler.h"
#include "library/LevelManagement/Controller/QuorbitProgressionHandler.h"
#include "library/LevelManagement/Model/LevelManagementSettings.h"

namespace LibraryOrlix::LevelManagement::Context
{

VL_REGISTER_INSTALLER(LevelManagementInstaller);
VL_REGISTER_COMPONENT(Controller::DefaultLevelManagementController);
VL_REGISTER_COMPONENT(Controller::QuorbitProgressionHandler);
VL_REGISTER_COMPONENT(Controller::LumaqProgressionHandler);

LevelManagementInstaller::LevelManagementInstaller()
    : mSettings(std::make_shared<Model::LevelManagementSettings>())
{
}

void LevelManagementInstaller::InstallBindings(Engine::Container& container)
{
    // Consumers ask for the abstract type, so changing the handler means changing this one
    // binding. The Lumaq handler is registered above but not bound here.
    container.Bind<Controller::AbstractProgressionHandler>()
        .FromNewComponentOnNewObject<Controller::QuorbitProgressionHandler>()
        .AsSingle();
    container.BindInstance(mSettings);
}

void LevelManagementInstaller::Reflect(Engine::FieldVisitor& visitor)
{
    // Fills the existing record, not a new one, so holders of the pointer see the values.
    Engine::Field(visitor, "levelManagementSettings", *mSettings);
}

} // namespace LibraryOrlix::LevelManagement::Context
