/*
 * Turns the JSON text of a material into a Material, or into errors that each carry a path such as
 * $.blend. Read gives up at once when the text, the kind or the shader is wrong, because the
 * properties can only be judged against a known shader. After that, a bad blend, cull, queue or
 * property is noted and reading goes on, so one pass can report several. Textures come through the
 * lookup the caller hands in. Missing is separate: it gives a shared magenta material, which Read
 * does not fall back to by itself.
 */
#include "engine/render/MaterialFile.h"

#include "engine/render/ShaderProperties.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace Engine::MaterialFile
{
namespace
{
using Json = nlohmann::json;

// A number a float can hold (a larger one would not convert cleanly).
bool IsFloat(const Json& value)
{
    // The type test must come first, as get<double> throws on a value that is not a number.
    return value.is_number() && std::isfinite(value.get<double>()) &&
           std::fabs(value.get<double>()) <= double(std::numeric_limits<float>::max());
}

// Three or four numbers, the fourth being alpha. Their range is not limited, so components above 1
// pass.
bool IsColor(const Json& value)
{
    if (!value.is_array() || (value.size() != 3 && value.size() != 4))
        return false;
    for (const Json& c : value)
        if (!IsFloat(c))
            return false;
    return true;
}

// Words for the "got ..." part of messages. The kinds that parsed JSON can have are tested one by
// one, which leaves null for the end.
const char* KindOf(const Json& value)
{
    if (value.is_number())
        return "a number";
    if (value.is_string())
        return "a string";
    if (value.is_array())
        return "an array";
    if (value.is_object())
        return "an object";
    if (value.is_boolean())
        return "a boolean";
    return "null";
}

// The position in names becomes the enum's value, so the list must follow the enum's order:
// "Additive", third in the blend list, gives value 2. Matching is exact, so "additive" fails, and
// out is then left alone.
template <class E, std::size_t N>
bool EnumByName(const Json& value, const char* const (&names)[N], E& out)
{
    if (!value.is_string())
        return false;
    for (std::size_t i = 0; i < N; ++i)
        if (value.get<std::string>() == names[i])
        {
            out = static_cast<E>(i);
            return true;
        }
    return false;
}
} // namespace

MaterialPtr Read(std::string_view text, const std::string& file, const TextureLookup& textures,
                 LoadErrors& errors)
{
    // The caller's list may already hold errors from other files, so success is judged by whether
    // it grew, not by whether it is empty.
    const std::size_t errorsBefore = errors.size();
    const auto fail = [&](const std::string& path, std::string message) {
        errors.push_back({file, path, std::move(message)});
    };

    // The last argument turns exceptions off: bad text gives a discarded value, tested next.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded())
    {
        fail("$", "not valid JSON");
        return nullptr;
    }
    // The object test comes first because value() throws on other types. A missing kind is read as
    // null, which does not equal "material".
    if (!root.is_object() || root.value("kind", Json()) != "material")
    {
        fail("$", "a material file is {\"kind\": \"material\", \"shader\": name, \"properties\": {...}}");
        return nullptr;
    }
    const auto shaderName = root.find("shader");
    if (shaderName == root.end() || !shaderName->is_string())
    {
        fail("$.shader",
             "names the shader: one of " + ShaderProperties::BuiltinNames() + " or a registered one");
        return nullptr;
    }
    const std::optional<ShaderId> shader = ShaderProperties::FindShader(shaderName->get<std::string>());
    if (!shader)
    {
        fail("$.shader", "unknown shader \"" + shaderName->get<std::string>() +
                             "\" (built-in: " + ShaderProperties::BuiltinNames() + ")");
        return nullptr;
    }

    auto material = std::make_shared<Material>(root.value("name", file), *shader);
    for (auto it = root.begin(); it != root.end(); ++it)
    {
        const std::string& key = it.key();
        const std::string path = "$." + key;
        // These are handled outside the loop and are listed only so they are not reported as
        // unknown.
        if (key == "kind" || key == "shader" || key == "properties")
            continue;
        if (key == "name")
        {
            if (!it->is_string())
                fail(path, std::string("expected a string, got ") + KindOf(*it));
        }
        else if (key == "blend")
        {
            static const char* const names[] = {"Opaque", "Transparent", "Additive"};
            EBlendMode mode{};
            if (EnumByName(*it, names, mode))
                material->SetBlendMode(mode);
            else
                fail(path, "expected Opaque, Transparent or Additive");
        }
        else if (key == "cull")
        {
            static const char* const names[] = {"Back", "Front", "Off"};
            ECullMode mode{};
            if (EnumByName(*it, names, mode))
                material->SetCullMode(mode);
            else
                fail(path, "expected Back, Front or Off");
        }
        else if (key == "renderQueue")
        {
            // The range is checked at 64 bits before narrowing: 4294967297 cut down to 32 bits
            // would pass as 1. A number written as 3000.0 is not an integer to the parser and is
            // refused.
            if (it->is_number_integer() && it->get<std::int64_t>() >= 0 && it->get<std::int64_t>() <= 5000)
                material->SetRenderQueue(it->get<int>());
            else
                fail(path, "expected a whole number from 0 to 5000");
        }
        else
            fail(path, "unknown key \"" + key + "\" (name, shader, blend, cull, renderQueue, properties)");
    }

    // The block may be left out; no property is set then.
    const auto properties = root.find("properties");
    if (properties != root.end() && !properties->is_object())
        fail("$.properties", std::string("expected an object of properties, got ") + KindOf(*properties));
    else if (properties != root.end())
    {
        for (auto it = properties->begin(); it != properties->end(); ++it)
        {
            const std::string& name = it.key();
            const std::string path = "$.properties." + name;
            const ShaderProperties::Property* property = ShaderProperties::Find(*shader, name);
            if (property == nullptr)
            {
                fail(path, "shader " + ShaderProperties::ShaderName(*shader) + " has no property \"" + name +
                               "\" (it reads " + ShaderProperties::NamesOf(*shader) + ")");
                continue;
            }
            const Json& value = *it;
            switch (property->type)
            {
            case EShaderPropertyType::Color:
                if (!IsColor(value))
                {
                    fail(path, std::string("expected ") + ShaderProperties::TypeName(property->type) +
                                   ", got " + KindOf(value));
                    // Leaves only the switch, so the loop goes on with the next property.
                    break;
                }
                // Alpha is 1 when only three numbers are given: [1, 0.5, 0] becomes (1, 0.5, 0,
                // 1).
                material->SetColor(name,
                                   Color(value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                                         value.size() == 4 ? value[3].get<float>() : 1.0f));
                break;
            case EShaderPropertyType::Float:
                if (!IsFloat(value))
                {
                    fail(path, std::string("expected a number, got ") + KindOf(value));
                    break;
                }
                material->SetFloat(name, value.get<float>());
                break;
            case EShaderPropertyType::Texture:
            {
                if (!value.is_string())
                {
                    fail(path, std::string("expected a texture path, got ") + KindOf(value));
                    break;
                }
                std::string error;
                // The caller may pass an empty lookup; a texture is then an error with the general
                // text below, as no reason was filled in.
                TexturePtr texture = textures ? textures(value.get<std::string>(), error) : nullptr;
                if (!texture)
                {
                    fail(path, "texture \"" + value.get<std::string>() +
                                   "\": " + (error.empty() ? std::string("cannot be loaded here") : error));
                    break;
                }
                material->SetTexture(Material::PropertyToId(name), std::move(texture));
                break;
            }
            }
        }
    }
    // One new error is enough to drop the material, even if its other settings were fine.
    return errors.size() == errorsBefore ? material : nullptr;
}

MaterialPtr Missing()
{
    // Built on the first call and shared by every caller afterwards, so a change made to it shows
    // wherever it is used.
    static const MaterialPtr missing = []
    {
        auto material = std::make_shared<Material>("Missing", BuiltinShader::Unlit);
        material->SetColor(Color::Magenta());
        return material;
    }();
    return missing;
}

} // namespace Engine::MaterialFile
