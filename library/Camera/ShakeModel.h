#pragma once

#include "engine/scene/FieldVisitor.h"

namespace LibraryOrlix::Camera
{

// One camera shake: how long, how far (world units), how often it changes
// direction, how randomly (degrees), and whether it dies down.
struct ShakeModel
{
    float Duration = 1.0f;
    float Strength = 1.0f;
    int Vibrato = 20;
    int Randomness = 90;
    bool FadeOut = true;

    void Reflect(Engine::FieldVisitor& visitor)
    {
        Engine::Field(visitor, "Duration", Duration);
        Engine::Field(visitor, "Strength", Strength);
        Engine::Field(visitor, "Vibrato", Vibrato);
        Engine::Field(visitor, "Randomness", Randomness);
        Engine::Field(visitor, "FadeOut", FadeOut);
    }
};

} // namespace LibraryOrlix::Camera
