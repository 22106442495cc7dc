/*
 * Fills a record's fields from parsed JSON as its reflection visits them. The top of mStack is the
 * object or array being read: Take looks a name up there and gives its path for messages, then the
 * visit checks the kind and converts. A missing field leaves its value as it was. Problems are
 * added to the caller's error list and reading goes on, so one pass can report several. VisitList
 * and BeginRecord push a frame for nested data, and names nobody asked for are reported by
 * EndRecord, or by Finish for the outermost record.
 */
#include "engine/scenes/backend/JsonFieldReader.h"

#include "engine/io/backend/JsonText.h"
#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scenes/Resources.h"

#include <fmt/format.h>

namespace Engine
{
namespace
{
const char* KindOf(const nlohmann::json& json)
{
    switch (json.type())
    {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::boolean:
        return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
        return "a number";
    case nlohmann::json::value_t::string:
        return "a string";
    case nlohmann::json::value_t::array:
        return "an array";
    case nlohmann::json::value_t::object:
        return "an object";
    default:
        return "something else";
    }
}
} // namespace

// Keeps a pointer to `fields` and a reference to `errors`, so both must outlive the reader. The
// first frame is pushed even if `fields` is not an object, because Take reads the top of the stack
// without a test.
JsonFieldReader::JsonFieldReader(const nlohmann::json& fields, std::string path, std::string file,
                                 LoadErrors& errors, Resources* resources, RefResolver resolver)
    : mFile(std::move(file)), mErrors(errors), mResources(resources), mResolver(std::move(resolver))
{
    mStack.push_back({&fields, std::move(path), {}});
    if (!fields.is_object())
        Error(mStack.back().path, std::string("expected an object of fields, got ") + KindOf(fields));
}

void JsonFieldReader::Error(const std::string& path, std::string message)
{
    mErrors.push_back({mFile, path, std::move(message)});
}

// Null means the field is absent, and callers then leave their value alone. A JSON null is a found
// field and gives a pointer.
const nlohmann::json* JsonFieldReader::Take(const char* name, std::string& path)
{
    Frame& frame = mStack.back();
    if (frame.value->is_array())
    {
        // Elements are visited as "[i]".
        std::size_t index = std::strtoul(name + 1, nullptr, 10);
        // For "[2]", strtoul starts behind the bracket and gives 2, and "$.array" becomes
        // "$.array[2]".
        path = frame.path + name;
        return index < frame.value->size() ? &(*frame.value)[index] : nullptr;
    }
    if (!frame.value->is_object())
        return nullptr;
    auto found = frame.value->find(name);
    if (found == frame.value->end())
        return nullptr;
    // Marked before the kind is checked, so a field of the wrong kind is not reported as unknown
    // too.
    frame.seen.insert(name);
    path = frame.path + "." + name;
    return &*found;
}

void JsonFieldReader::CheckUnknown(const Frame& frame)
{
    if (!frame.value->is_object())
        return;
    for (auto it = frame.value->begin(); it != frame.value->end(); ++it)
        if (!frame.seen.contains(it.key()))
            Error(frame.path + "." + it.key(), "unknown field \"" + it.key() + "\"");
}

// Call once, after the record has been reflected: earlier, fields not visited yet would count as
// unknown.
void JsonFieldReader::Finish()
{
    if (!mStack.empty())
        CheckUnknown(mStack.front());
}

void JsonFieldReader::Visit(const char* name, bool& value)
{
    std::string path;
    if (const nlohmann::json* json = Take(name, path))
    {
        if (json->is_boolean())
            value = json->get<bool>();
        else
            Error(path, std::string("expected a boolean, got ") + KindOf(*json));
    }
}

void JsonFieldReader::Visit(const char* name, std::int32_t& value)
{
    std::string path;
    if (const nlohmann::json* json = Take(name, path))
    {
        if (json->is_number_integer() && json->get<std::int64_t>() >= INT32_MIN &&
            json->get<std::int64_t>() <= INT32_MAX)
            value = static_cast<std::int32_t>(json->get<std::int64_t>());
        else
            Error(path, std::string("expected a whole number that fits 32 bits, got ") + KindOf(*json));
    }
}

void JsonFieldReader::Visit(const char* name, float& value)
{
    std::string path;
    if (const nlohmann::json* json = Take(name, path))
    {
        if (json->is_number() && !JsonToFloat(*json, value))
            Error(path, "the number does not fit a float");
        else if (!json->is_number())
            Error(path, std::string("expected a number, got ") + KindOf(*json));
    }
}

void JsonFieldReader::Visit(const char* name, std::string& value)
{
    std::string path;
    if (const nlohmann::json* json = Take(name, path))
    {
        if (json->is_string())
            value = json->get<std::string>();
        else
            Error(path, std::string("expected a string, got ") + KindOf(*json));
    }
}

// Reads between `minimum` and N numbers into `out` and stops at the first bad one, which can leave
// `out` half filled. The callers therefore pass a local array and copy it only on true. Entries
// beyond a shorter array keep the caller's defaults.
template <int N>
bool JsonFieldReader::ReadFloats(const nlohmann::json& json, const std::string& path, float (&out)[N],
                                 int minimum)
{
    if (!json.is_array() || json.size() < static_cast<std::size_t>(minimum) || json.size() > N)
    {
        Error(path, minimum == N ? fmt::format("expected an array of {} numbers", N)
                                 : fmt::format("expected an array of {} to {} numbers", minimum, N));
        return false;
    }
    for (std::size_t i = 0; i < json.size(); ++i)
    {
        if (!json[i].is_number())
        {
            Error(fmt::format("{}[{}]", path, i), std::string("expected a number, got ") + KindOf(json[i]));
            return false;
        }
        if (!JsonToFloat(json[i], out[i]))
        {
            Error(fmt::format("{}[{}]", path, i), "the number does not fit a float");
            return false;
        }
    }
    return true;
}

void JsonFieldReader::Visit(const char* name, glm::vec2& value)
{
    std::string path;
    if (const nlohmann::json* json = Take(name, path))
    {
        float v[2] = {};
        if (ReadFloats(*json, path, v, 2))
            value = {v[0], v[1]};
    }
}

void JsonFieldReader::Visit(const char* name, glm::vec3& value)
{
    std::string path;
    if (const nlohmann::json* json = Take(name, path))
    {
        float v[3] = {};
        if (ReadFloats(*json, path, v, 3))
            value = {v[0], v[1], v[2]};
    }
}

void JsonFieldReader::Visit(const char* name, glm::vec4& value)
{
    std::string path;
    if (const nlohmann::json* json = Take(name, path))
    {
        // Colours may leave out alpha.
        float v[4] = {0, 0, 0, 1};
        // [1, 0.5, 0] gives (1, 0.5, 0, 1), and a fourth number replaces the last 1.
        if (ReadFloats(*json, path, v, 3))
            value = {v[0], v[1], v[2], v[3]};
    }
}

void JsonFieldReader::Visit(const char* name, glm::quat& value)
{
    std::string path;
    if (const nlohmann::json* json = Take(name, path))
    {
        // Rotations are authored as Euler degrees.
        float v[3] = {};
        if (ReadFloats(*json, path, v, 3))
            value = Math::FromEuler({v[0], v[1], v[2]});
    }
}

// Takes a mask name or an array of layer names. Both are resolved into a local mask, so an unknown
// name leaves the field unchanged.
void JsonFieldReader::Visit(const char* name, LayerMask& value)
{
    std::string path;
    const nlohmann::json* json = Take(name, path);
    if (!json)
        return;
    if (json->is_string())
    {
        // A query mask of the project, by name ("Shoot").
        LayerMask named;
        if (LayerTable::Project().FindNamedMask(json->get<std::string>(), named))
            value = named;
        else
            Error(path,
                  "query mask \"" + json->get<std::string>() + "\" is not in the project's layer table");
        return;
    }
    if (!json->is_array())
    {
        Error(path, std::string("expected an array of layer names or a mask name, got ") + KindOf(*json));
        return;
    }
    LayerMask mask;
    for (std::size_t i = 0; i < json->size(); ++i)
    {
        const nlohmann::json& entry = (*json)[i];
        const int layer = entry.is_string() ? LayerTable::Project().FindLayer(entry.get<std::string>()) : -1;
        if (layer < 0)
        {
            Error(fmt::format("{}[{}]", path, i),
                  entry.is_string()
                      ? "layer \"" + entry.get<std::string>() + "\" is not in the project's layer table"
                      : std::string("expected a layer name, got ") + KindOf(entry));
            return;
        }
        // Each layer is one bit: layers 0 and 3 add 1 and 8.
        mask.bits |= 1u << layer;
    }
    value = mask;
}

// Takes null to clear, {"ref": id} for an object found by the resolver, or {"asset": path} for a
// template. On an error the reference stays as it was.
void JsonFieldReader::VisitRef(const char* name, RefBase& ref, const RefTarget& target)
{
    std::string path;
    const nlohmann::json* json = Take(name, path);
    if (!json)
        return;
    if (json->is_null())
    {
        ref.Reset();
        return;
    }
    if (json->is_object() && json->size() == 1 && json->contains("ref") && (*json)["ref"].is_string())
    {
        std::string error;
        Object* found = mResolver ? mResolver((*json)["ref"].get<std::string>(), target, error) : nullptr;
        if (!found)
            Error(path + ".ref", error.empty() ? "dangling reference" : error);
        else
            ref = RefBase(found->Id());
        return;
    }
    if (json->is_object() && json->size() == 1 && json->contains("asset") && (*json)["asset"].is_string())
    {
        if (target.type != typeid(GameObject))
        {
            Error(path, std::string("only object references can name a template, not ") + target.type.name());
            return;
        }
        if (!mResources)
        {
            Error(path, "templates cannot be referenced here");
            return;
        }
        // Kept apart so that, when the template cannot be had, the error at this field comes first
        // and the template's own errors follow it.
        LoadErrors templateErrors;
        Ref<GameObject> found = mResources->Template((*json)["asset"].get<std::string>(), templateErrors);
        if (!found)
        {
            Error(path + ".asset",
                  "missing or broken template \"" + (*json)["asset"].get<std::string>() + "\"");
            for (LoadError& inner : templateErrors)
                mErrors.push_back(std::move(inner));
            return;
        }
        ref = found;
        return;
    }
    Error(path, std::string("expected null, {\"ref\": id} or {\"asset\": path}, got ") + KindOf(*json));
}

// null clears the field. A path is loaded by the field's own asset type, and a failed load leaves
// the field as it was.
void JsonFieldReader::VisitAsset(const char* name, AssetRefBase& asset)
{
    std::string path;
    const nlohmann::json* json = Take(name, path);
    if (!json)
        return;
    if (json->is_null())
    {
        asset.Assign({}, nullptr);
        return;
    }
    if (!json->is_string())
    {
        Error(path, std::string("expected an asset path, got ") + KindOf(*json));
        return;
    }
    if (!mResources)
    {
        Error(path, "assets cannot be loaded here");
        return;
    }
    std::string error;
    std::shared_ptr<void> resource = mResources->LoadAsset(asset.Type(), json->get<std::string>(), error);
    if (!resource)
        Error(path,
              "cannot load asset \"" + json->get<std::string>() + "\"" + (error.empty() ? "" : ": " + error));
    else
        asset.Assign(json->get<std::string>(), std::move(resource));
}

// The range is checked after the value is stored, so 12 for a range of 0 to 10 is reported and
// also kept in the field, not clamped. Take is called again only to learn whether the field is
// present: a default that the file does not override is not checked.
void JsonFieldReader::VisitRange(const char* name, float& value, float min, float max)
{
    Visit(name, value);
    std::string path;
    // Written as a negated test so that a NaN would fail it as well.
    if (Take(name, path) && !(value >= min && value <= max))
        Error(path, fmt::format("{} is out of range: expected {} to {}", value, min, max));
}

void JsonFieldReader::VisitRange(const char* name, std::int32_t& value, std::int32_t min, std::int32_t max)
{
    Visit(name, value);
    std::string path;
    if (Take(name, path) && (value < min || value > max))
        Error(path, fmt::format("{} is out of range: expected {} to {}", value, min, max));
}

// The stored value is the position in `names`: with the names A, B and C, "B" stores 1. The names
// must therefore be in the order of the enum's values, starting at 0. A number or an unknown name
// is refused with the list of allowed names.
void JsonFieldReader::VisitEnum(const char* name, std::int32_t& value, EnumNames names)
{
    std::string path;
    const nlohmann::json* json = Take(name, path);
    if (!json)
        return;
    if (json->is_string())
    {
        const std::string text = json->get<std::string>();
        for (std::size_t i = 0; i < names.count; ++i)
        {
            if (text == names.names[i])
            {
                value = static_cast<std::int32_t>(i);
                return;
            }
        }
    }
    std::string allowed;
    for (std::size_t i = 0; i < names.count; ++i)
        allowed += (i ? ", " : "") + std::string(names.names[i]);
    Error(path, "expected one of " + allowed);
}

// The list takes the array's length first, so an empty array empties it. The pushed frame lets
// each element be looked up by its "[i]" name, and a bad element is reported without stopping the
// others.
void JsonFieldReader::VisitList(const char* name, ListAccess& list)
{
    std::string path;
    const nlohmann::json* json = Take(name, path);
    if (!json)
        return;
    if (!json->is_array())
    {
        Error(path, std::string("expected an array, got ") + KindOf(*json));
        return;
    }
    list.Resize(json->size());
    mStack.push_back({json, path, {}});
    for (std::size_t i = 0; i < json->size(); ++i)
        list.VisitElement(*this, i);
    mStack.pop_back();
}

// On true a frame is pushed, and EndRecord must follow. On false nothing was pushed, and an
// EndRecord would pop the enclosing record's frame.
bool JsonFieldReader::BeginRecord(const char* name)
{
    std::string path;
    const nlohmann::json* json = Take(name, path);
    if (!json)
        return false;
    if (!json->is_object())
    {
        Error(path, std::string("expected an object, got ") + KindOf(*json));
        return false;
    }
    mStack.push_back({json, path, {}});
    return true;
}

void JsonFieldReader::EndRecord()
{
    CheckUnknown(mStack.back());
    mStack.pop_back();
}

} // namespace Engine
