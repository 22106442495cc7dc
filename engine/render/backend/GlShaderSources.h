#pragma once

#include "engine/render/ShaderId.h"

#include <optional>
#include <string>

namespace Engine::GlShaderSources
{

struct Stages
{
    std::string vertex;
    std::string fragment;
};

// Feature switches compiled into a program (bit set).
inline constexpr unsigned cVariantMainTex = 1;
inline constexpr unsigned cVariantShadows = 2;
inline constexpr unsigned cVariantSoftShadows = 4;
inline constexpr unsigned cVariantRim = 8;
inline constexpr unsigned cVariantFog = 16;
// Rigidly skinned: attribute 4 names the vertex's bone in uBones.
inline constexpr unsigned cVariantSkinned = 32;
// Bones a skinned draw may have: 32 matrices are 128 of the 256 uniform
// vectors GLES 3.0 promises a vertex shader, the rest is ours.
inline constexpr int cMaxSkinBones = 32;

// Complete sources for `id` (built-in or registered) with the features of
// `variant`, for desktop GL 3.3 or GLSL ES 3.00 (only the version and
// precision lines differ).
std::optional<Stages> ForShader(ShaderId id, bool gles, unsigned variant);
// Depth-only, for the shadow map (skinned or not).
Stages ShadowDepth(bool gles, bool skinned = false);
// Flat magenta: what a material whose shader failed is drawn with.
Stages Error(bool gles);
// Prepends the version line (and ES precision) to a body.
std::string WithHeader(const std::string& body, bool gles, bool fragment);

} // namespace Engine::GlShaderSources
