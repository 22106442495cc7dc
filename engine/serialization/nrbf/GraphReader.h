#pragma once

#include "engine/serialization/nrbf/ByteReader.h"
#include "engine/serialization/nrbf/Graph.h"
#include "engine/serialization/nrbf/ReadLimits.h"
#include "engine/serialization/nrbf/Result.h"

#include <cstddef>
#include <span>
#include <string>
#include <unordered_map>

namespace Engine::Nrbf
{

// Reads a whole stream into a Graph. It accepts the record kinds a typed
// BinaryFormatter stream of plain classes, generic collections and object
// arrays uses (header, libraries, classes with members and types, metadata
// reuse, strings, single-dimension object arrays, boxed and Int32/Boolean
// primitives, references, nulls, message end) and refuses everything else.
// References are resolved after the last record; a reference to a missing
// object or a cycle reachable from the root is an error. Bytes after the
// message end are ignored, as the .NET reader ignores them.
class GraphReader
{
public:
    static Result<Graph> Read(std::span<const std::byte> data, const ReadLimits& limits = {});

private:
    GraphReader(std::span<const std::byte> data, const ReadLimits& limits) : mIn(data), mLimits(limits) {}

    enum class EPlace
    {
        TopLevel,
        Member,
        Element,
    };

    bool ReadStream();
    bool ReadHeader();
    // Reads the next record's kind, consuming any library records first.
    bool ReadRecordType(ERecordType& out);
    bool ReadLibrary();
    bool ReadObjectRecord(ERecordType type, std::size_t depth, ObjectId& id);
    bool ReadClass(ERecordType type, std::size_t depth, ObjectId& id);
    bool ReadClassMetadata(ERecordType type, ClassMetadata& out);
    bool ReadMemberTypeInfo(EBinaryType binaryType, MemberType& out, const std::string& what);
    bool ReadStringObject(ObjectId& id);
    bool ReadBinaryArray(std::size_t depth, ObjectId& id);
    bool ReadArraySingleObject(std::size_t depth, ObjectId& id);
    bool ReadElements(ObjectId id, ArrayObject& array, std::size_t length, std::size_t depth);
    bool ReadPrimitive(EPrimitiveType type, Value& out, const std::string& what);
    // One value of a member (place == Member) or an element (Element): a
    // primitive, or a record that refers to, holds or nulls an object.
    // nullRun receives the count of a null-run record (elements only).
    bool ReadValue(const MemberType& type, EPlace place, Value& out, std::size_t& nullRun, std::size_t depth,
                   const std::string& what);
    bool ClaimId(ObjectId id, const char* what);
    bool CountValue();
    bool Resolve();
    bool CheckAcyclic();

    bool Fail(std::string message);

    ByteReader mIn;
    const ReadLimits& mLimits;
    Graph mGraph;
    std::unordered_map<ObjectId, std::size_t> mMetadataOf; // object id -> its metadata index
    std::size_t mRecords = 0;
    std::size_t mValues = 0;
};

} // namespace Engine::Nrbf
