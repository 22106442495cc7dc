#pragma once

#include "engine/container/TypeName.h"

namespace DefaultNamespace
{

// A revive was granted (its rewarded video was watched): the session resumes and opponents forget the player;
// declared in the main context.
struct ReviveSignal
{
    VL_TYPE_NAME(ReviveSignal);
};

} // namespace DefaultNamespace
