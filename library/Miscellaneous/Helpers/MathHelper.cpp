#include "library/Miscellaneous/Helpers/MathHelper.h"

#include <cmath>
#include <limits>

namespace LibraryOrlix::Miscellaneous::Helpers::MathHelper
{

int RealRoundToInt(float f)
{
    constexpr int cMax = std::numeric_limits<int>::max();
    constexpr int cMin = std::numeric_limits<int>::min();
    if (std::isnan(f))
        return cMax;
    // 2^31 is exactly representable; every float below it truncates into
    // range (the largest is 2^31 - 128).
    if (f >= 2147483648.0f)
        return cMax;
    if (f < -2147483648.0f)
        return cMin;
    const int whole = static_cast<int>(f);
    const float remainder = std::fmod(f, 1.0f);
    if (remainder >= 0.5f)
        return whole == cMax ? cMax : whole + 1;
    return whole;
}

} // namespace LibraryOrlix::Miscellaneous::Helpers::MathHelper
