#pragma once

#include "engine/container/TypeName.h"

namespace DefaultNamespace
{

// The player moved on from a won level or world (the win screens' next buttons); declared in the main
// context.
struct ContinueSignal
{
    VL_TYPE_NAME(ContinueSignal);
};

} // namespace DefaultNamespace
