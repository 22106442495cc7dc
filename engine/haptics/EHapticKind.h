#pragma once

namespace Engine
{

// The pulse kinds a game can ask for. The values are fixed: game data and
// the platform bridges pass them as numbers.
enum class EHapticKind : int
{
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    None = 7,
};

const char* ToString(EHapticKind kind);

} // namespace Engine
