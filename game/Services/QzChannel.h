#pragma once

namespace DefaultNamespace
{

// The app-store channels this edition ships on. The numbers are the ones
// the channel packages are built with, so they never change.
struct QzChannel
{
    static constexpr int common = 0;
    static constexpr int huawei = 1;
    static constexpr int oppo = 2;
    static constexpr int vivo = 3;
    static constexpr int taptap = 4;
};

} // namespace DefaultNamespace
