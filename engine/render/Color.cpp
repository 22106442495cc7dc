/*
 * Blends colours and packs them into 32 bits.
 */
#include "engine/render/Color.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

Color Color::Lerp(const Color& from, const Color& to, float t)
{
    // Clamped, so t outside the range returns an end colour.
    t = std::clamp(t, 0.0f, 1.0f);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

std::uint32_t Color::ToRgba8() const
{
    auto byte = [](float v)
    { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    // Red is the lowest byte: opaque red packs to 0xff0000ff.
    return byte(r) | (byte(g) << 8) | (byte(b) << 16) | (byte(a) << 24);
}

} // namespace Engine
