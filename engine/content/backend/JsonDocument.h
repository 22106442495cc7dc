#pragma once

// Backend header of the scenes facility: the only place nlohmann's JSON
// type is named. Included from engine/content/backend/*.cpp and Resources.cpp.

#include <nlohmann/json.hpp>

#include <string>

namespace Engine
{

class JsonDocument
{
public:
    std::string file;
    nlohmann::json root;
};

} // namespace Engine
