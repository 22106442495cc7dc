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

// Complete sources for `id` (built-in or registered), for desktop GL 3.3 or
// GLSL ES 3.00 (only the version and precision lines differ).
std::optional<Stages> ForShader(ShaderId id, bool gles);
// Depth-only, for the shadow map.
Stages ShadowDepth(bool gles);
// Flat magenta: what a material whose shader failed is drawn with.
Stages Error(bool gles);
// Prepends the version line (and ES precision) to a body.
std::string WithHeader(const std::string& body, bool gles, bool fragment);

} // namespace Engine::GlShaderSources
