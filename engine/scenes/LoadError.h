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

    // A problem with the file as a whole (missing, unreadable) has no path.
    std::string Text() const
    {
        return path.empty() ? file + ": " + message : file + ": " + path + ": " + message;
    }
};

using LoadErrors = std::vector<LoadError>;

} // namespace Engine
