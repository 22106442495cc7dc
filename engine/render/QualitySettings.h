#pragma once

#include <string>
#include <vector>

namespace Engine
{

struct QualityLevel
{
    std::string name;
    int shadowResolution = 1024; // 0: no shadows
    float shadowDistance = 60.0f;
    // Four filtered taps (a 3x3 tent, wide smooth edges) instead of one (a
    // bilinear 2x2 filter: smooth but one texel wide).
    bool softShadows = true;
    int msaaSamples = 0; // 0, 2, 4 or 8
    // The finest level of detail skinned meshes (characters) may use: 0 the
    // full one, higher coarser.
    int finestCharacterLod = 0;
    // Characters cast a soft blob under them instead of a real shadow.
    bool characterBlobShadows = false;
};

// The named quality levels the settings screen cycles through. Changing the
// level is cheap for everything but a new shadow map or MSAA target; those
// are rebuilt at the next frame when `applyExpensiveChanges` is true and
// left for a later Apply otherwise.
class QualitySettings
{
public:
    QualitySettings();

    static std::vector<QualityLevel> DefaultLevels();

    const std::vector<QualityLevel>& Levels() const { return mLevels; }
    void SetLevels(std::vector<QualityLevel> levels);
    int LevelCount() const { return static_cast<int>(mLevels.size()); }
    const std::string& LevelName(int index) const;

    int CurrentIndex() const { return mCurrent; }
    void SetLevel(int index, bool applyExpensiveChanges = true);
    const QualityLevel& Current() const { return mLevels[static_cast<std::size_t>(mCurrent)]; }
    // What the renderer uses now (differs from Current() while expensive
    // changes are held back).
    const QualityLevel& Applied() const { return mApplied; }

private:
    std::vector<QualityLevel> mLevels;
    int mCurrent = 0;
    QualityLevel mApplied;
};

} // namespace Engine
