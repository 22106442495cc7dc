#pragma once

namespace LibraryOrlix::Miscellaneous::Helpers::MathHelper
{

// `f` truncated toward zero, plus 1 when the remainder of f / 1 (which has
// the sign of f) is at least 0.5: positive halves go up (2.5 -> 3), negative
// values are truncated (-2.5 -> -2, -2.7 -> -2). Values beyond the int range
// saturate to its ends, NaN reads as the top (an unaffordable price), instead
// of the undefined conversion.
int RealRoundToInt(float f);

} // namespace LibraryOrlix::Miscellaneous::Helpers::MathHelper
