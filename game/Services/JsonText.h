#pragma once

#include <string>

namespace DefaultNamespace
{

// JSON string literals for the services' line logs: tags and level names
// come from data, so everything that could break a line is escaped.
struct JsonText
{
    static std::string Quoted(const std::string& text);
};

} // namespace DefaultNamespace
