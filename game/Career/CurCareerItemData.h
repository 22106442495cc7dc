#pragma once

#include "game/Career/CareerState.h"

namespace DefaultNamespace
{

// The state of one goal as its row shows it: the level on offer, the
// progress towards it and what claiming it gives.
struct CurCareerItemData
{
    int Level = 0;
    int CurTimes = 0;
    int MaxTimes = 0;
    int Gift = 0;
    CareerState State = CareerState::UnActive;

    bool operator==(const CurCareerItemData&) const = default;
};

} // namespace DefaultNamespace
