#pragma once

#include "engine/render/ShaderId.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

enum class EShaderPropertyType
{
    Color,
    Float,
    Texture,
};

// What material files may set on each shader: authored names with their
// kind, so a typo or a colour given to a float is caught when the file is
// read, not as a silently ignored value on screen.
namespace ShaderProperties
{
struct Property
{
    const char* name;
    EShaderPropertyType type;
};

// A built-in shader by its name ("Lit", "Unlit", "Sky", "Water",
// "Particle") or a registered one.
std::optional<ShaderId> FindShader(std::string_view name);
std::string ShaderName(ShaderId shader);
// The built-in names, for messages.
std::string BuiltinNames();

// The properties `shader` reads. Registered shaders see the uniforms every
// built-in gets, so they accept every known property.
const std::vector<Property>& Of(ShaderId shader);
const Property* Find(ShaderId shader, std::string_view name);
std::string NamesOf(ShaderId shader);
const char* TypeName(EShaderPropertyType type);
} // namespace ShaderProperties

} // namespace Engine
