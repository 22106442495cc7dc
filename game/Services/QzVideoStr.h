#pragma once

namespace DefaultNamespace
{

// Advertisement placements by tag. The channels' consoles are configured
// with these exact strings, so they are part of the contract with them.
struct QzVideoStr
{
    static constexpr const char* banner = "banner";
    // The native card on the level-won and retry screens.
    static constexpr const char* load_msg = "load_msg";
    static constexpr const char* exit_game = "exit_game";
    static constexpr const char* level_win = "level_win";
    static constexpr const char* level_fail = "level_fail";
    // Rewarded: the triple reward on the level-won screen.
    static constexpr const char* level_win_mfzs = "level_win_mfzs";
    static constexpr const char* game_fail = "game_fail";
    // Rewarded: the revive.
    static constexpr const char* revive_video = "revive_video";
    // Rewarded: free coins in the skin shop.
    static constexpr const char* gold_mfzs = "gold_mfzs";
};

} // namespace DefaultNamespace
