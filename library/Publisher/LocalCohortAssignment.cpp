#include "library/Publisher/LocalCohortAssignment.h"

#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"

#include <algorithm>

namespace LibraryOrlix::Publisher
{

std::vector<std::string> LocalCohortAssignment::DefaultCohorts()
{
    return {"Control", "OldControls", "NoBonusEndGame", "EnemiesTakeLongerToShoot"};
}

LocalCohortAssignment::LocalCohortAssignment(std::shared_ptr<Engine::Preferences> preferences,
                                             std::vector<std::string> cohorts, std::uint64_t seed)
    : mPreferences(std::move(preferences)), mCohorts(std::move(cohorts)), mSeed(seed)
{
    if (mCohorts.empty())
        mCohorts = DefaultCohorts();
}

std::string LocalCohortAssignment::PlayerCohort()
{
    if (mOverride)
        return *mOverride;
    if (!mPreferences)
        return mCohorts.front();
    const std::string stored = mPreferences->GetString(cKey);
    if (std::find(mCohorts.begin(), mCohorts.end(), stored) != mCohorts.end())
        return stored;
    Engine::Random random(mSeed);
    const std::string chosen =
        mCohorts[static_cast<std::size_t>(random.Next(static_cast<int>(mCohorts.size())))];
    mPreferences->SetString(cKey, chosen);
    // Kept at once: a crash before the next save must not move the player
    // to another test.
    mPreferences->Save();
    return chosen;
}

void LocalCohortAssignment::ShowCohortDebugWindow()
{
    // The desktop has no SDK menu; the console shows the answer.
    Engine::Log::Info("[LocalCohortAssignment] Cohort \"{}\"{} of {} cohorts", PlayerCohort(),
                      mOverride ? " (override)" : "", mCohorts.size());
}

} // namespace LibraryOrlix::Publisher
