#pragma once

#include "library/Currency/CurrencySettings.h"

#include "engine/container/Installer.h"
#include "engine/container/TypeName.h"

namespace LibraryOrlix::Currency
{

// The currency settings asset: binds its CurrencySettings for injection.
class CurrencyInstaller final : public Engine::Installer
{
public:
    VL_TYPE_NAME(CurrencyInstaller);

    CurrencySettings currencySettings;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void InstallBindings(Engine::Container& container) override;
};

} // namespace LibraryOrlix::Currency
