#pragma once

#include "engine/scene/FieldVisitor.h"
#include "library/Miscellaneous/Model/ScaledAnimationCurve.h"

namespace DefaultNamespace
{

// The game's tuning record, one instance for the whole run, held by its
// setting asset and injected wherever a constant is read. Fields are grouped
// by the feature that reads them; values come from the shipped asset, the
// defaults here are those of a freshly created one.
class Settings
{
public:
    // Punch power upgrades: the first upgrade costs upgradeInitialCost, each
    // next one upgradeBase times the previous; the power multiplier is the
    // curve over the punch level.
    float upgradeInitialCost = 100.0f;
    float upgradeBase = 1.5f;
    LibraryOrlix::Miscellaneous::Model::ScaledAnimationCurve punchLevelForceCurve;

    void Reflect(Engine::FieldVisitor& visitor)
    {
        Engine::Field(visitor, "upgradeInitialCost", upgradeInitialCost);
        Engine::Field(visitor, "upgradeBase", upgradeBase);
        Engine::Field(visitor, "punchLevelForceCurve", punchLevelForceCurve);
    }
};

} // namespace DefaultNamespace
