/*
 * Produces the byte streams that the reader tests feed in, either loaded from a file, patched, or
 * written record by record. Each StreamBuilder call appends its bytes to one shared writer and
 * returns the builder, so the order of the calls is the order of the bytes. The builder does not
 * check ids, counts or whether the values promised by a head follow, which lets a test write a
 * broken stream on purpose. Enum values supply the record kinds, so rows that need an unusual kind
 * write it as a plain byte.
 */
#include "NrbfTestSupport.h"

#include <fmt/format.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace NrbfTest
{

using Engine::Nrbf::EBinaryType;
using Engine::Nrbf::EPrimitiveType;
using Engine::Nrbf::ERecordType;

// A file that cannot be opened throws with its path, so a test does not go on with an empty
// stream.
std::vector<std::byte> ReadFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path.string());
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<char> chars((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::byte> bytes(chars.size());
    std::memcpy(bytes.data(), chars.data(), chars.size());
    return bytes;
}

// The length comes from the view, so zero bytes are kept if the caller gives a size; a plain
// literal would end at its first zero.
std::vector<std::byte> Bytes(std::string_view text)
{
    std::vector<std::byte> bytes(text.size());
    std::memcpy(bytes.data(), text.data(), text.size());
    return bytes;
}

// Works on its own copy of the bytes, so one loaded stream can serve several patches.
std::vector<std::byte> Patch(std::vector<std::byte> bytes, std::string_view from, std::string_view to,
                             int occurrence)
{
    // Strings carry their length in front, so a replacement of another size would also break the
    // prefix and everything read after it.
    if (from.size() != to.size())
        throw std::logic_error("Patch keeps the length");
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::size_t at = view.find(from);
    // The search goes on one byte after the last hit, so overlapping hits count: in "aaa",
    // occurrence 1 of "aa" starts at index 1.
    for (int i = 0; i < occurrence && at != std::string_view::npos; ++i)
        at = view.find(from, at + 1);
    // Returning the bytes unchanged would let a test run on a stream that was never patched.
    if (at == std::string_view::npos)
        throw std::logic_error(fmt::format("'{}' is not in the stream", from));
    std::memcpy(bytes.data() + at, to.data(), to.size());
    return bytes;
}

StreamBuilder& StreamBuilder::Header(std::int32_t root, std::int32_t major, std::int32_t minor)
{
    mOut.Byte(static_cast<std::uint8_t>(ERecordType::SerializationHeader));
    mOut.Int32(root);
    mOut.Int32(-1);
    mOut.Int32(major);
    mOut.Int32(minor);
    return *this;
}

StreamBuilder& StreamBuilder::Library(std::int32_t id, std::string_view name)
{
    mOut.Byte(static_cast<std::uint8_t>(ERecordType::BinaryLibrary));
    mOut.Int32(id);
    mOut.String(name);
    return *this;
}

// The head is written in columns: all names, then all type bytes, then the details of those types
// that have any. For an Int32 "n" and an object "o" that is n, o, Primitive, Object, and a single
// primitive byte for n.
StreamBuilder& StreamBuilder::Class(std::int32_t id, std::string_view name,
                                    const std::vector<Member>& members, std::int32_t library)
{
    mOut.Byte(static_cast<std::uint8_t>(library ? ERecordType::ClassWithMembersAndTypes
                                                : ERecordType::SystemClassWithMembersAndTypes));
    mOut.Int32(id);
    mOut.String(name);
    mOut.Int32(static_cast<std::int32_t>(members.size()));
    for (const Member& member : members)
        mOut.String(member.mName);
    for (const Member& member : members)
        mOut.Byte(static_cast<std::uint8_t>(member.mType));
    // Types without a branch here, such as Object and String, have no details and write nothing.
    for (const Member& member : members)
    {
        if (member.mType == EBinaryType::Primitive)
            mOut.Byte(static_cast<std::uint8_t>(member.mPrimitive));
        else if (member.mType == EBinaryType::SystemClass)
            mOut.String(member.mClassName);
        else if (member.mType == EBinaryType::Class)
        {
            mOut.String(member.mClassName);
            mOut.Int32(member.mLibrary);
        }
    }
    // Must agree with the choice of record kind above: only the kind with a library has this
    // trailing id.
    if (library)
        mOut.Int32(library);
    return *this;
}

// Repeats no names or types; the values that follow are read by the layout of the object
// metadataId.
StreamBuilder& StreamBuilder::ClassWithId(std::int32_t id, std::int32_t metadataId)
{
    mOut.Byte(static_cast<std::uint8_t>(ERecordType::ClassWithId));
    mOut.Int32(id);
    mOut.Int32(metadataId);
    return *this;
}

// Shape 0 and rank 1 make it a single-dimension array, so one length follows. The caller adds the
// elements.
StreamBuilder& StreamBuilder::ArrayHead(std::int32_t id, std::int32_t length, std::string_view elementClass)
{
    mOut.Byte(static_cast<std::uint8_t>(ERecordType::BinaryArray));
    mOut.Int32(id);
    mOut.Byte(0);
    mOut.Int32(1);
    mOut.Int32(length);
    mOut.Byte(static_cast<std::uint8_t>(EBinaryType::SystemClass));
    mOut.String(elementClass);
    return *this;
}

StreamBuilder& StreamBuilder::ObjectArrayHead(std::int32_t id, std::int32_t length)
{
    mOut.Byte(static_cast<std::uint8_t>(ERecordType::ArraySingleObject));
    mOut.Int32(id);
    mOut.Int32(length);
    return *this;
}

StreamBuilder& StreamBuilder::Int(std::int32_t value)
{
    mOut.Int32(value);
    return *this;
}

StreamBuilder& StreamBuilder::Bool(bool value)
{
    mOut.Boolean(value);
    return *this;
}

StreamBuilder& StreamBuilder::Ref(std::int32_t id)
{
    mOut.Byte(static_cast<std::uint8_t>(ERecordType::MemberReference));
    mOut.Int32(id);
    return *this;
}

StreamBuilder& StreamBuilder::Null()
{
    mOut.Byte(static_cast<std::uint8_t>(ERecordType::ObjectNull));
    return *this;
}

// The count is one byte, so more than 255 nulls take several runs.
StreamBuilder& StreamBuilder::NullRun(std::uint8_t count)
{
    mOut.Byte(static_cast<std::uint8_t>(ERecordType::ObjectNullMultiple256));
    mOut.Byte(count);
    return *this;
}

StreamBuilder& StreamBuilder::String(std::int32_t id, std::string_view value)
{
    mOut.Byte(static_cast<std::uint8_t>(ERecordType::BinaryObjectString));
    mOut.Int32(id);
    mOut.String(value);
    return *this;
}

StreamBuilder& StreamBuilder::Byte(std::uint8_t value)
{
    mOut.Byte(value);
    return *this;
}

StreamBuilder& StreamBuilder::Text(std::string_view value)
{
    mOut.String(value);
    return *this;
}

StreamBuilder& StreamBuilder::End()
{
    mOut.Byte(static_cast<std::uint8_t>(ERecordType::MessageEnd));
    return *this;
}

// Puts the value type in as an argument from mscorlib, so it expects a full name: "System.Boolean"
// ends up as "[System.Boolean, mscorlib, ...]" after the Int32 key.
std::string IntDictionaryName(std::string_view valueType)
{
    return fmt::format(
        "System.Collections.Generic.Dictionary`2[[System.Int32, mscorlib, Version=2.0.0.0],[{}, "
        "mscorlib, Version=2.0.0.0]]",
        valueType);
}

std::string PairName(std::string_view valueType)
{
    return fmt::format(
        "System.Collections.Generic.KeyValuePair`2[[System.Int32, mscorlib, Version=2.0.0.0],[{}, "
        "mscorlib, Version=2.0.0.0]]",
        valueType);
}

} // namespace NrbfTest
