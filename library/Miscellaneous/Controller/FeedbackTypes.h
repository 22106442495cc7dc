#pragma once

namespace LibraryOrlix::Miscellaneous::Controller
{

// Ids of the feedback kinds, used only by the platform filters to decide
// which kinds vibrate. StartCover and PlayerDie share 8 on purpose: one
// filter entry allows both. Callers that name no kind pass -1.
struct FeedbackTypes
{
    static constexpr int CurrencySpawn = 1;
    static constexpr int ComputerPlayerDies = 2;
    static constexpr int Footstep = 3;
    static constexpr int CoverBreakOut = 4;
    static constexpr int StartCover = 8;
    static constexpr int EdgeClimb = 5;
    static constexpr int StartJump = 6;
    static constexpr int EndJump = 7;
    static constexpr int PlayerDie = 8;
    static constexpr int Upgrade = 9;
    static constexpr int CurrencyCount = 10;
    static constexpr int Revive = 11;
    static constexpr int PunchChestSingle = 12;
    static constexpr int None = -1;
};

} // namespace LibraryOrlix::Miscellaneous::Controller
