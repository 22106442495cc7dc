#pragma once

#include <string>
#include <vector>

namespace Engine
{

// One problem in an authored file: where (file and JSON path, e.g.
// "$.objects[2].components[0].fields.speed") and what.
struct LoadError
{
    std::string file;
    std::string path;
    std::string message;

    std::string Text() const { return file + ": " + path + ": " + message; }
};

using LoadErrors = std::vector<LoadError>;

} // namespace Engine
