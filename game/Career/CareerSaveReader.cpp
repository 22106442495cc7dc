/*
 * Turns the bytes of a career save into a CareerSaveRecord in two stages. GraphReader first
 * decodes them into a generic graph of objects, then CareerSaveMapper walks that graph from the
 * root and checks each class name, member list and value kind before it copies a value. Every
 * check reports through Fail, and the false it returns travels up through the callers, so the
 * first problem ends the walk and becomes the error of the result.
 */
#include "game/Career/CareerSave.h"

#include "engine/serialization/nrbf/GraphReader.h"
#include "engine/serialization/nrbf/TypeName.h"

#include <fmt/format.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace DefaultNamespace
{
using namespace Engine::Nrbf;

namespace
{

// Maps a decoded graph onto the record, accepting only the classes and
// members the game's CareerSaveData can hold. The walk follows the fixed
// shape of the record (root, maps, pair arrays, pairs), so shared objects
// cannot make it revisit anything more than a constant number of times.
class CareerSaveMapper
{
public:
    // Keeps a reference, so the graph has to outlive the mapper.
    explicit CareerSaveMapper(const Graph& graph) : mGraph(graph) {}

    // The half-filled record is dropped on failure; the caller gets either a complete record or
    // the error text.
    Result<CareerSaveRecord> Map()
    {
        CareerSaveRecord record;
        if (!MapRoot(record))
            return Result<CareerSaveRecord>::Fail(mError);
        return Result<CareerSaveRecord>::Ok(std::move(record));
    }

private:
    // Returns false so that a check can report and leave in one statement, as in "return
    // Fail(...)".
    bool Fail(std::string_view path, std::string message)
    {
        mError = fmt::format("{}: {}", path, message);
        return false;
    }

    // The members a class holds must be exactly `members`.
    bool CheckMembers(const ClassObject& object, std::initializer_list<std::string_view> members,
                      std::string_view path)
    {
        const ClassMetadata& metadata = mGraph.MetadataOf(object);
        // Two passes are needed: this one rejects names outside the list, the next one rejects a
        // list entry the object lacks. Once both succeed, callers dereference the result of
        // Member() for these names without a null check.
        for (const std::string& name : metadata.mMemberNames)
        {
            bool known = false;
            for (std::string_view member : members)
                known = known || name == member;
            if (!known)
                return Fail(path, fmt::format("unexpected member '{}' in '{}'", name, metadata.mName));
        }
        for (std::string_view member : members)
            if (!mGraph.Member(object, member))
                return Fail(path, fmt::format("'{}' has no member '{}'", metadata.mName, member));
        return true;
    }

    // Null, or the class object a reference leads to. Fails on anything else.
    bool ClassOf(const Value& value, std::string_view path, const ClassObject*& out)
    {
        // There are two kinds of success: out is null for a stored null, else it points at the
        // object. Callers have to test out after a true result and decide what null means in their
        // place.
        out = nullptr;
        if (value.mKind == Value::EKind::Null)
            return true;
        if (value.mKind != Value::EKind::Reference)
            return Fail(path, "a primitive where an object was expected");
        out = mGraph.FindClass(value.mReference);
        if (!out)
            return Fail(path, fmt::format("object {} is not a class object", value.mReference));
        return true;
    }

    // Demands the exact kind, with no conversion from other primitives; a missing member gives the
    // same error as one of the wrong kind.
    bool Int32Member(const ClassObject& object, std::string_view name, std::string_view path,
                     std::int32_t& out)
    {
        const Value* value = mGraph.Member(object, name);
        if (!value || value->mKind != Value::EKind::Int32)
            return Fail(path, fmt::format("member '{}' is not an Int32", name));
        out = value->mInt32;
        return true;
    }

    bool MapRoot(CareerSaveRecord& record)
    {
        const ClassObject* root = mGraph.FindClass(mGraph.RootId());
        const std::string& name = mGraph.MetadataOf(*root).mName;
        if (!TypeName::Matches(name, "CareerSaveData"))
            return Fail("root", fmt::format("the stored object is a '{}', not a CareerSaveData", name));
        if (!CheckMembers(*root, {"CareerTimes", "CareerGotLevel", "playerCharacterData"}, "CareerSaveData"))
            return false;
        // The && chain stops at the first part that fails, so a later part cannot overwrite its
        // error message.
        return MapDictionary(*mGraph.Member(*root, "CareerTimes"), "CareerTimes", "Int32",
                             record.mCareerTimes) &&
               MapDictionary(*mGraph.Member(*root, "CareerGotLevel"), "CareerGotLevel", "Int32",
                             record.mCareerGotLevel) &&
               MapCharacters(*mGraph.Member(*root, "playerCharacterData"), record.mPlayerCharacterData);
    }

    bool MapCharacters(const Value& value, std::optional<PlayerCharacterRecord>& out)
    {
        constexpr std::string_view path = "playerCharacterData";
        const ClassObject* object = nullptr;
        if (!ClassOf(value, path, object))
            return false;
        if (!object)
            return true; // stored as null: the game then keeps its default characters
        const std::string& name = mGraph.MetadataOf(*object).mName;
        if (!TypeName::Matches(name, "PlayerCharacterData"))
            return Fail(path, fmt::format("a '{}', not a PlayerCharacterData", name));
        if (!CheckMembers(*object, {"CurrSelected", "UnlockDict"}, path))
            return false;
        // Filled as a local and moved out at the end, so the optional stays empty unless the
        // selection and the whole unlock map were read.
        PlayerCharacterRecord characters;
        if (!Int32Member(*object, "CurrSelected", path, characters.mCurrSelected))
            return false;
        if (!MapDictionary(*mGraph.Member(*object, "UnlockDict"), "playerCharacterData.UnlockDict", "Boolean",
                           characters.mUnlockDict))
            return false;
        out = std::move(characters);
        return true;
    }

    // A Dictionary<int, V> as the formatter stores it: "Version", "Comparer",
    // "HashSize" and, when it ever held entries, "KeyValuePairs" (an array of
    // KeyValuePair structs with members "key" and "value").
    template <class V>
    bool MapDictionary(const Value& value, std::string_view path, std::string_view valueType,
                       std::map<std::int32_t, V>& out)
    {
        out.clear();
        const ClassObject* dictionary = nullptr;
        if (!ClassOf(value, path, dictionary))
            return false;
        if (!dictionary)
            return true;
        const std::string& name = mGraph.MetadataOf(*dictionary).mName;
        // The key type is fixed and valueType names the other one: "Int32" for the two career
        // maps, "Boolean" for UnlockDict. It has to agree with V, which picks the value check
        // further down.
        if (!TypeName::Matches(name, "Dictionary`2", {"Int32", valueType}))
            return Fail(path, fmt::format("a '{}', not a Dictionary of Int32 to {}", name, valueType));
        // Looked up before CheckMembers because it decides whether three or four member names are
        // expected; otherwise a dictionary stored without pairs would fail for the lack of
        // "KeyValuePairs".
        const bool hasPairs = mGraph.Member(*dictionary, "KeyValuePairs") != nullptr;
        if (!CheckMembers(*dictionary,
                          hasPairs
                              ? std::initializer_list<std::string_view>{"Version", "Comparer", "HashSize",
                                                                        "KeyValuePairs"}
                              : std::initializer_list<std::string_view>{"Version", "Comparer", "HashSize"},
                          path))
            return false;
        // Read just to be checked. The record keeps neither number, and WriteCareerSave works out
        // its own from the entry count.
        std::int32_t version = 0, hashSize = 0;
        if (!Int32Member(*dictionary, "Version", path, version) ||
            !Int32Member(*dictionary, "HashSize", path, hashSize))
            return false;
        if (hashSize < 0)
            return Fail(path, fmt::format("negative hash size {}", hashSize));
        // A null comparer is accepted. Otherwise "Comparer" anywhere in the class name is enough,
        // so the GenericEqualityComparer that the writer stores passes; its members are not looked
        // at.
        const ClassObject* comparer = nullptr;
        if (!ClassOf(*mGraph.Member(*dictionary, "Comparer"), path, comparer))
            return false;
        if (comparer && mGraph.MetadataOf(*comparer).mName.find("Comparer") == std::string::npos)
            return Fail(path, fmt::format("comparer is a '{}'", mGraph.MetadataOf(*comparer).mName));

        const Value* pairs = hasPairs ? mGraph.Member(*dictionary, "KeyValuePairs") : nullptr;
        if (!pairs || pairs->mKind == Value::EKind::Null)
        {
            // .NET refuses a dictionary that has buckets but lost its pairs.
            if (hashSize != 0)
                return Fail(path, "the key/value pairs are missing");
            return true;
        }
        // Any kind other than a reference becomes a null array here, so a primitive and a
        // reference to a non-array share one error.
        const ArrayObject* array =
            pairs->mKind == Value::EKind::Reference ? mGraph.FindArray(pairs->mReference) : nullptr;
        if (!array)
            return Fail(path, "KeyValuePairs is not an array");
        for (std::size_t i = 0; i < array->mElements.size(); ++i)
        {
            const ClassObject* pair = nullptr;
            if (!ClassOf(array->mElements[i], path, pair))
                return false;
            // Unlike a null dictionary, a null pair has no empty meaning and is an error.
            if (!pair)
                return Fail(path, fmt::format("key/value pair {} is null", i));
            const std::string& pairName = mGraph.MetadataOf(*pair).mName;
            if (!TypeName::Matches(pairName, "KeyValuePair`2", {"Int32", valueType}))
                return Fail(path, fmt::format("pair {} is a '{}'", i, pairName));
            if (!CheckMembers(*pair, {"key", "value"}, path))
                return false;
            std::int32_t key = 0;
            if (!Int32Member(*pair, "key", path, key))
                return false;
            const Value& stored = *mGraph.Member(*pair, "value");
            V entry{};
            // Decided at compile time from V. The stored kind has to match exactly: an Int32 of 1
            // is not taken as true, nor a Boolean as a number.
            if constexpr (std::is_same_v<V, bool>)
            {
                if (stored.mKind != Value::EKind::Boolean)
                    return Fail(path, fmt::format("the value of key {} is not a Boolean", key));
                entry = stored.mBoolean;
            }
            else
            {
                if (stored.mKind != Value::EKind::Int32)
                    return Fail(path, fmt::format("the value of key {} is not an Int32", key));
                entry = stored.mInt32;
            }
            // emplace leaves an existing entry alone and reports false. With keys 1, 2, 1 the
            // third pair fails instead of replacing the first one's value.
            if (!out.emplace(key, entry).second)
                return Fail(path, fmt::format("key {} is stored twice", key));
        }
        return true;
    }

    // Owned by ReadCareerSave, which holds it for as long as the mapper exists.
    const Graph& mGraph;
    std::string mError;
};

} // namespace

// A decoding error is passed on unchanged, without the path prefix that mapping errors carry. The
// graph is a local that lives until Map() has returned, and the record holds copies, so nothing in
// the result points back into it.
Result<CareerSaveRecord> ReadCareerSave(std::span<const std::byte> bytes, const ReadLimits& limits)
{
    Result<Graph> graph = GraphReader::Read(bytes, limits);
    if (!graph)
        return Result<CareerSaveRecord>::Fail(graph.Error());
    return CareerSaveMapper(graph.Value()).Map();
}

} // namespace DefaultNamespace
