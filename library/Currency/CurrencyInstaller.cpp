/*
 * Exposes the currency settings as a reflected field and binds them in the container for
 * injection.
 */
#include "library/Currency/CurrencyInstaller.h"

#include "engine/container/Container.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scenes/InstallerRegistry.h"

#include <memory>

namespace LibraryOrlix::Currency
{

void CurrencyInstaller::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "currencySettings", currencySettings);
}

void CurrencyInstaller::InstallBindings(Engine::Container& container)
{
    // Binds a copy, so changing the field after this call does not reach the users of the binding.
    container.BindInstance(std::make_shared<CurrencySettings>(currencySettings));
}

} // namespace LibraryOrlix::Currency

VL_REGISTER_INSTALLER(LibraryOrlix::Currency::CurrencyInstaller);
