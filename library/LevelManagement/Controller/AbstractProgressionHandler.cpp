/*
 * Makes level names fit for analytics by copying them in one pass, with inRun merging neighbouring
 * replaced characters.
 */
#include "library/LevelManagement/Controller/AbstractProgressionHandler.h"

namespace LibraryOrlix::LevelManagement::Controller
{

std::string AbstractProgressionHandler::GetSafeLevelName(std::string_view levelName)
{
    // Bytes of a UTF-8 letter fail these tests too, so an accented letter ends up as one
    // underscore.
    auto plain = [](char ch)
    { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9'); };
    std::string safe;
    safe.reserve(levelName.size());
    bool inRun = false;
    for (const char ch : levelName)
    {
        if (plain(ch))
        {
            safe += ch;
            inRun = false;
        }
        else if (!inRun)
        {
            safe += '_';
            inRun = true;
        }
    }
    return safe;
}

} // namespace LibraryOrlix::LevelManagement::Controller
