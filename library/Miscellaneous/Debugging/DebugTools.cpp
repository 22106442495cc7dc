/*
 * Builds the "[source] message" lines behind the header's Log and LogWarning overloads, and
 * shortens the type names that plain objects log under.
 */
#include "library/Miscellaneous/Debugging/DebugTools.h"

#include "engine/log/Log.h"

namespace LibraryOrlix::Miscellaneous::Debugging::DebugTools
{

std::string_view ShortTypeName(std::string_view qualified)
{
    // Template arguments may hold "::" too: cut at the last one before any '<'.
    const std::size_t angle = qualified.find('<');
    const std::string_view head = qualified.substr(0, angle);
    const std::size_t colons = head.rfind("::");
    // For "A::B<C::D>" the head is "A::B", its last "::" is at 1, and the result is "B<C::D>",
    // template arguments kept.
    return colons == std::string_view::npos ? qualified : qualified.substr(colons + 2);
}

void LogFrom(std::string_view source, std::string_view message, const Engine::GameObject* /*context*/,
             bool warning)
{
    // Tested before formatting, so a disabled log builds no string.
    if (!Engine::Log::IsEnabled())
        return;
    Engine::Log::Write(warning ? Engine::Log::ELevel::Warning : Engine::Log::ELevel::Info,
                       fmt::format("[{0}] {1}", source, message));
}

} // namespace LibraryOrlix::Miscellaneous::Debugging::DebugTools
