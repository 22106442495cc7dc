#pragma once

#include "engine/render/ParticleSettings.h"
#include "engine/scene/FieldVisitor.h"

namespace Engine
{

// The authored fields of a particle system's settings, with the ranges
// their values must keep (format in engine/render/README.md).
void ReflectParticleSettings(FieldVisitor& visitor, ParticleSettings& settings);

template <>
struct EnumTraits<EParticleShape>
{
    static EnumNames Names();
};
template <>
struct EnumTraits<EParticleSpace>
{
    static EnumNames Names();
};
template <>
struct EnumTraits<EParticleRenderMode>
{
    static EnumNames Names();
};

} // namespace Engine
