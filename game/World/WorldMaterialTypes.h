#pragma once

#include "engine/scene/FieldVisitor.h"

namespace DefaultNamespace::Game::Scripts::World
{

// Which of a world's three colours a piece of level geometry takes.
enum class WorldMaterialTypes
{
    Ground = 0,
    Object = 1,
    Accent = 2,
};

} // namespace DefaultNamespace::Game::Scripts::World

template <>
struct Engine::EnumTraits<DefaultNamespace::Game::Scripts::World::WorldMaterialTypes>
{
    static EnumNames Names()
    {
        static const char* const names[] = {"Ground", "Object", "Accent"};
        return {names, 3};
    }
};
