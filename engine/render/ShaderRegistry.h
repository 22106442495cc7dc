#pragma once

#include "engine/render/ShaderId.h"

#include <optional>
#include <string>
#include <string_view>

namespace Engine
{

// Shaders beyond the built-in ones. Sources are GLSL bodies without the
// version line: the renderer adds "#version 330 core" on desktop or
// "#version 300 es" plus precision lines on GLES, so write to the common
// subset (in/out, texture(), layout(location) on attributes). Both stages
// see the same uniforms as the built-ins (see backend/GlShaderSources.cpp).
// A source that fails to compile logs the compiler's message and draws in
// magenta.
namespace ShaderRegistry
{
struct Source
{
    std::string name;
    std::string vertex;
    std::string fragment;
};

ShaderId Register(std::string name, std::string vertexBody, std::string fragmentBody);
std::optional<ShaderId> Find(std::string_view name);
// Custom shaders only; built-ins answer nullopt.
std::optional<Source> Get(ShaderId id);
} // namespace ShaderRegistry

} // namespace Engine
