#include "engine/render/QualitySettings.h"

#include "engine/core/Assert.h"

#include <algorithm>

namespace Engine
{

std::vector<QualityLevel> QualitySettings::DefaultLevels()
{
    return {
        {"Low", 512, 40.0f, false, 0},
        {"Medium", 1024, 60.0f, true, 0},
        {"High", 2048, 80.0f, true, 4},
    };
}

QualitySettings::QualitySettings() : mLevels(DefaultLevels()), mCurrent(1), mApplied(mLevels[1]) {}

void QualitySettings::SetLevels(std::vector<QualityLevel> levels)
{
    if (!VL_VERIFY(!levels.empty(), "QualitySettings: an empty list of levels is refused"))
        return;
    mLevels = std::move(levels);
    mCurrent = std::min(mCurrent, LevelCount() - 1);
    mApplied = mLevels[static_cast<std::size_t>(mCurrent)];
}

const std::string& QualitySettings::LevelName(int index) const
{
    static const std::string none;
    if (!VL_VERIFY(index >= 0 && index < LevelCount(), "QualitySettings: no level {} (there are {})", index,
                   LevelCount()))
        return none;
    return mLevels[static_cast<std::size_t>(index)].name;
}

void QualitySettings::SetLevel(int index, bool applyExpensiveChanges)
{
    if (!VL_VERIFY(index >= 0 && index < LevelCount(), "QualitySettings: no level {} (there are {})", index,
                   LevelCount()))
        return;
    mCurrent = index;
    const QualityLevel& level = mLevels[static_cast<std::size_t>(index)];
    if (applyExpensiveChanges)
    {
        mApplied = level;
        return;
    }
    // Only what costs nothing to switch.
    mApplied.name = level.name;
    mApplied.shadowDistance = level.shadowDistance;
    mApplied.softShadows = level.softShadows;
}

} // namespace Engine
