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

std::filesystem::path FixtureDir()
{
    return std::filesystem::path(VL_SOURCE_DIR) / "tests/engine/serialization/nrbf/fixtures";
}

std::vector<std::byte> ReadFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path.string());
    std::vector<char> chars((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::byte> bytes(chars.size());
    std::memcpy(bytes.data(), chars.data(), chars.size());
    return bytes;
}

std::vector<std::byte> Bytes(std::string_view text)
{
    std::vector<std::byte> bytes(text.size());
    std::memcpy(bytes.data(), text.data(), text.size());
    return bytes;
}

namespace
{
template <class Map, class Format>
std::string MapLine(std::string_view name, const Map& map, Format format)
{
    std::string line(name);
    for (const auto& [key, value] : map)
        line += fmt::format(" {}:{}", key, format(value));
    return line + "\n";
}
} // namespace

std::string Describe(const Engine::Nrbf::CareerSaveRecord& record)
{
    auto number = [](std::int32_t v) { return std::to_string(v); };
    std::string text = MapLine("CareerTimes", record.mCareerTimes, number) +
                       MapLine("CareerGotLevel", record.mCareerGotLevel, number);
    if (!record.mPlayerCharacterData)
        return text + "playerCharacterData null\n";
    text += fmt::format("CurrSelected {}\n", record.mPlayerCharacterData->mCurrSelected);
    return text + MapLine("UnlockDict", record.mPlayerCharacterData->mUnlockDict,
                          [](bool v) { return v ? "true" : "false"; });
}

std::string NullMapsAsEmpty(std::string text)
{
    for (std::string_view name : {"CareerTimes", "CareerGotLevel", "UnlockDict"})
    {
        const std::string line = std::string(name) + " null\n";
        if (auto at = text.find(line); at != std::string::npos)
            text.replace(at, line.size(), std::string(name) + "\n");
    }
    return text;
}

std::vector<std::byte> Patch(std::vector<std::byte> bytes, std::string_view from, std::string_view to,
                             int occurrence)
{
    if (from.size() != to.size())
        throw std::logic_error("Patch keeps the length");
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::size_t at = view.find(from);
    for (int i = 0; i < occurrence && at != std::string_view::npos; ++i)
        at = view.find(from, at + 1);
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
    if (library)
        mOut.Int32(library);
    return *this;
}

StreamBuilder& StreamBuilder::ClassWithId(std::int32_t id, std::int32_t metadataId)
{
    mOut.Byte(static_cast<std::uint8_t>(ERecordType::ClassWithId));
    mOut.Int32(id);
    mOut.Int32(metadataId);
    return *this;
}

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

StreamBuilder& StreamBuilder::CareerGraph(const Career& career)
{
    const std::string intDictionary = IntDictionaryName("System.Int32");
    const std::string boolDictionary = IntDictionaryName(career.mUnlockValueType);
    const std::string comparer =
        "System.Collections.Generic.GenericEqualityComparer`1[[System.Int32, mscorlib]]";
    const bool unlockIsBool = career.mUnlockValueType == "System.Boolean";
    auto dictionaryMembers = [&](std::string_view pairs)
    {
        return std::vector<Member>{Int32("Version"), System("Comparer", comparer), Int32("HashSize"),
                                   System("KeyValuePairs", std::string(pairs) + "[]")};
    };
    Header(1).Library(2, "Game, Version=1.0.0.0");
    Class(1, career.mRoot,
          {System("CareerTimes", intDictionary),
           System("CareerGotLevel", intDictionary),
           {"playerCharacterData", EBinaryType::Class, EPrimitiveType::Null, "PlayerCharacterData", 2}},
          2)
        .Ref(3)
        .Ref(4)
        .Ref(5);
    // Older runtimes store the pair array even when it is empty.
    if (career.mTimesWithoutPairs)
        Class(3, intDictionary, {Int32("Version"), System("Comparer", comparer), Int32("HashSize")})
            .Int(1)
            .Ref(6)
            .Int(3);
    else
        Class(3, intDictionary, dictionaryMembers(PairName("System.Int32")))
            .Int(static_cast<std::int32_t>(career.mTimes.size()))
            .Ref(6)
            .Int(3)
            .Ref(7);
    Class(4, intDictionary, dictionaryMembers(PairName("System.Int32"))).Int(0).Ref(6).Int(3).Ref(10);
    Class(5, "PlayerCharacterData", {Int32("CurrSelected"), System("UnlockDict", boolDictionary)}, 2)
        .Int(0)
        .Ref(8);
    Class(6, comparer, {});
    ArrayHead(7, static_cast<std::int32_t>(career.mTimes.size() + (career.mNullFirstPair ? 1 : 0)),
              PairName("System.Int32"));
    if (career.mNullFirstPair)
        Null();
    for (std::size_t i = 0; i < career.mTimes.size(); ++i)
    {
        const std::int32_t id = -100 - static_cast<std::int32_t>(i);
        if (i == 0)
            Class(id, PairName("System.Int32"), {Int32("key"), Int32("value")});
        else
            ClassWithId(id, -100);
        Int(career.mTimes[i].first).Int(career.mTimes[i].second);
    }
    Class(8, boolDictionary, dictionaryMembers(PairName(career.mUnlockValueType)))
        .Int(static_cast<std::int32_t>(career.mUnlock.size()))
        .Ref(6)
        .Int(3)
        .Ref(9);
    ArrayHead(9, static_cast<std::int32_t>(career.mUnlock.size()), PairName(career.mUnlockValueType));
    for (std::size_t i = 0; i < career.mUnlock.size(); ++i)
    {
        const std::int32_t id = -200 - static_cast<std::int32_t>(i);
        if (i == 0)
            Class(id, PairName(career.mUnlockValueType),
                  {Int32("key"), unlockIsBool ? Boolean("value") : Int32("value")});
        else
            ClassWithId(id, -200);
        Int(career.mUnlock[i].first);
        if (unlockIsBool)
            Bool(career.mUnlock[i].second);
        else
            Int(career.mUnlock[i].second ? 1 : 0);
    }
    ArrayHead(10, 0, PairName("System.Int32"));
    return End();
}

} // namespace NrbfTest
