/*
 * Encodes a CareerSaveRecord as the byte stream that ReadCareerSave reads back. FormatterEmulation
 * works from a queue: writing an object schedules the objects it refers to, which gives them their
 * ids, and their bodies follow when their turn comes. The id counter, the object looked up last
 * and the table of class records are shared by all the writing methods, so the order of calls is
 * part of the format. Moving a Reference or Schedule call changes the ids after it, even where the
 * data stays the same.
 */
#include "game/Career/CareerSave.h"

#include "engine/serialization/nrbf/ByteWriter.h"
#include "engine/serialization/nrbf/DictionaryHashSize.h"
#include "engine/serialization/nrbf/RecordTypes.h"

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace DefaultNamespace
{
using namespace Engine::Nrbf;

namespace
{

// The names the game's own build writes: its classes have no namespace and
// live in Unity's default script assembly; the collections are mscorlib's.
constexpr std::string_view cLibraryName =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
// Macros rather than constants, because adjacent string literals join at compile time and
// string_views do not. They are undefined again once the names are built.
#define VL_NRBF_CORLIB "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089"
#define VL_NRBF_INT32 "[System.Int32, " VL_NRBF_CORLIB "]"
#define VL_NRBF_BOOLEAN "[System.Boolean, " VL_NRBF_CORLIB "]"
constexpr std::string_view cIntIntDictionary =
    "System.Collections.Generic.Dictionary`2[" VL_NRBF_INT32 "," VL_NRBF_INT32 "]";
constexpr std::string_view cIntBoolDictionary =
    "System.Collections.Generic.Dictionary`2[" VL_NRBF_INT32 "," VL_NRBF_BOOLEAN "]";
constexpr std::string_view cIntIntPair =
    "System.Collections.Generic.KeyValuePair`2[" VL_NRBF_INT32 "," VL_NRBF_INT32 "]";
constexpr std::string_view cIntBoolPair =
    "System.Collections.Generic.KeyValuePair`2[" VL_NRBF_INT32 "," VL_NRBF_BOOLEAN "]";
// Appears twice in the output's logic: as the type of a dictionary's "Comparer" member and as the
// class name of the comparer object. Both have to be the same text.
constexpr std::string_view cIntComparer =
    "System.Collections.Generic.GenericEqualityComparer`1[" VL_NRBF_INT32 "]";
#undef VL_NRBF_BOOLEAN
#undef VL_NRBF_INT32
#undef VL_NRBF_CORLIB

// The objects a CareerSaveData graph holds, as the formatter's id table sees
// them. Both maps key on int, so one default comparer serves all three.
enum class EObject
{
    Root,
    // Not an object with a body, but it takes a number from the same counter, so it needs an entry
    // here.
    Library,
    CareerTimes,
    CareerGotLevel,
    Characters,
    UnlockDict,
    Comparer,
    CareerTimesPairs,
    CareerGotLevelPairs,
    UnlockDictPairs,
};

// Reproduces the BinaryFormatter's object ids so the output matches its
// bytes, not just its meaning. Its writer draws a number for every lookup of
// a reference object, even one that already has an id, unless it is the
// object looked up last; structs written in place take the negated next
// number. Referenced objects are written breadth first, after the object
// that first refers to them.
class FormatterEmulation
{
public:
    explicit FormatterEmulation(const CareerSaveRecord& record) : mRecord(record) {}

    // The root is scheduled first, which makes its id 1, the number the header then names.
    // WriteObject may add to the queue while the loop runs; the loop still ends because Schedule
    // queues an object on its first lookup only.
    std::vector<std::byte> Write()
    {
        const std::int32_t rootId = Schedule(EObject::Root);
        mOut.Byte(static_cast<std::uint8_t>(ERecordType::SerializationHeader));
        mOut.Int32(rootId);
        mOut.Int32(-1); // no remoting headers
        mOut.Int32(1);
        mOut.Int32(0);
        while (!mQueue.empty())
        {
            const EObject object = mQueue.front();
            mQueue.pop_front();
            WriteObject(object);
        }
        mOut.Byte(static_cast<std::uint8_t>(ERecordType::MessageEnd));
        return mOut.Take();
    }

private:
    // With all maps filled, the root, library, two career maps and characters get 1 to 5.
    // CareerTimes then draws 6 for the comparer and 7 for its pairs. CareerGotLevel looks the
    // comparer up again: 8 is drawn and lost, the id stays 6, and its pairs get 9.
    std::int32_t Lookup(EObject object, bool& isNew)
    {
        // No number is drawn for a repeat. If both career maps are empty, neither looks up a pair
        // array, so the second comparer lookup directly follows the first and lands here.
        if (mPrevious == object)
        {
            isNew = false;
            return mPreviousId;
        }
        // Drawn before the table is consulted, so that a known object uses up a number too.
        // emplace then keeps the older id and the drawn one stays unused.
        const std::int32_t drawn = mNext++;
        auto [it, inserted] = mIds.emplace(object, drawn);
        isNew = inserted;
        mPrevious = object;
        mPreviousId = it->second;
        return it->second;
    }

    std::int32_t Schedule(EObject object)
    {
        bool isNew = false;
        const std::int32_t id = Lookup(object, isNew);
        if (isNew)
            mQueue.push_back(object);
        return id;
    }

    // Writes the id alone, which may point ahead to an object whose body comes later in the
    // stream.
    void Reference(EObject object)
    {
        const std::int32_t id = Schedule(object);
        mOut.Byte(static_cast<std::uint8_t>(ERecordType::MemberReference));
        mOut.Int32(id);
    }

    void Null() { mOut.Byte(static_cast<std::uint8_t>(ERecordType::ObjectNull)); }

    // Writes ClassWithId when an earlier object of the class had the same
    // member count (the member lists of these classes follow from it), else
    // the full record head; the first full record of a class is the one
    // later objects point back to.
    bool ReuseMetadata(std::string_view className, std::int32_t id, std::size_t memberCount)
    {
        // For example, two filled career maps: the first, id 3, writes the full head and the
        // second, id 4, just points back to 3. If one is empty the counts are 3 and 4, so both
        // write a full head.
        auto it = mMetadata.find(std::string(className));
        if (it != mMetadata.end() && it->second.mMemberCount == memberCount)
        {
            mOut.Byte(static_cast<std::uint8_t>(ERecordType::ClassWithId));
            mOut.Int32(id);
            mOut.Int32(it->second.mObjectId);
            return true;
        }
        // A second full head with another member count does not replace the entry, so the table
        // keeps pointing at the first one.
        if (it == mMetadata.end())
            mMetadata.emplace(std::string(className), MetadataEntry{id, memberCount});
        return false;
    }

    void MemberNames(std::initializer_list<std::string_view> names)
    {
        mOut.Int32(static_cast<std::int32_t>(names.size()));
        for (std::string_view name : names)
            mOut.String(name);
    }

    void WriteObject(EObject object)
    {
        // Every queued object has an id, since Schedule enters it in the table before queueing it;
        // at() would throw for one that had not been scheduled.
        const std::int32_t id = mIds.at(object);
        switch (object)
        {
        case EObject::Root:
            WriteRoot(id);
            break;
        case EObject::CareerTimes:
            WriteDictionary(id, cIntIntDictionary, cIntIntPair, mRecord.mCareerTimes.size(),
                            EObject::CareerTimesPairs);
            break;
        case EObject::CareerGotLevel:
            WriteDictionary(id, cIntIntDictionary, cIntIntPair, mRecord.mCareerGotLevel.size(),
                            EObject::CareerGotLevelPairs);
            break;
        case EObject::Characters:
            WriteCharacters(id);
            break;
        // Dereferencing the optional is sound here: this object is scheduled by WriteCharacters
        // alone, and that runs only when WriteRoot found characters in the record.
        case EObject::UnlockDict:
            WriteDictionary(id, cIntBoolDictionary, cIntBoolPair,
                            mRecord.mPlayerCharacterData->mUnlockDict.size(), EObject::UnlockDictPairs);
            break;
        case EObject::Comparer:
            mOut.Byte(static_cast<std::uint8_t>(ERecordType::SystemClassWithMembersAndTypes));
            mOut.Int32(id);
            mOut.String(cIntComparer);
            // The comparer has no members, so a count of zero ends its record.
            mOut.Int32(0);
            break;
        case EObject::CareerTimesPairs:
            WritePairs(id, cIntIntPair, mRecord.mCareerTimes);
            break;
        case EObject::CareerGotLevelPairs:
            WritePairs(id, cIntIntPair, mRecord.mCareerGotLevel);
            break;
        case EObject::UnlockDictPairs:
            WritePairs(id, cIntBoolPair, mRecord.mPlayerCharacterData->mUnlockDict);
            break;
        case EObject::Library:
            break; // written in front of the first class of the library
        }
    }

    void WriteRoot(std::int32_t id)
    {
        // The library has to be looked up before the career maps, so that it takes id 2, and its
        // record has to precede the class that names that id.
        const std::int32_t library = Schedule(EObject::Library);
        mOut.Byte(static_cast<std::uint8_t>(ERecordType::BinaryLibrary));
        mOut.Int32(library);
        mOut.String(cLibraryName);
        // Kept for WriteCharacters, whose class belongs to the same library. The root is first in
        // the queue, so the id is set by then.
        mLibraryId = library;

        mOut.Byte(static_cast<std::uint8_t>(ERecordType::ClassWithMembersAndTypes));
        mOut.Int32(id);
        mOut.String("CareerSaveData");
        MemberNames({"CareerTimes", "CareerGotLevel", "playerCharacterData"});
        // The kinds of all three members come first, then the extra details in the same order: a
        // class name for each system class, a name and library id for the last one. That is why
        // the library id appears twice: once for PlayerCharacterData, once for the root class
        // itself.
        mOut.Byte(static_cast<std::uint8_t>(EBinaryType::SystemClass));
        mOut.Byte(static_cast<std::uint8_t>(EBinaryType::SystemClass));
        mOut.Byte(static_cast<std::uint8_t>(EBinaryType::Class));
        mOut.String(cIntIntDictionary);
        mOut.String(cIntIntDictionary);
        mOut.String("PlayerCharacterData");
        mOut.Int32(library);
        mOut.Int32(library);

        // The values follow in the order of the member names above, since the stream does not
        // repeat the names.
        Reference(EObject::CareerTimes);
        Reference(EObject::CareerGotLevel);
        if (mRecord.mPlayerCharacterData)
            Reference(EObject::Characters);
        else
            Null();
    }

    void WriteCharacters(std::int32_t id)
    {
        mOut.Byte(static_cast<std::uint8_t>(ERecordType::ClassWithMembersAndTypes));
        mOut.Int32(id);
        mOut.String("PlayerCharacterData");
        MemberNames({"CurrSelected", "UnlockDict"});
        mOut.Byte(static_cast<std::uint8_t>(EBinaryType::Primitive));
        mOut.Byte(static_cast<std::uint8_t>(EBinaryType::SystemClass));
        mOut.Byte(static_cast<std::uint8_t>(EPrimitiveType::Int32));
        mOut.String(cIntBoolDictionary);
        mOut.Int32(mLibraryId);

        // A primitive is written in place, while the dictionary is a reference whose body comes
        // later.
        mOut.Int32(mRecord.mPlayerCharacterData->mCurrSelected);
        Reference(EObject::UnlockDict);
    }

    // A dictionary that never held an entry has no buckets and stores no
    // pair array; the version counts the Adds that filled it.
    void WriteDictionary(std::int32_t id, std::string_view className, std::string_view pairName,
                         std::size_t count, EObject pairs)
    {
        // The count picks the member list, and everything below has to agree with it: the names,
        // the kinds, the "[]" type and the final reference. A mismatch would shift all bytes after
        // it for a reader.
        const std::size_t memberCount = count == 0 ? 3 : 4;
        if (!ReuseMetadata(className, id, memberCount))
        {
            mOut.Byte(static_cast<std::uint8_t>(ERecordType::SystemClassWithMembersAndTypes));
            mOut.Int32(id);
            mOut.String(className);
            if (count == 0)
                MemberNames({"Version", "Comparer", "HashSize"});
            else
                MemberNames({"Version", "Comparer", "HashSize", "KeyValuePairs"});
            mOut.Byte(static_cast<std::uint8_t>(EBinaryType::Primitive));
            mOut.Byte(static_cast<std::uint8_t>(EBinaryType::SystemClass));
            mOut.Byte(static_cast<std::uint8_t>(EBinaryType::Primitive));
            if (count != 0)
                mOut.Byte(static_cast<std::uint8_t>(EBinaryType::SystemClass));
            mOut.Byte(static_cast<std::uint8_t>(EPrimitiveType::Int32));
            mOut.String(cIntComparer);
            mOut.Byte(static_cast<std::uint8_t>(EPrimitiveType::Int32));
            if (count != 0)
                mOut.String(std::string(pairName) + "[]");
        }
        // The values are written after a full head and after a back reference alike. For 3 entries
        // the version is 3, the comparer and pair array are references, and the hash size is
        // worked out from the same 3.
        mOut.Int32(static_cast<std::int32_t>(count));
        Reference(EObject::Comparer);
        mOut.Int32(DictionaryHashSize(count));
        if (count != 0)
            Reference(pairs);
    }

    template <class V>
    void WritePairs(std::int32_t id, std::string_view pairName, const std::map<std::int32_t, V>& entries)
    {
        mOut.Byte(static_cast<std::uint8_t>(ERecordType::BinaryArray));
        mOut.Int32(id);
        mOut.Byte(static_cast<std::uint8_t>(EBinaryArrayType::Single));
        // One dimension, followed by its length. The pairs then stand directly behind the head as
        // the array's elements, with no references between.
        mOut.Int32(1);
        mOut.Int32(static_cast<std::int32_t>(entries.size()));
        mOut.Byte(static_cast<std::uint8_t>(EBinaryType::SystemClass));
        mOut.String(pairName);
        constexpr bool cBooleanValues = std::is_same_v<V, bool>;
        for (const auto& [key, value] : entries)
        {
            // Takes the counter directly and leaves mPrevious alone, so a pair does not count as
            // the object looked up last. If the next number is 11, the pair gets -11 and the one
            // after it -12.
            const std::int32_t pairId = -(mNext++);
            // The first pair of a type writes the full head and later ones name its negative id.
            // CareerTimes and CareerGotLevel share one pair type, so the second array can point
            // back into the first.
            if (!ReuseMetadata(pairName, pairId, 2))
            {
                mOut.Byte(static_cast<std::uint8_t>(ERecordType::SystemClassWithMembersAndTypes));
                mOut.Int32(pairId);
                mOut.String(pairName);
                MemberNames({"key", "value"});
                mOut.Byte(static_cast<std::uint8_t>(EBinaryType::Primitive));
                mOut.Byte(static_cast<std::uint8_t>(EBinaryType::Primitive));
                mOut.Byte(static_cast<std::uint8_t>(EPrimitiveType::Int32));
                mOut.Byte(static_cast<std::uint8_t>(cBooleanValues ? EPrimitiveType::Boolean
                                                                   : EPrimitiveType::Int32));
            }
            // Key before value, as declared in the head; std::map yields them in ascending key
            // order.
            mOut.Int32(key);
            if constexpr (cBooleanValues)
                mOut.Boolean(value);
            else
                mOut.Int32(value);
        }
    }

    struct MetadataEntry
    {
        std::int32_t mObjectId;
        std::size_t mMemberCount;
    };

    const CareerSaveRecord& mRecord;
    ByteWriter mOut;
    std::int32_t mNext = 1;
    // Empty at first, so the very first lookup cannot match and draws a number.
    std::optional<EObject> mPrevious;
    std::int32_t mPreviousId = 0;
    std::map<EObject, std::int32_t> mIds;
    std::deque<EObject> mQueue;
    std::map<std::string, MetadataEntry> mMetadata;
    std::int32_t mLibraryId = 0;
};

} // namespace

// Each call starts with a fresh counter and fresh tables, so equal records give equal bytes.
// Writing the same emulation twice would carry on with the old ids.
std::vector<std::byte> WriteCareerSave(const CareerSaveRecord& record)
{
    return FormatterEmulation(record).Write();
}

} // namespace DefaultNamespace
