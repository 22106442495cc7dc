#pragma once

#include "engine/container/TypeName.h"
#include "engine/scene/Component.h"

#include <string>
#include <string_view>

namespace Engine
{
class GameObject;
}

// "[Source] message" lines in the engine log, Source being the short type
// name of whoever logs (components by their registered name, other types by
// their unqualified name). `context` names the scene object the entry is
// about, for a log viewer that can select it; the plain text log has no
// place for it and keeps the line as it is. The composition root switches
// logging off in release.
namespace LibraryOrlix::Miscellaneous::Debugging::DebugTools
{

// The part of a qualified type name after its last "::".
std::string_view ShortTypeName(std::string_view qualified);

void LogFrom(std::string_view source, std::string_view message, const Engine::GameObject* context,
             bool warning);

inline void Log(const Engine::Component& source, std::string_view message)
{
    LogFrom(source.TypeName(), message, nullptr, false);
}
inline void Log(const Engine::Component& source, std::string_view message, const Engine::GameObject& context)
{
    LogFrom(source.TypeName(), message, &context, false);
}
inline void LogWarning(const Engine::Component& source, std::string_view message)
{
    LogFrom(source.TypeName(), message, nullptr, true);
}
inline void LogWarning(const Engine::Component& source, std::string_view message,
                       const Engine::GameObject& context)
{
    LogFrom(source.TypeName(), message, &context, true);
}

// Plain objects: named by their type.
template <class T>
requires(!std::is_base_of_v<Engine::Component, T>) void Log(const T& /*source*/, std::string_view message)
{
    LogFrom(ShortTypeName(Engine::TypeName<T>()), message, nullptr, false);
}
template <class T>
requires(!std::is_base_of_v<Engine::Component, T>) void LogWarning(const T& /*source*/,
                                                                   std::string_view message)
{
    LogFrom(ShortTypeName(Engine::TypeName<T>()), message, nullptr, true);
}

} // namespace LibraryOrlix::Miscellaneous::Debugging::DebugTools
