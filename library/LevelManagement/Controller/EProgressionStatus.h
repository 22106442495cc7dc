#pragma once

namespace LibraryOrlix::LevelManagement::Controller
{

// The analytics progression status of a level report.
enum class EProgressionStatus
{
    Undefined = 0,
    Start = 1,
    Complete = 2,
    Fail = 3,
};

} // namespace LibraryOrlix::LevelManagement::Controller
