#include "engine/render/QualitySettings.h"

#include "engine/core/Assert.h"

#include <algorithm>

namespace Engine
{

std::vector<QualityLevel> QualitySettings::DefaultLevels()
{
    // Medium takes the one-tap filter: on a two-core software rasteriser the
    // four-tap one alone costs about 9 ms of a 16.6 ms frame (every pixel of
    // the portrait view is ground or level within the shadow distance).
    // Characters: at Medium a body of about 500 triangles and a blob
    // shadow (their real shadows were a third of the shadow pass); High
    // keeps the full bodies and their shadows.
    return {
        {"Low", 512, 40.0f, false, 0, 2, true},
        {"Medium", 1024, 60.0f, false, 0, 1, true},
        {"High", 2048, 80.0f, true, 4, 0, false},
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
    mApplied.finestCharacterLod = level.finestCharacterLod;
    mApplied.characterBlobShadows = level.characterBlobShadows;
}

} // namespace Engine
