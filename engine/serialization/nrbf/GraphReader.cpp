/*
 * Parses a binary-formatter stream into a Graph in one forward pass and then checks the result as
 * a whole. ReadStream takes the header and the top-level records; ReadObjectRecord, the class and
 * array readers and ReadValue call each other for objects written inside others. Objects, class
 * layouts and libraries gather in shared maps as they arrive, while references stay bare ids until
 * Resolve checks them, since a target may come later in the stream. A failure travels up as false,
 * with its message kept in the ByteReader.
 */
#include "engine/serialization/nrbf/GraphReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace Engine::Nrbf
{
namespace
{

// Takes the raw byte, so a value outside the enum can still be reported, as its number followed by
// "(unknown)".
std::string RecordName(std::uint8_t type)
{
    switch (static_cast<ERecordType>(type))
    {
    case ERecordType::SerializationHeader:
        return "SerializationHeader";
    case ERecordType::ClassWithId:
        return "ClassWithId";
    case ERecordType::SystemClassWithMembers:
        return "SystemClassWithMembers";
    case ERecordType::ClassWithMembers:
        return "ClassWithMembers";
    case ERecordType::SystemClassWithMembersAndTypes:
        return "SystemClassWithMembersAndTypes";
    case ERecordType::ClassWithMembersAndTypes:
        return "ClassWithMembersAndTypes";
    case ERecordType::BinaryObjectString:
        return "BinaryObjectString";
    case ERecordType::BinaryArray:
        return "BinaryArray";
    case ERecordType::MemberPrimitiveTyped:
        return "MemberPrimitiveTyped";
    case ERecordType::MemberReference:
        return "MemberReference";
    case ERecordType::ObjectNull:
        return "ObjectNull";
    case ERecordType::MessageEnd:
        return "MessageEnd";
    case ERecordType::BinaryLibrary:
        return "BinaryLibrary";
    case ERecordType::ObjectNullMultiple256:
        return "ObjectNullMultiple256";
    case ERecordType::ObjectNullMultiple:
        return "ObjectNullMultiple";
    case ERecordType::ArraySinglePrimitive:
        return "ArraySinglePrimitive";
    case ERecordType::ArraySingleObject:
        return "ArraySingleObject";
    case ERecordType::ArraySingleString:
        return "ArraySingleString";
    case ERecordType::MethodCall:
        return "MethodCall";
    case ERecordType::MethodReturn:
        return "MethodReturn";
    }
    return fmt::format("{} (unknown)", type);
}

// The class records ReadClass can parse. The two kinds without member types are missing because
// ReadRecordType already refuses them.
bool IsClassRecord(ERecordType type)
{
    return type == ERecordType::ClassWithId || type == ERecordType::SystemClassWithMembersAndTypes ||
           type == ERecordType::ClassWithMembersAndTypes;
}

bool IsArrayRecord(ERecordType type)
{
    return type == ERecordType::BinaryArray || type == ERecordType::ArraySingleObject;
}

// Which records may stand for a value whose declared type is `type`: the
// pairings the .NET writer produces, nothing wider.
bool RecordFitsType(ERecordType record, EBinaryType type)
{
    switch (record)
    {
    // These fit every declared type. The kind of object a reference leads to is not compared with
    // the declaration; Resolve only checks that the target exists.
    case ERecordType::ObjectNull:
    case ERecordType::MemberReference:
        return true;
    case ERecordType::BinaryObjectString:
        return type == EBinaryType::String || type == EBinaryType::Object;
    case ERecordType::MemberPrimitiveTyped:
        return type == EBinaryType::Object;
    default:
        break;
    }
    // An ObjectArray slot takes array records but no class records, while the other three types
    // take both.
    if (IsClassRecord(record) || IsArrayRecord(record))
        return type == EBinaryType::Object || type == EBinaryType::SystemClass ||
               type == EBinaryType::Class || (IsArrayRecord(record) && type == EBinaryType::ObjectArray);
    // A null run ends up here when it stands for a class member, because ReadValue handles runs
    // for array elements only. MessageEnd in place of a value is refused here too.
    return false;
}

const char* BinaryTypeName(EBinaryType type)
{
    switch (type)
    {
    case EBinaryType::Primitive:
        return "Primitive";
    case EBinaryType::String:
        return "String";
    case EBinaryType::Object:
        return "Object";
    case EBinaryType::SystemClass:
        return "SystemClass";
    case EBinaryType::Class:
        return "Class";
    case EBinaryType::ObjectArray:
        return "ObjectArray";
    case EBinaryType::StringArray:
        return "StringArray";
    case EBinaryType::PrimitiveArray:
        return "PrimitiveArray";
    }
    return "?";
}

} // namespace

Result<Graph> GraphReader::Read(std::span<const std::byte> data, const ReadLimits& limits)
{
    if (data.empty())
        return Result<Graph>::Fail("empty stream");
    if (data.size() > limits.mMaxInputBytes)
        return Result<Graph>::Fail(fmt::format("stream of {} bytes is larger than the {} allowed",
                                               data.size(), limits.mMaxInputBytes));
    // Each call uses its own reader, and the graph is moved out only after every check has passed,
    // so a caller never receives a partly read one.
    GraphReader reader(data, limits);
    if (!reader.ReadStream())
        return Result<Graph>::Fail(reader.mIn.Error());
    return Result<Graph>::Ok(std::move(reader.mGraph));
}

// Prefixes the cursor position, which is just past the bytes already consumed, so the offending
// field usually ends at that offset. ByteReader keeps the first message only.
bool GraphReader::Fail(std::string message)
{
    return mIn.Fail(fmt::format("at byte {}: {}", mIn.Offset(), message));
}

bool GraphReader::ReadStream()
{
    if (!ReadHeader())
        return false;
    for (;;)
    {
        ERecordType type{};
        if (!ReadRecordType(type))
            return false;
        if (type == ERecordType::MessageEnd)
            break;
        // At the top level only records that define an object with an id make sense. Nulls,
        // references and boxed primitives need a member or element to hold them.
        if (!IsClassRecord(type) && !IsArrayRecord(type) && type != ERecordType::BinaryObjectString)
            return Fail(fmt::format("{} record where an object record was expected",
                                    RecordName(static_cast<std::uint8_t>(type))));
        ObjectId id = 0;
        // Top-level objects have depth 1. The id is not needed here because the object has already
        // been stored under it.
        if (!ReadObjectRecord(type, 1, id))
            return false;
    }
    // Resolve goes first so that a dangling reference is reported; the cycle walk would treat a
    // missing object as one without values and pass over it silently.
    return Resolve() && CheckAcyclic();
}

bool GraphReader::ReadHeader()
{
    std::uint8_t type = 0;
    // Read directly, because ReadRecordType refuses a header record; that way a header is accepted
    // only at the start of the stream.
    if (!mIn.ReadByte(type))
        return false;
    if (type != static_cast<std::uint8_t>(ERecordType::SerializationHeader))
        return Fail(
            fmt::format("not a binary-formatter stream: starts with a record of kind {} instead of a header",
                        RecordName(type)));
    std::int32_t rootId = 0, headerId = 0, major = 0, minor = 0;
    // The order of the four fields is fixed by the format. headerId is read only to move the
    // cursor past it and is neither checked nor kept.
    if (!mIn.ReadInt32(rootId) || !mIn.ReadInt32(headerId) || !mIn.ReadInt32(major) || !mIn.ReadInt32(minor))
        return false;
    if (major != 1 || minor != 0)
        return Fail(fmt::format("unsupported format version {}.{}", major, minor));
    // ClaimId never lets an object take id 0, so a root of 0 could not be found later.
    if (rootId == 0)
        return Fail("the header names no root object");
    mGraph.mRootId = rootId;
    // The header did not pass through ReadRecordType, so it is counted against the record limit
    // here.
    ++mRecords;
    return true;
}

// Returns the next record kind its callers may have to handle. Library records are consumed inside
// the loop, so they may stand before any record, even between the values of an object, without the
// callers noticing.
bool GraphReader::ReadRecordType(ERecordType& out)
{
    for (;;)
    {
        // Counted before the byte is read and for libraries too, so a stream made only of library
        // records also hits the limit.
        if (++mRecords > mLimits.mMaxRecords)
            return Fail(fmt::format("more than {} records", mLimits.mMaxRecords));
        std::uint8_t type = 0;
        if (!mIn.ReadByte(type))
            return false;
        if (type == static_cast<std::uint8_t>(ERecordType::BinaryLibrary))
        {
            if (!ReadLibrary())
                return false;
            continue;
        }
        switch (static_cast<ERecordType>(type))
        {
        // Being listed here only means the kind is known to the reader; whether it fits its place
        // is decided by ReadStream or ReadValue.
        case ERecordType::ClassWithId:
        case ERecordType::SystemClassWithMembersAndTypes:
        case ERecordType::ClassWithMembersAndTypes:
        case ERecordType::BinaryObjectString:
        case ERecordType::BinaryArray:
        case ERecordType::MemberPrimitiveTyped:
        case ERecordType::MemberReference:
        case ERecordType::ObjectNull:
        case ERecordType::MessageEnd:
        case ERecordType::ObjectNullMultiple256:
        case ERecordType::ObjectNullMultiple:
        case ERecordType::ArraySingleObject:
            out = static_cast<ERecordType>(type);
            return true;
        default:
            // The kind byte is already consumed, so the offset is stepped back by one to name that
            // byte. Fail would name the one after it.
            mIn.Fail(fmt::format("at byte {}: a record of kind {} is not accepted", mIn.Offset() - 1,
                                 RecordName(type)));
            return false;
        }
    }
}

bool GraphReader::ReadLibrary()
{
    std::int32_t id = 0;
    std::string name;
    if (!mIn.ReadInt32(id) || !mIn.ReadString(name, mLimits.mMaxStringBytes))
        return false;
    // Id 0 marks a system class in ClassMetadata, so a library may not use it.
    if (id == 0)
        return Fail("library with id 0");
    // emplace leaves an existing entry alone and returns false in second, which is how a repeated
    // id shows up.
    if (!mGraph.mLibraries.emplace(id, std::move(name)).second)
        return Fail(fmt::format("library id {} used twice", id));
    return true;
}

// Reserves an id with an empty placeholder before the object's values are read, so an object
// nested inside it that carries the same id fails at once. The caller replaces the placeholder
// when the object is complete.
bool GraphReader::ClaimId(ObjectId id, const char* what)
{
    if (id == 0)
        return Fail(fmt::format("{} with object id 0", what));
    if (!mGraph.mObjects.emplace(id, Object{}).second)
        return Fail(fmt::format("object id {} used twice", id));
    return true;
}

// Charges one value slot, whether a member or an element. ReadElements adds the further nulls of a
// run itself.
bool GraphReader::CountValue()
{
    if (++mValues > mLimits.mMaxValues)
        return Fail(fmt::format("more than {} values", mLimits.mMaxValues));
    return true;
}

// The depth limit bounds the recursion through ReadValue, which passes depth + 1 for an object
// written in place. With a limit of 2, a top-level object and one inside it pass, and a third
// level fails.
bool GraphReader::ReadObjectRecord(ERecordType type, std::size_t depth, ObjectId& id)
{
    if (depth > mLimits.mMaxDepth)
        return Fail(fmt::format("objects nested deeper than {}", mLimits.mMaxDepth));
    if (IsClassRecord(type))
        return ReadClass(type, depth, id);
    if (type == ERecordType::BinaryArray)
        return ReadBinaryArray(depth, id);
    if (type == ERecordType::ArraySingleObject)
        return ReadArraySingleObject(depth, id);
    // Only BinaryObjectString is left: ReadStream and ReadValue let no other kind get this far.
    return ReadStringObject(id);
}

// Reads what follows a type byte, and the amount depends on the type: one byte for Primitive, a
// name for SystemClass, a name and a library id for Class, nothing for String, Object and
// ObjectArray. The `what` text only serves error messages.
bool GraphReader::ReadMemberTypeInfo(EBinaryType binaryType, MemberType& out, const std::string& what)
{
    out.mBinaryType = binaryType;
    switch (binaryType)
    {
    case EBinaryType::Primitive:
    {
        std::uint8_t primitive = 0;
        if (!mIn.ReadByte(primitive))
            return false;
        out.mPrimitive = static_cast<EPrimitiveType>(primitive);
        if (out.mPrimitive != EPrimitiveType::Int32 && out.mPrimitive != EPrimitiveType::Boolean)
            return Fail(fmt::format("{} has primitive type {}; only Int32 and Boolean are accepted", what,
                                    primitive));
        return true;
    }
    case EBinaryType::SystemClass:
        return mIn.ReadString(out.mClassName, mLimits.mMaxStringBytes);
    case EBinaryType::Class:
        if (!mIn.ReadString(out.mClassName, mLimits.mMaxStringBytes) || !mIn.ReadInt32(out.mLibraryId))
            return false;
        // Only zero is refused here. Whether the library exists is checked in Resolve, as its
        // record may follow later.
        if (out.mLibraryId == 0)
            return Fail(fmt::format("{} names library 0", what));
        return true;
    case EBinaryType::String:
    case EBinaryType::Object:
    case EBinaryType::ObjectArray:
        return true;
    case EBinaryType::StringArray:
    case EBinaryType::PrimitiveArray:
        break;
    }
    return Fail(fmt::format("{} has type {}, which is not accepted", what, BinaryTypeName(binaryType)));
}

// Reads the class name, the member count, all names, all type bytes, then the extra type data of
// each member and, for one record kind, a library id. The steps must keep this order because the
// stream has no markers between them.
bool GraphReader::ReadClassMetadata(ERecordType type, ClassMetadata& out)
{
    std::int32_t count = 0;
    if (!mIn.ReadString(out.mName, mLimits.mMaxStringBytes) || !mIn.ReadInt32(count))
        return false;
    // The sign is tested before the cast, which would turn -1 into a huge unsigned number.
    if (count < 0 || static_cast<std::size_t>(count) > mLimits.mMaxMembers)
        return Fail(fmt::format("class '{}' declares {} members (0 to {} allowed)", out.mName, count,
                                mLimits.mMaxMembers));
    // Reserving is safe: the count is bounded above.
    out.mMemberNames.resize(static_cast<std::size_t>(count));
    out.mMemberTypes.resize(static_cast<std::size_t>(count));
    for (std::string& name : out.mMemberNames)
    {
        if (!mIn.ReadString(name, mLimits.mMaxStringBytes))
            return false;
        // Graph::Member returns the first match, so a second member of the same name could never
        // be reached by name.
        if (std::count(out.mMemberNames.begin(), out.mMemberNames.end(), name) > 1)
            return Fail(fmt::format("class '{}' declares member '{}' twice", out.mName, name));
    }
    // The type bytes of all members come before any extra data: for two members the order is type
    // 1, type 2, data 1, data 2. They are therefore collected first and expanded in a second loop.
    std::vector<std::uint8_t> binaryTypes(out.mMemberNames.size());
    for (std::uint8_t& binaryType : binaryTypes)
    {
        if (!mIn.ReadByte(binaryType))
            return false;
        if (binaryType > static_cast<std::uint8_t>(EBinaryType::PrimitiveArray))
            return Fail(fmt::format("class '{}' has a member of unknown type {}", out.mName, binaryType));
    }
    for (std::size_t i = 0; i < binaryTypes.size(); ++i)
        if (!ReadMemberTypeInfo(static_cast<EBinaryType>(binaryTypes[i]), out.mMemberTypes[i],
                                fmt::format("member '{}' of '{}'", out.mMemberNames[i], out.mName)))
            return false;
    // Only this record kind carries a library id; a system class keeps the default 0, which
    // Resolve skips.
    if (type == ERecordType::ClassWithMembersAndTypes)
    {
        if (!mIn.ReadInt32(out.mLibraryId))
            return false;
        if (out.mLibraryId == 0)
            return Fail(fmt::format("class '{}' names library 0", out.mName));
    }
    return true;
}

// Reads an object whose layout is either given in full or borrowed from an earlier object, then
// one value for each member of that layout.
bool GraphReader::ReadClass(ERecordType type, std::size_t depth, ObjectId& id)
{
    if (!mIn.ReadInt32(id))
        return false;
    ClassObject object;
    if (type == ERecordType::ClassWithId)
    {
        std::int32_t metadataId = 0;
        if (!mIn.ReadInt32(metadataId))
            return false;
        // metadataId is the id of an earlier object, not an index; the map turns it into an index
        // into mGraph.mMetadata. An enclosing object that is still being read counts as earlier.
        auto it = mMetadataOf.find(metadataId);
        if (it == mMetadataOf.end())
            return Fail(fmt::format("object {} reuses the class of object {}, which was not read before", id,
                                    metadataId));
        object.mMetadata = it->second;
    }
    else
    {
        ClassMetadata metadata;
        if (!ReadClassMetadata(type, metadata))
            return false;
        // The size before the push is the index the new entry will get.
        object.mMetadata = mGraph.mMetadata.size();
        mGraph.mMetadata.push_back(std::move(metadata));
    }
    if (!ClaimId(id, "class object"))
        return false;
    // Registered for reusing objects too, so a later record may name any object of the class: if 5
    // defines it and 8 reuses 5, then 9 may name 8. It has to happen before the values are read,
    // since a nested object may already reuse this class.
    mMetadataOf.emplace(id, object.mMetadata);

    // The deque keeps this reference valid while nested records add classes.
    const ClassMetadata& metadata = mGraph.mMetadata[object.mMetadata];
    object.mValues.reserve(metadata.mMemberTypes.size());
    for (std::size_t i = 0; i < metadata.mMemberTypes.size(); ++i)
    {
        Value value;
        // Required by ReadValue but still 0 afterwards, since null runs are refused for members.
        std::size_t nullRun = 0;
        if (!ReadValue(metadata.mMemberTypes[i], EPlace::Member, value, nullRun, depth,
                       metadata.mMemberNames[i]))
            return false;
        object.mValues.push_back(value);
    }
    // Replaces the placeholder from ClaimId. Objects nested in this one are already in the map
    // under their own ids.
    mGraph.mObjects[id] = std::move(object);
    return true;
}

bool GraphReader::ReadStringObject(ObjectId& id)
{
    StringObject object;
    if (!mIn.ReadInt32(id) || !mIn.ReadString(object.mValue, mLimits.mMaxStringBytes))
        return false;
    if (!ClaimId(id, "string"))
        return false;
    mGraph.mObjects[id] = std::move(object);
    return true;
}

bool GraphReader::ReadBinaryArray(std::size_t depth, ObjectId& id)
{
    std::int32_t rank = 0, length = 0;
    std::uint8_t arrayType = 0, elementType = 0;
    if (!mIn.ReadInt32(id) || !mIn.ReadByte(arrayType) || !mIn.ReadInt32(rank))
        return false;
    // Checked before the length is read, because shape and rank decide how many numbers follow.
    // Only a Single array of rank 1 has exactly one length and no lower bounds.
    if (arrayType != static_cast<std::uint8_t>(EBinaryArrayType::Single) || rank != 1)
        return Fail(
            fmt::format("array {} is not a single-dimension array (shape {}, rank {})", id, arrayType, rank));
    if (!mIn.ReadInt32(length) || !mIn.ReadByte(elementType))
        return false;
    ArrayObject array;
    if (elementType > static_cast<std::uint8_t>(EBinaryType::PrimitiveArray))
        return Fail(fmt::format("array {} has elements of unknown type {}", id, elementType));
    const auto binaryType = static_cast<EBinaryType>(elementType);
    // Narrower than ReadMemberTypeInfo, which would also let Primitive and ObjectArray through.
    if (binaryType != EBinaryType::Object && binaryType != EBinaryType::String &&
        binaryType != EBinaryType::SystemClass && binaryType != EBinaryType::Class)
        return Fail(fmt::format("array {} has elements of type {}; only object arrays are accepted", id,
                                BinaryTypeName(binaryType)));
    if (!ReadMemberTypeInfo(binaryType, array.mElementType, fmt::format("the elements of array {}", id)))
        return false;
    // The clamp maps every negative length to -1 and the cast then makes it SIZE_MAX: -7 becomes
    // -1, which lets ReadElements recognise all of them by one value.
    return ReadElements(id, array, static_cast<std::size_t>(std::max(length, -1)), depth);
}

bool GraphReader::ReadArraySingleObject(std::size_t depth, ObjectId& id)
{
    std::int32_t length = 0;
    if (!mIn.ReadInt32(id) || !mIn.ReadInt32(length))
        return false;
    ArrayObject array;
    // This record carries no element type; its elements are always declared as Object.
    array.mElementType.mBinaryType = EBinaryType::Object;
    return ReadElements(id, array, static_cast<std::size_t>(std::max(length, -1)), depth);
}

bool GraphReader::ReadElements(ObjectId id, ArrayObject& array, std::size_t length, std::size_t depth)
{
    // A negative length became SIZE_MAX above and fails here with the rest.
    if (length > mLimits.mMaxArrayLength)
        return Fail(fmt::format("array {} declares {} elements (at most {} allowed)", id,
                                length == std::numeric_limits<std::size_t>::max()
                                    ? std::string("a negative count")
                                    : std::to_string(length),
                                mLimits.mMaxArrayLength));
    if (!ClaimId(id, "array"))
        return false;
    // Every element but a null run costs at least one input byte, so the
    // reservation is bounded by what is left of the stream.
    array.mElements.reserve(std::min(length, mIn.Remaining()));
    const std::string what = fmt::format("an element of array {}", id);
    // The loop tests the size rather than counting rounds, because one null run can add many
    // elements.
    while (array.mElements.size() < length)
    {
        Value value;
        std::size_t nullRun = 0;
        if (!ReadValue(array.mElementType, EPlace::Element, value, nullRun, depth, what))
            return false;
        // Zero means that a single value was read. A real run is at least 1, as ReadValue refuses
        // smaller counts.
        if (nullRun == 0)
        {
            array.mElements.push_back(value);
            continue;
        }
        // Compared with the room that is left: with length 5 and 3 elements read, a run of 2 fills
        // the array and a run of 3 fails.
        if (nullRun > length - array.mElements.size())
            return Fail(fmt::format("a run of {} nulls overruns array {} ({} of {} elements left)", nullRun,
                                    id, length - array.mElements.size(), length));
        // The value budget was charged for one; charge the rest of the run.
        mValues += nullRun - 1;
        // Tested before the resize, so a run beyond the budget never grows the array. For a run of
        // 10, CountValue charged 1 and the line above charged 9.
        if (mValues > mLimits.mMaxValues)
            return Fail(fmt::format("more than {} values", mLimits.mMaxValues));
        array.mElements.resize(array.mElements.size() + nullRun, Value::Null());
    }
    mGraph.mObjects[id] = std::move(array);
    return true;
}

bool GraphReader::ReadPrimitive(EPrimitiveType type, Value& out, const std::string& what)
{
    if (type == EPrimitiveType::Int32)
    {
        std::int32_t v = 0;
        if (!mIn.ReadInt32(v))
            return false;
        out = Value::Int32(v);
        return true;
    }
    if (type == EPrimitiveType::Boolean)
    {
        bool v = false;
        if (!mIn.ReadBoolean(v))
            return false;
        out = Value::Boolean(v);
        return true;
    }
    // Reached through MemberPrimitiveTyped, whose type byte comes with the value and has not
    // passed the check in ReadMemberTypeInfo.
    return Fail(fmt::format("{} is a primitive of type {}; only Int32 and Boolean are accepted", what,
                            static_cast<int>(type)));
}

// Reads what fills one member or element slot. nullRun must be 0 on entry; it is set only when a
// single record stands for several null elements, and out then holds one of those nulls.
bool GraphReader::ReadValue(const MemberType& type, EPlace place, Value& out, std::size_t& nullRun,
                            std::size_t depth, const std::string& what)
{
    if (!CountValue())
        return false;
    // A value declared as primitive is stored bare, without a record byte, so it must be taken
    // before ReadRecordType would read its first byte as a kind.
    if (type.mBinaryType == EBinaryType::Primitive)
        return ReadPrimitive(type.mPrimitive, out, what);

    ERecordType record{};
    if (!ReadRecordType(record))
        return false;
    // Must come before RecordFitsType, which refuses both kinds of null run.
    if (place == EPlace::Element &&
        (record == ERecordType::ObjectNullMultiple256 || record == ERecordType::ObjectNullMultiple))
    {
        std::int32_t count = 0;
        // The short form holds its count in one byte, up to 255; the long form uses an Int32.
        if (record == ERecordType::ObjectNullMultiple256)
        {
            std::uint8_t small = 0;
            if (!mIn.ReadByte(small))
                return false;
            count = small;
        }
        else if (!mIn.ReadInt32(count))
            return false;
        // A count of 0 would look like a single value to ReadElements, and a negative one would
        // become huge in the cast below.
        if (count <= 0)
            return Fail(fmt::format("a run of {} nulls in {}", count, what));
        nullRun = static_cast<std::size_t>(count);
        out = Value::Null();
        return true;
    }
    if (!RecordFitsType(record, type.mBinaryType))
        return Fail(fmt::format("{} record cannot be the value of {} (declared {})",
                                RecordName(static_cast<std::uint8_t>(record)), what,
                                BinaryTypeName(type.mBinaryType)));
    switch (record)
    {
    case ERecordType::ObjectNull:
        out = Value::Null();
        return true;
    case ERecordType::MemberReference:
    {
        std::int32_t id = 0;
        if (!mIn.ReadInt32(id))
            return false;
        if (id == 0)
            return Fail(fmt::format("{} refers to object 0", what));
        // Stored without a lookup, because the target may not have been read yet.
        out = Value::Reference(id);
        return true;
    }
    case ERecordType::MemberPrimitiveTyped:
    {
        std::uint8_t primitive = 0;
        if (!mIn.ReadByte(primitive))
            return false;
        // A boxed primitive brings its own type byte, since the slot is declared only as Object.
        return ReadPrimitive(static_cast<EPrimitiveType>(primitive), out, what);
    }
    default:
        break;
    }
    // An object written in place is stored like any other; the value refers
    // to it.
    ObjectId id = 0;
    if (!ReadObjectRecord(record, depth + 1, id))
        return false;
    out = Value::Reference(id);
    return true;
}

// Checks the links between records once the whole stream is in memory. During parsing a missing
// target could not be told from one that comes later.
bool GraphReader::Resolve()
{
    const ObjectId root = mGraph.mRootId;
    // FindClass returns null for a missing object and for one of another kind; the second lookup
    // only picks the right wording.
    if (!mGraph.FindClass(root))
        return Fail(
            fmt::format("the root object {} is {}", root, mGraph.Find(root) ? "not a class" : "missing"));
    for (const ClassMetadata& metadata : mGraph.mMetadata)
    {
        if (metadata.mLibraryId != 0 && !mGraph.mLibraries.contains(metadata.mLibraryId))
            return Fail(fmt::format("class '{}' names library {}, which is missing", metadata.mName,
                                    metadata.mLibraryId));
        // Among the member types only Class carries a library id; in the others the field stays 0
        // and must not be looked up.
        for (const MemberType& type : metadata.mMemberTypes)
            if (type.mBinaryType == EBinaryType::Class && !mGraph.mLibraries.contains(type.mLibraryId))
                return Fail(fmt::format("a member of class '{}' names library {}, which is missing",
                                        metadata.mName, type.mLibraryId));
    }
    // The owner's id is passed in only so that the message can name the object holding the bad
    // reference.
    auto check = [&](const std::vector<Value>& values, ObjectId owner)
    {
        for (const Value& value : values)
            if (value.mKind == Value::EKind::Reference && !mGraph.Find(value.mReference))
                return Fail(
                    fmt::format("object {} refers to object {}, which is missing", owner, value.mReference));
        return true;
    };
    // Goes over every stored object, not only those the root reaches. Strings hold no references
    // and match neither test.
    for (const auto& [id, object] : mGraph.mObjects)
    {
        if (const auto* cls = std::get_if<ClassObject>(&object); cls && !check(cls->mValues, id))
            return false;
        if (const auto* array = std::get_if<ArrayObject>(&object); array && !check(array->mElements, id))
            return false;
    }
    return true;
}

bool GraphReader::CheckAcyclic()
{
    // Iterative depth-first walk from the root: a reference back to an object
    // still on the path is a cycle. Shared objects (one comparer behind two
    // dictionaries) are fine and visited once.
    enum class EMark : std::uint8_t
    {
        // The object's frame is still on the stack, so meeting it again closes a loop.
        OnPath,
        // Everything below the object was walked without finding a cycle, so a further reference
        // to it needs no second walk.
        Done,
    };
    std::unordered_map<ObjectId, EMark> marks;
    struct Frame
    {
        ObjectId mId;
        // Points into mGraph, which does not change during the walk; null for a string.
        const std::vector<Value>* mValues;
        // The index of the next value to look at, which lets a frame resume once the child pushed
        // above it is popped.
        std::size_t mNext;
    };
    auto valuesOf = [&](ObjectId id) -> const std::vector<Value>*
    {
        const Object* object = mGraph.Find(id);
        if (const auto* cls = std::get_if<ClassObject>(object))
            return &cls->mValues;
        if (const auto* array = std::get_if<ArrayObject>(object))
            return &array->mElements;
        return nullptr;
    };
    // An explicit stack, because mMaxDepth limits only objects written inside each other; a chain
    // of references can be far longer and would exhaust the call stack.
    std::vector<Frame> stack;
    stack.push_back({mGraph.mRootId, valuesOf(mGraph.mRootId), 0});
    // The root is marked by hand since no reference led to it; without the mark, a reference back
    // to it would not count as a cycle at once.
    marks[mGraph.mRootId] = EMark::OnPath;
    while (!stack.empty())
    {
        Frame& top = stack.back();
        if (!top.mValues || top.mNext == top.mValues->size())
        {
            marks[top.mId] = EMark::Done;
            stack.pop_back();
            continue;
        }
        // mNext moves on before the child is pushed, because push_back may relocate the frames and
        // leave top dangling.
        const Value& value = (*top.mValues)[top.mNext++];
        if (value.mKind != Value::EKind::Reference)
            continue;
        // One emplace both tests and marks. With 1 to 2 and 2 to 1, the second step finds 1 still
        // OnPath and fails; with 1 to 2, 1 to 3 and both to 4, object 4 is already Done when 3
        // reaches it.
        auto [it, fresh] = marks.emplace(value.mReference, EMark::OnPath);
        if (!fresh)
        {
            // Goes to mIn.Fail directly, since the cursor is past the parsed records by now and
            // its offset would say nothing about the cycle.
            if (it->second == EMark::OnPath)
                return mIn.Fail(fmt::format("cyclic reference: object {} refers back to object {}", top.mId,
                                            value.mReference));
            continue;
        }
        stack.push_back({value.mReference, valuesOf(value.mReference), 0});
    }
    return true;
}

} // namespace Engine::Nrbf
