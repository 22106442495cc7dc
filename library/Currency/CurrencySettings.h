#pragma once

namespace Engine
{
class FieldVisitor;
}

namespace LibraryOrlix::Currency
{

// The phases of one flying coin, in real seconds: the tilt settling, the
// pop to full size (and the pause after it), the flight to the target.
struct CurrencySettings
{
    float rotateOutDuration = 0.5f;
    float scaleDuration = 0.3f;
    float moveDuration = 0.5f;

    void Reflect(Engine::FieldVisitor& visitor);

    // A duration fit for a tween: negative, NaN and infinite authored values
    // read as 0 (the phase is skipped) rather than freezing the coin.
    static float Sanitized(float seconds);
};

} // namespace LibraryOrlix::Currency
