#pragma once

#include <optional>
#include <string>

namespace DefaultNamespace
{

// Choices made for one run from outside the settings asset: the command
// line (--channel, --ads, --cohort) binds it in the project context, and
// ServicesInstaller applies it over the asset. Nothing here is stored.
struct ServiceOverrides
{
    std::optional<std::string> channel;
    std::optional<std::string> readiness;
    std::optional<std::string> cohort;
};

} // namespace DefaultNamespace
