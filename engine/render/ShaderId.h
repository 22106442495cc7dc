#pragma once

#include <cstdint>

namespace Engine
{

// Names a shader program: a built-in one below or one added through
// ShaderRegistry. Plain data so materials need no renderer.
struct ShaderId
{
    std::uint16_t value = 0;
    bool operator==(const ShaderId&) const = default;
};

namespace BuiltinShader
{
// Directional light with shadows, hemisphere ambient, fog, emission, rim.
inline constexpr ShaderId Lit{0};
// Texture x colour x vertex colour, fogged; lines and sprites use it.
inline constexpr ShaderId Unlit{1};
// Vertical gradient by view direction plus an optional skyline texture band.
inline constexpr ShaderId Sky{2};
// Flat colour with a rim band between "_RimMin" and "_RimMax", fogged.
inline constexpr ShaderId Water{3};
// Unlit, unfogged, vertex colour x texture (defaults to a soft spot).
inline constexpr ShaderId Particle{4};
inline constexpr std::uint16_t cCount = 5;
} // namespace BuiltinShader

} // namespace Engine
