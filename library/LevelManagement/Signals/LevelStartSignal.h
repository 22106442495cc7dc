#pragma once

#include "engine/container/TypeName.h"

namespace LibraryOrlix::LevelManagement::Signals
{

// A level was started (activated); declared in the level's context.
struct LevelStartSignal
{
    VL_TYPE_NAME(LevelStartSignal);
};

} // namespace LibraryOrlix::LevelManagement::Signals
