#pragma once

#include "engine/container/TypeName.h"

namespace DefaultNamespace
{

// The player chose to play a lost level again (the retry screen); declared in the main context.
struct RetrySignal
{
    VL_TYPE_NAME(RetrySignal);
};

} // namespace DefaultNamespace
