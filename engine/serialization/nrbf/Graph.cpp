/*
 * Looks up objects by id and member values by name; the typed finders return null both for a
 * missing id and for an object of another kind.
 */
#include "engine/serialization/nrbf/Graph.h"

namespace Engine::Nrbf
{

const Object* Graph::Find(ObjectId id) const
{
    auto it = mObjects.find(id);
    return it == mObjects.end() ? nullptr : &it->second;
}

const ClassObject* Graph::FindClass(ObjectId id) const
{
    const Object* object = Find(id);
    return object ? std::get_if<ClassObject>(object) : nullptr;
}

const ArrayObject* Graph::FindArray(ObjectId id) const
{
    const Object* object = Find(id);
    return object ? std::get_if<ArrayObject>(object) : nullptr;
}

const Value* Graph::Member(const ClassObject& object, std::string_view name) const
{
    const ClassMetadata& metadata = MetadataOf(object);
    // Names and values run in parallel, so the index of the name is also the index of the value.
    for (std::size_t i = 0; i < metadata.mMemberNames.size(); ++i)
        if (metadata.mMemberNames[i] == name)
            return &object.mValues[i];
    return nullptr;
}

} // namespace Engine::Nrbf
