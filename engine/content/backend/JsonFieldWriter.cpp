/*
 * Builds the JSON on a stack of open containers. The bottom object collects the outermost fields;
 * a list or record pushes its own container, is filled through the same visits, then is popped and
 * put into the one below.
 */
#include "engine/content/backend/JsonFieldWriter.h"

#include "engine/math/Math.h"
#include "engine/scene/LayerTable.h"

namespace Engine
{

JsonFieldWriter::JsonFieldWriter(RefNamer namer) : mNamer(std::move(namer))
{
    mStack.push_back(nlohmann::json::object());
}

void JsonFieldWriter::Put(const char* name, nlohmann::json value)
{
    // In an array the name is ignored and order alone places the value; in an object a repeated
    // name overwrites the earlier value.
    nlohmann::json& top = mStack.back();
    if (top.is_array())
        top.push_back(std::move(value));
    else
        top[name] = std::move(value);
}

void JsonFieldWriter::Visit(const char* name, glm::vec2& value)
{
    Put(name, nlohmann::json::array({value.x, value.y}));
}

void JsonFieldWriter::Visit(const char* name, glm::vec3& value)
{
    Put(name, nlohmann::json::array({value.x, value.y, value.z}));
}

void JsonFieldWriter::Visit(const char* name, glm::vec4& value)
{
    Put(name, nlohmann::json::array({value.x, value.y, value.z, value.w}));
}

void JsonFieldWriter::Visit(const char* name, glm::quat& value)
{
    // A rotation leaves as three numbers, the same shape as a vec3.
    const glm::vec3 euler = Math::ToEuler(value);
    Put(name, nlohmann::json::array({euler.x, euler.y, euler.z}));
}

void JsonFieldWriter::Visit(const char* name, LayerMask& value)
{
    nlohmann::json names = nlohmann::json::array();
    // Layers are written by name, so a set layer that has no name in the project's table is left
    // out.
    for (int layer = 0; layer < LayerTable::cCount; ++layer)
        if (value.Contains(layer) && !LayerTable::Project().LayerToName(layer).empty())
            names.push_back(LayerTable::Project().LayerToName(layer));
    Put(name, std::move(names));
}

void JsonFieldWriter::VisitRef(const char* name, RefBase& ref, const RefTarget&)
{
    // An empty std::function throws when called, so the namer is tested first; without one the
    // reference becomes null.
    const std::string id = ref.IsValid() && mNamer ? mNamer(ref) : std::string();
    Put(name, id.empty() ? nlohmann::json(nullptr) : nlohmann::json{{"ref", id}});
}

void JsonFieldWriter::VisitAsset(const char* name, AssetRefBase& asset)
{
    Put(name, asset.Path().empty() ? nlohmann::json(nullptr) : nlohmann::json(asset.Path()));
}

void JsonFieldWriter::VisitEnum(const char* name, std::int32_t& value, EnumNames names)
{
    // With three names, 1 is written as the second name, while 3 or -1 is written as the plain
    // number.
    if (value >= 0 && static_cast<std::size_t>(value) < names.count)
        Put(name, names.names[value]);
    else
        Put(name, value);
}

void JsonFieldWriter::VisitList(const char* name, ListAccess& list)
{
    // With an array on top, each element's Put() appends to it, including records, which close
    // into it.
    mStack.push_back(nlohmann::json::array());
    for (std::size_t i = 0; i < list.Size(); ++i)
        list.VisitElement(*this, i);
    // Popped before Put(), so that the list lands in its parent and not in itself.
    nlohmann::json done = std::move(mStack.back());
    mStack.pop_back();
    Put(name, std::move(done));
}

bool JsonFieldWriter::BeginRecord(const char* name)
{
    // EndRecord() gets no name, so it is kept here; nested records close innermost first, which a
    // stack matches.
    mRecordNames.emplace_back(name);
    mStack.push_back(nlohmann::json::object());
    return true;
}

void JsonFieldWriter::EndRecord()
{
    nlohmann::json done = std::move(mStack.back());
    mStack.pop_back();
    const std::string name = std::move(mRecordNames.back());
    mRecordNames.pop_back();
    Put(name.c_str(), std::move(done));
}

} // namespace Engine
