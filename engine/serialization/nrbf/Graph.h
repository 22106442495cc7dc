#pragma once

#include "engine/serialization/nrbf/RecordTypes.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace Engine::Nrbf
{

// An object graph as read from a stream: plain data, nothing is ever created
// from the type names it carries. Objects written inline (structs inside an
// array, objects nested in a member) are stored like every other object and
// reached through a Reference, so a consumer sees one uniform shape.

using ObjectId = std::int32_t;

struct MemberType
{
    EBinaryType mBinaryType = EBinaryType::Object;
    EPrimitiveType mPrimitive = EPrimitiveType::Null; // Primitive only
    std::string mClassName;                           // SystemClass and Class
    std::int32_t mLibraryId = 0;                      // Class only
};

struct Value
{
    enum class EKind
    {
        Null,
        Boolean,
        Int32,
        Reference,
    };

    EKind mKind = EKind::Null;
    bool mBoolean = false;
    std::int32_t mInt32 = 0;
    ObjectId mReference = 0;

    static Value Null() { return {}; }
    static Value Boolean(bool v) { return {EKind::Boolean, v, 0, 0}; }
    static Value Int32(std::int32_t v) { return {EKind::Int32, false, v, 0}; }
    static Value Reference(ObjectId id) { return {EKind::Reference, false, 0, id}; }
};

// Shared by every object that reuses it through a ClassWithId record, so a
// stream of such records costs only their values.
struct ClassMetadata
{
    std::string mName;
    std::int32_t mLibraryId = 0; // 0 for a system class
    std::vector<std::string> mMemberNames;
    std::vector<MemberType> mMemberTypes;
};

struct ClassObject
{
    std::size_t mMetadata = 0;  // index into Graph::Metadata()
    std::vector<Value> mValues; // one per member, in metadata order
};

struct ArrayObject
{
    MemberType mElementType;
    std::vector<Value> mElements;
};

struct StringObject
{
    std::string mValue;
};

using Object = std::variant<ClassObject, ArrayObject, StringObject>;

class Graph
{
public:
    ObjectId RootId() const { return mRootId; }

    // Null when there is no object with that id.
    const Object* Find(ObjectId id) const;
    const ClassObject* FindClass(ObjectId id) const;
    const ArrayObject* FindArray(ObjectId id) const;

    const ClassMetadata& MetadataOf(const ClassObject& object) const { return mMetadata[object.mMetadata]; }
    // The value of the named member, or null when the class has no such member.
    const Value* Member(const ClassObject& object, std::string_view name) const;

    const std::deque<ClassMetadata>& Metadata() const { return mMetadata; }
    const std::unordered_map<std::int32_t, std::string>& Libraries() const { return mLibraries; }
    std::size_t ObjectCount() const { return mObjects.size(); }

private:
    friend class GraphReader;

    ObjectId mRootId = 0;
    std::unordered_map<ObjectId, Object> mObjects;
    std::deque<ClassMetadata> mMetadata;
    std::unordered_map<std::int32_t, std::string> mLibraries;
};

} // namespace Engine::Nrbf
