#pragma once

#include <glm/vec4.hpp>

#include <cstdint>

namespace Engine
{

// A linear RGBA colour with components in [0, 1] (HDR values above 1 are
// allowed for emission). The game authors colours as floats, like its tools.
struct Color
{
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha)
    {
    }

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Magenta() { return {1, 0, 1, 1}; }
    // From 0-255 components, the way colours are often written down.
    static constexpr Color FromBytes(int red, int green, int blue, int alpha = 255)
    {
        return {red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f};
    }

    static Color Lerp(const Color& from, const Color& to, float t);

    glm::vec4 ToVec4() const { return {r, g, b, a}; }
    // Packed as R, G, B, A bytes in memory order (vertex colours).
    std::uint32_t ToRgba8() const;

    bool operator==(const Color&) const = default;
};

} // namespace Engine
