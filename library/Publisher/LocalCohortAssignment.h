#pragma once

#include "library/Publisher/IPublisherCohorts.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine
{
class Preferences;
}

namespace LibraryOrlix::Publisher
{

// The desktop's cohort assignment: the first time it is asked, an install
// is put in one of the cohorts, drawn evenly with a seed, and the choice is
// kept in the preferences (cKey) and saved at once, so every later launch
// plays the same test. An override (the command line, the debug page) wins
// for the run and is not stored. A stored name that is not one of the
// cohorts any more is drawn again.
class LocalCohortAssignment final : public IPublisherCohorts
{
public:
    static constexpr const char* cKey = "PublisherCohort";
    // The control group first; the test cohorts are named after the flags
    // the game reads.
    static std::vector<std::string> DefaultCohorts();

    LocalCohortAssignment(std::shared_ptr<Engine::Preferences> preferences, std::vector<std::string> cohorts,
                          std::uint64_t seed);

    void SetOverride(std::optional<std::string> cohort) { mOverride = std::move(cohort); }
    const std::optional<std::string>& Override() const { return mOverride; }
    const std::vector<std::string>& Cohorts() const { return mCohorts; }

    std::string PlayerCohort() override;
    void ShowCohortDebugWindow() override;

private:
    std::shared_ptr<Engine::Preferences> mPreferences;
    std::vector<std::string> mCohorts;
    std::uint64_t mSeed;
    std::optional<std::string> mOverride;
};

} // namespace LibraryOrlix::Publisher
