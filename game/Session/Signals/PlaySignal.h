#pragma once

#include "engine/container/TypeName.h"

namespace DefaultNamespace
{

// The player asked to start the loaded level (the main menu's play button); declared in the main context.
struct PlaySignal
{
    VL_TYPE_NAME(PlaySignal);
};

} // namespace DefaultNamespace
