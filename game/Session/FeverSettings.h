#pragma once

#include "engine/scene/FieldVisitor.h"

namespace DefaultNamespace::Assets::Game::Scripts::Player
{

// Tuning of the bonus fever sequence; nested in Settings.
struct FeverSettings
{
    // Sequence length at full fever, seconds.
    float FeverMaxDuration = 5.0f;
    // Shortest time between tapped punches, and the delay from swing to hit.
    float FeverPunchIntervalMin = 0.12f;
    // Time between automatic punches.
    float FeverPunchIntervalMax = 0.5f;
    int CurrencyPerPunch = 1;

    void Reflect(Engine::FieldVisitor& v)
    {
        Engine::Field(v, "FeverMaxDuration", FeverMaxDuration);
        Engine::Field(v, "FeverPunchIntervalMin", FeverPunchIntervalMin);
        Engine::Field(v, "FeverPunchIntervalMax", FeverPunchIntervalMax);
        Engine::Field(v, "CurrencyPerPunch", CurrencyPerPunch);
    }
};

} // namespace DefaultNamespace::Assets::Game::Scripts::Player
