/*
 * Lists the coin phase durations for a field visitor and turns unusable ones into 0.
 */
#include "library/Currency/CurrencySettings.h"

#include "engine/scene/FieldVisitor.h"

#include <cmath>

namespace LibraryOrlix::Currency
{

void CurrencySettings::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "rotateOutDuration", rotateOutDuration);
    Engine::Field(visitor, "scaleDuration", scaleDuration);
    Engine::Field(visitor, "moveDuration", moveDuration);
}

float CurrencySettings::Sanitized(float seconds)
{
    // The finite test is what stops infinity, which would pass the comparison; 0.3 stays 0.3.
    return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
}

} // namespace LibraryOrlix::Currency
