#pragma once

#include <concepts>
#include <string_view>
#include <type_traits>

// Names of types for messages ("Signal 'PlaySignal' is not declared"). C++
// has no reflection, so a type states its name with VL_TYPE_NAME inside its
// own definition:
//
//     struct LevelFinishedSignal
//     {
//         VL_TYPE_NAME(LevelFinishedSignal);
//         Ref<AbstractLevel> level;
//         bool success = false;
//     };
//
// The macro adds only static members, so the struct stays an aggregate. A
// type without it is named by the compiler's spelling of it (for example
// "Game::PlaySignal"), which is good enough for a log but not guaranteed to
// be the same on every compiler.
#define VL_TYPE_NAME(Type)                                                                                   \
    using VlTypeNameOwner = Type;                                                                            \
    static constexpr std::string_view cTypeName = #Type

namespace Engine
{
namespace Detail
{
template <class T>
constexpr std::string_view CompilerTypeName()
{
    // GCC: "... [with T = Game::PlaySignal; std::string_view = ...]"
    // Clang: "... [T = Game::PlaySignal]"
    constexpr std::string_view signature = __PRETTY_FUNCTION__;
    constexpr std::string_view marker = "T = ";
    constexpr std::size_t start = signature.find(marker) + marker.size();
    constexpr std::size_t end = signature.find_first_of(";]", start);
    return signature.substr(start, end - start);
}

// Only the type's own declaration counts: a derived type does not borrow
// its base's name.
template <class T>
concept OwnsTypeName = requires
{
    typename T::VlTypeNameOwner;
    {
        T::cTypeName
        } -> std::convertible_to<std::string_view>;
}
&&std::is_same_v<typename T::VlTypeNameOwner, T>;
} // namespace Detail

template <class T>
constexpr std::string_view TypeName()
{
    using Bare = std::remove_cvref_t<T>;
    if constexpr (Detail::OwnsTypeName<Bare>)
        return Bare::cTypeName;
    else
        return Detail::CompilerTypeName<Bare>();
}

} // namespace Engine
