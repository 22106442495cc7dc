#pragma once

#include "engine/core/Random.h"
#include "engine/scene/FieldVisitor.h"

namespace DefaultNamespace::EnumTools
{

// One of the declared values of E, uniformly, from the game-wide source. E
// declares its values through Engine::EnumTraits (values 0..count-1).
template <class E>
E RandomEnumValue()
{
    const auto names = Engine::EnumTraits<E>::Names();
    return static_cast<E>(Engine::Random::Global().Next(static_cast<int>(names.count)));
}

} // namespace DefaultNamespace::EnumTools
