/*
 * Names the screen sides that the sliding animators enter from and leave to, with their text forms
 * for reflected fields.
 */
#pragma once

#include "engine/scene/FieldVisitor.h"

namespace LibraryOrlix::Screens
{

enum class HorizontalDirections
{
    Left = 0,
    Right = 1,
};

enum class VerticalDirections
{
    Up = 0,
    Down = 1,
};

} // namespace LibraryOrlix::Screens

template <>
struct Engine::EnumTraits<LibraryOrlix::Screens::HorizontalDirections>
{
    static EnumNames Names()
    {
        // Kept in value order: Left is 0, Right is 1.
        static const char* const names[] = {"Left", "Right"};
        return {names, 2};
    }
};

template <>
struct Engine::EnumTraits<LibraryOrlix::Screens::VerticalDirections>
{
    static EnumNames Names()
    {
        // Also in value order: Up is 0, Down is 1.
        static const char* const names[] = {"Up", "Down"};
        return {names, 2};
    }
};
