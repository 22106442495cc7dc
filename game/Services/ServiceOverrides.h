#pragma once

#include <cstdint>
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
    // The draw of a first launch's A/B cohort: a recorded run keeps it so
    // its replay lands in the same cohort.
    std::optional<std::uint64_t> cohortSeed;
};

} // namespace DefaultNamespace
