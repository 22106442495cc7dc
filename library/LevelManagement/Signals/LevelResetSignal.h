#pragma once

#include "engine/container/TypeName.h"

namespace LibraryOrlix::LevelManagement::Signals
{

// A level was put back to its authored state; declared in the level's context.
struct LevelResetSignal
{
    VL_TYPE_NAME(LevelResetSignal);
};

} // namespace LibraryOrlix::LevelManagement::Signals
