/*
 * Tells which properties a material may set on a shader, and translates shaders between names and
 * ids. Built-in names sit in an array indexed by id, and whatever is not found there is passed on
 * to ShaderRegistry. Property lookups go through one table function, which gives a built-in shader
 * its own list and any other id the combined one. Those lists are function-local statics, so
 * references and pointers into them stay valid after the call.
 */
#include "engine/render/ShaderProperties.h"

#include "engine/render/ShaderRegistry.h"

#include <array>

namespace Engine::ShaderProperties
{
namespace
{
// The order must follow the ids in BuiltinShader: "Water" is at index 3 because its id is 3. The
// size is fixed by cCount, so a name left out would become a null pointer here.
constexpr std::array<const char*, BuiltinShader::cCount> cBuiltinNames = {"Lit", "Unlit", "Sky", "Water",
                                                                          "Particle"};

using T = EShaderPropertyType;

// Kept beside the shader sources' uniform use: a property listed here
// must reach its shader (the material pixel test holds them together).
const std::vector<Property>& Table(std::uint16_t shader)
{
    static const std::vector<Property> lit = {{"_Color", T::Color},
                                              {"_MainTex", T::Texture},
                                              {"_EmissionColor", T::Color},
                                              {"_RimColor", T::Color},
                                              {"_RimPower", T::Float}};
    static const std::vector<Property> unlit = {
        {"_Color", T::Color}, {"_MainTex", T::Texture}, {"_EmissionColor", T::Color}};
    static const std::vector<Property> sky = {{"_Color", T::Color},
                                              {"_HorizonColor", T::Color},
                                              {"_GradientHeight", T::Float},
                                              {"_MainTex", T::Texture}};
    static const std::vector<Property> water = {{"_Color", T::Color},
                                                {"_MainTex", T::Texture},
                                                {"_RimColor", T::Color},
                                                {"_RimMin", T::Float},
                                                {"_RimMax", T::Float}};
    static const std::vector<Property> particle = {{"_Color", T::Color}, {"_MainTex", T::Texture}};
    // The union of the five lists above. A property added to one of them must be added here too,
    // or registered shaders will not accept it.
    static const std::vector<Property> all = {
        {"_Color", T::Color},    {"_MainTex", T::Texture},    {"_EmissionColor", T::Color},
        {"_RimColor", T::Color}, {"_RimPower", T::Float},     {"_RimMin", T::Float},
        {"_RimMax", T::Float},   {"_HorizonColor", T::Color}, {"_GradientHeight", T::Float}};
    switch (shader)
    {
    case BuiltinShader::Lit.value:
        return lit;
    case BuiltinShader::Unlit.value:
        return unlit;
    case BuiltinShader::Sky.value:
        return sky;
    case BuiltinShader::Water.value:
        return water;
    case BuiltinShader::Particle.value:
        return particle;
    // Ids from 5 upwards end here, without a check that such a shader was registered.
    default:
        return all;
    }
}
} // namespace

std::optional<ShaderId> FindShader(std::string_view name)
{
    // Built-ins are searched first, so their names win over a registered shader of the same name.
    // The match is exact, including case.
    for (std::size_t i = 0; i < cBuiltinNames.size(); ++i)
        if (name == cBuiltinNames[i])
            return ShaderId{static_cast<std::uint16_t>(i)};
    return ShaderRegistry::Find(name);
}

std::string ShaderName(ShaderId shader)
{
    if (shader.value < BuiltinShader::cCount)
        return cBuiltinNames[shader.value];
    if (auto source = ShaderRegistry::Get(shader))
        return source->name;
    return "<unknown shader>";
}

std::string BuiltinNames()
{
    std::string names;
    for (const char* name : cBuiltinNames)
        names += (names.empty() ? "" : ", ") + std::string(name);
    return names;
}

const std::vector<Property>& Of(ShaderId shader)
{
    return Table(shader.value);
}

// Returns null when the shader does not list the property: Find(Water, "_RimPower") is null, as
// Water has "_RimMin" and "_RimMax" instead. The pointer refers to the static list and must not be
// deleted.
const Property* Find(ShaderId shader, std::string_view name)
{
    for (const Property& property : Of(shader))
        if (name == property.name)
            return &property;
    return nullptr;
}

std::string NamesOf(ShaderId shader)
{
    std::string names;
    for (const Property& property : Of(shader))
        names += (names.empty() ? "" : ", ") + std::string(property.name);
    return names;
}

const char* TypeName(EShaderPropertyType type)
{
    switch (type)
    {
    case EShaderPropertyType::Color:
        return "a colour [r, g, b] or [r, g, b, a]";
    case EShaderPropertyType::Float:
        return "a number";
    case EShaderPropertyType::Texture:
        return "a texture path";
    }
    // Reached only by a value outside the enumerators; leaving out a default case lets compilers
    // warn when a new type is not handled.
    return "?";
}

} // namespace Engine::ShaderProperties
