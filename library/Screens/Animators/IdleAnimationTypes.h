/*
 * Lists the kinds of idle animation an element can have, with their names for reflected fields.
 */
#pragma once

#include "engine/scene/FieldVisitor.h"

namespace LibraryOrlix::Screens
{

enum class IdleAnimationTypes
{
    None = 0,
    Scale = 1,
};

} // namespace LibraryOrlix::Screens

template <>
struct Engine::EnumTraits<LibraryOrlix::Screens::IdleAnimationTypes>
{
    static EnumNames Names()
    {
        // In value order: None is 0.
        static const char* const names[] = {"None", "Scale"};
        return {names, 2};
    }
};
