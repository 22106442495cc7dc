/*
 * Declares the tools for making reader input: file and text conversion, in-place patching and a
 * builder for hand-made streams. A stream usually starts with a header, goes on with object heads
 * and their values, and ends with End and Take. Heads and values are separate calls, so a test can
 * leave out, repeat or misplace any piece. Members are described apart from their values, and the
 * same description serves for each member type.
 */
#pragma once

#include "engine/serialization/nrbf/ByteWriter.h"
#include "engine/serialization/nrbf/RecordTypes.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace NrbfTest
{

std::vector<std::byte> ReadFileBytes(const std::filesystem::path& path);
std::vector<std::byte> Bytes(std::string_view text);

// Replaces occurrence number `occurrence` (from 0) of `from` by `to` (same
// length) in a stream.
std::vector<std::byte> Patch(std::vector<std::byte> bytes, std::string_view from, std::string_view to,
                             int occurrence = 0);

// Writes hand-made streams record by record, for inputs no formatter makes.
class StreamBuilder
{
public:
    // What a class head says about one member, never its value. The primitive type, class name and
    // library are written only for the member types that use them.
    struct Member
    {
        // Not explicit, so a brace list such as {"x", EBinaryType::StringArray} works inside a
        // member list. A name alone means an Int32.
        Member(std::string name, Engine::Nrbf::EBinaryType type = Engine::Nrbf::EBinaryType::Primitive,
               Engine::Nrbf::EPrimitiveType primitive = Engine::Nrbf::EPrimitiveType::Int32,
               std::string className = {}, std::int32_t library = 0)
            : mName(std::move(name)), mType(type), mPrimitive(primitive), mClassName(std::move(className)),
              mLibrary(library)
        {
        }
        std::string mName;
        Engine::Nrbf::EBinaryType mType;
        Engine::Nrbf::EPrimitiveType mPrimitive;
        std::string mClassName;
        std::int32_t mLibrary;
    };
    static Member Int32(std::string name) { return {std::move(name)}; }
    static Member Boolean(std::string name)
    {
        return {std::move(name), Engine::Nrbf::EBinaryType::Primitive, Engine::Nrbf::EPrimitiveType::Boolean};
    }
    static Member Object(std::string name) { return {std::move(name), Engine::Nrbf::EBinaryType::Object}; }
    // The Null primitive only fills the argument before the class name; Class does not write it
    // for a system class member.
    static Member System(std::string name, std::string className)
    {
        return {std::move(name), Engine::Nrbf::EBinaryType::SystemClass, Engine::Nrbf::EPrimitiveType::Null,
                std::move(className)};
    }

    // The defaults name object 1 as the root and give format version 1.0, which the reader
    // accepts.
    StreamBuilder& Header(std::int32_t root = 1, std::int32_t major = 1, std::int32_t minor = 0);
    StreamBuilder& Library(std::int32_t id, std::string_view name);
    // A SystemClassWithMembersAndTypes record head, or ClassWithMembersAndTypes
    // when library != 0; the values follow with the calls below.
    StreamBuilder& Class(std::int32_t id, std::string_view name, const std::vector<Member>& members,
                         std::int32_t library = 0);
    // The new object's own id comes first, then the id of the object whose layout it reuses.
    StreamBuilder& ClassWithId(std::int32_t id, std::int32_t metadataId);
    StreamBuilder& ArrayHead(std::int32_t id, std::int32_t length, std::string_view elementClass);
    StreamBuilder& ObjectArrayHead(std::int32_t id, std::int32_t length);
    // Four bare bytes without a record kind, used both for an Int32 member's value and for fields
    // of heads written by hand.
    StreamBuilder& Int(std::int32_t value);
    StreamBuilder& Bool(bool value);
    StreamBuilder& Ref(std::int32_t id);
    StreamBuilder& Null();
    StreamBuilder& NullRun(std::uint8_t count);
    // Writes a string object with an id that Ref can point to, unlike Text.
    StreamBuilder& String(std::int32_t id, std::string_view value);
    StreamBuilder& Byte(std::uint8_t value);
    // A bare length-prefixed string, for record heads written by hand.
    StreamBuilder& Text(std::string_view value);
    StreamBuilder& End();

    // Ends a chain, since it returns the bytes and not the builder.
    std::vector<std::byte> Take() { return mOut.Take(); }

private:
    Engine::Nrbf::ByteWriter mOut;
};

std::string IntDictionaryName(std::string_view valueType);
std::string PairName(std::string_view valueType);

} // namespace NrbfTest
