#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace Engine::Nrbf
{

// Helpers for matching .NET type names without trusting their namespaces or
// assembly versions, which differ between builds of the same game.
struct TypeName
{
    // "Studio.Career.CareerSaveData" -> "CareerSaveData";
    // "System.Collections.Generic.Dictionary`2[[System.Int32, mscorlib, ...],...]"
    // -> "Dictionary`2"; nested types ("Outer+Inner") -> "Inner".
    static std::string_view Short(std::string_view fullName);

    // The type arguments of a generic name, each without its assembly part
    // ("System.Int32"); an empty list for a non-generic name, none when the
    // brackets do not match.
    static std::optional<std::vector<std::string_view>> Arguments(std::string_view fullName);

    // True when the short name is `shortName` and the short names of the type
    // arguments are `arguments`, in order.
    static bool Matches(std::string_view fullName, std::string_view shortName,
                        const std::vector<std::string_view>& arguments = {});
};

} // namespace Engine::Nrbf
