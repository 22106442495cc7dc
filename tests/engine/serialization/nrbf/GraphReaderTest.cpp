// The generic reader on streams no formatter writes: foreign, hostile and
// malformed input must fail with a message, and stay within its budget.
#include "NrbfTestSupport.h"

#include "engine/serialization/nrbf/GraphReader.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

using Engine::Nrbf::EBinaryType;
using Engine::Nrbf::EPrimitiveType;
using Engine::Nrbf::GraphReader;
using Engine::Nrbf::ReadLimits;
using Engine::Nrbf::Value;
using NrbfTest::StreamBuilder;
using M = StreamBuilder;

// A root class with one object-typed member "next", the smallest shape that
// can nest, refer and cycle.
StreamBuilder NodeRoot()
{
    // The stream stops where the value of "next" is due, so a caller must append exactly one
    // value, such as Null, Ref or a nested object, before End. Rows that want a broken stream put
    // the wrong thing in that place.
    StreamBuilder s;
    s.Header(1).Class(1, "Node", {M::Object("next")});
    return s;
}

// Each ClassWithId record stands as the "next" value of the object before it, so every step goes
// one level deeper, and the Null closes the innermost one. NodeRoot is already object 1, so depth
// 3 writes objects 1, 2 and 3. The table also asks for 100000 levels, where the reader has to stop
// at its nesting limit instead of following the chain down.
std::vector<std::byte> DeepChain(int depth)
{
    StreamBuilder s = NodeRoot();
    for (int id = 2; id <= depth; ++id)
        s.ClassWithId(id, 1);
    s.Null();
    return s.End().Take();
}

struct BadStream
{
    const char* mName;
    // A function rather than ready bytes, so a stream is built when its own test runs and not
    // while the table is initialised. That matters for the chain of 100000 objects.
    std::function<std::vector<std::byte>()> mMake;
    const char* mError; // a part of the message
    // Rows that leave this out run with the default limits; the budget rows lower one limit so
    // that a small stream can exceed it.
    ReadLimits mLimits = {};
};

// Starts from the default limits and lets a row change one of them inside the table's initialiser,
// where statements are not possible.
ReadLimits With(std::function<void(ReadLimits&)> change)
{
    ReadLimits limits;
    change(limits);
    return limits;
}

// Many rows end right after the bad field. HugeMemberCount, for example, has no member names
// behind its count, so a reader that trusted the count would answer "truncated"; the expected
// message shows that the count is checked first. In TooLarge the header alone is 1 + 4 * 4 = 17
// bytes, one more than the 16 allowed.
const BadStream cBadStreams[] = {
    {"Empty", [] { return std::vector<std::byte>{}; }, "empty stream"},
    {"Text", [] { return NrbfTest::Bytes("{\"CareerTimes\": {}}"); }, "not a binary-formatter stream"},
    {"HeaderOnly", [] { return StreamBuilder().Header().Take(); }, "truncated"},
    {"CutHeader", [] { return NrbfTest::Bytes(std::string_view("\0\1\0", 3)); }, "needs 4 bytes"},
    {"FutureVersion", [] { return StreamBuilder().Header(1, 2, 0).End().Take(); }, "format version 2.0"},
    {"NoRoot", [] { return StreamBuilder().Header(0).End().Take(); }, "no root"},
    {"RootNotFound",
     [] { return StreamBuilder().Header(5).Class(1, "Node", {M::Object("next")}).Null().End().Take(); },
     "root object 5 is missing"},
    {"RootIsAString", [] { return StreamBuilder().Header(1).String(1, "hi").End().Take(); }, "not a class"},
    {"MethodCall", [] { return StreamBuilder().Header().Byte(21).Take(); },
     "a record of kind MethodCall is not accepted"},
    {"UntypedClass", [] { return StreamBuilder().Header().Byte(2).Take(); },
     "a record of kind SystemClassWithMembers is not accepted"},
    {"PrimitiveArray", [] { return StreamBuilder().Header().Byte(15).Take(); },
     "a record of kind ArraySinglePrimitive is not accepted"},
    {"UnknownRecord", [] { return StreamBuilder().Header().Byte(0x55).Take(); },
     "a record of kind 85 (unknown) is not accepted"},
    {"ReferenceAtTopLevel", [] { return StreamBuilder().Header().Ref(1).End().Take(); },
     "MemberReference record where an object record was expected"},
    {"HugeMemberCount",
     [] { return StreamBuilder().Header().Byte(4).Int(1).Text("Node").Int(0x7FFFFFFF).Take(); },
     "declares 2147483647 members"},
    {"NegativeMemberCount",
     [] { return StreamBuilder().Header().Byte(4).Int(1).Text("Node").Int(-1).Take(); },
     "declares -1 members"},
    {"HugeString", [] { return StreamBuilder().Header().Library(1, std::string(9000, 'x')).Take(); },
     "more than the 8192 allowed"},
    {"StringLengthPastTheEnd",
     [] { return StreamBuilder().Header().Byte(12).Int(1).Byte(0xFF).Byte(0x3F).Byte(1).Take(); },
     "truncated"},
    {"StringLengthOverflow",
     []
     {
         // A string length is stored seven bits a byte, lowest first, and a set high bit means
         // that another byte follows. These five bytes give 35 one bits, or 2^35 - 1. In the row
         // before, 0xFF 0x3F gives 127 + 63 * 128 = 8191, just within the 8192 limit, so there it
         // is the missing text that must be noticed.
         return StreamBuilder()
             .Header()
             .Byte(12)
             .Int(1)
             .Byte(0xFF)
             .Byte(0xFF)
             .Byte(0xFF)
             .Byte(0xFF)
             .Byte(0x7F)
             .Take();
     },
     "above 2^31"},
    {"HugeArray", [] { return NodeRoot().Ref(2).ObjectArrayHead(2, 0x7FFFFFFF).Take(); },
     "declares 2147483647 elements"},
    {"NegativeArrayLength", [] { return NodeRoot().Ref(2).ObjectArrayHead(2, -1).Take(); },
     "a negative count"},
    {"NullRunOverrunsArray", [] { return NodeRoot().Ref(2).ObjectArrayHead(2, 3).NullRun(5).End().Take(); },
     "a run of 5 nulls overruns"},
    {"EmptyNullRun", [] { return NodeRoot().Ref(2).ObjectArrayHead(2, 3).NullRun(0).End().Take(); },
     "a run of 0 nulls"},
    {"NullRunAsMember", [] { return NodeRoot().NullRun(3).End().Take(); },
     "ObjectNullMultiple256 record cannot be the value of next"},
    {"NullsBeyondTheValueBudget",
     []
     {
         // Four runs of 250 fill the 1000 elements exactly, so the array itself is well formed.
         // Each run takes two bytes and one record but stands for 250 values, which is why values
         // need a budget apart from bytes and records.
         StreamBuilder s = NodeRoot();
         s.Ref(2).ObjectArrayHead(2, 1000);
         for (int i = 0; i < 4; ++i)
             s.NullRun(250);
         return s.End().Take();
     },
     "more than 500 values", With([](ReadLimits& l) { l.mMaxValues = 500; })},
    {"TooManyRecords",
     []
     {
         // The 100 nulls fill the array exactly, each as a record of its own, so the limit of 50
         // records is all that refuses this stream.
         StreamBuilder s = NodeRoot();
         s.Ref(2).ObjectArrayHead(2, 100);
         for (int i = 0; i < 100; ++i)
             s.Null();
         return s.End().Take();
     },
     "more than 50 records", With([](ReadLimits& l) { l.mMaxRecords = 50; })},
    {"TooLarge", [] { return DeepChain(3); }, "larger than the 16 allowed",
     With([](ReadLimits& l) { l.mMaxInputBytes = 16; })},
    {"DeepNesting", [] { return DeepChain(40); }, "nested deeper than 32"},
    {"VeryDeepNesting", [] { return DeepChain(100000); }, "nested deeper than 32"},
    {"SelfReference", [] { return NodeRoot().Ref(1).End().Take(); },
     "cyclic reference: object 1 refers back to object 1"},
    {"Cycle", [] { return NodeRoot().Ref(2).ClassWithId(2, 1).Ref(3).ClassWithId(3, 1).Ref(1).End().Take(); },
     "cyclic reference"},
    {"CycleThroughAnArray", [] { return NodeRoot().Ref(2).ObjectArrayHead(2, 2).Null().Ref(1).End().Take(); },
     "cyclic reference"},
    {"DanglingReference", [] { return NodeRoot().Ref(99).End().Take(); },
     "refers to object 99, which is missing"},
    {"ReferenceToZero", [] { return NodeRoot().Ref(0).End().Take(); }, "refers to object 0"},
    {"DuplicateId", [] { return NodeRoot().Null().ClassWithId(1, 1).Null().End().Take(); },
     "object id 1 used twice"},
    {"ZeroId", [] { return StreamBuilder().Header(1).Class(0, "Node", {}).End().Take(); }, "object id 0"},
    {"UnknownMetadata", [] { return StreamBuilder().Header(1).ClassWithId(1, 7).End().Take(); },
     "reuses the class of object 7, which was not read before"},
    {"MissingLibrary", [] { return StreamBuilder().Header(1).Class(1, "Node", {}, 7).End().Take(); },
     "names library 7, which is missing"},
    {"DuplicateLibrary",
     [] {
         // Both libraries come before the class that names id 2, so the lookup would succeed; the
         // repeated id has to be caught by itself.
         return StreamBuilder()
             .Header(1)
             .Library(2, "a")
             .Library(2, "b")
             .Class(1, "Node", {}, 2)
             .End()
             .Take();
     },
     "library id 2 used twice"},
    {"DoubleMember",
     []
     {
         // No value follows the class head, so the Double must be refused while the member types
         // are read. Otherwise the message would be "truncated".
         return StreamBuilder()
             .Header(1)
             .Class(1, "Node", {{"x", EBinaryType::Primitive, EPrimitiveType::Double}})
             .Take();
     },
     "only Int32 and Boolean"},
    {"StringArrayMember",
     [] {
         return StreamBuilder().Header(1).Class(1, "Node", {{"x", EBinaryType::StringArray}}).Take();
     },
     "StringArray, which is not accepted"},
    {"TwiceTheSameMember",
     [] {
         // Both members have an accepted type and only the name repeats. Members are looked up by
         // name, so a repeat would make the lookup ambiguous.
         return StreamBuilder().Header(1).Class(1, "Node", {M::Int32("a"), M::Int32("a")}).Take();
     },
     "declares member 'a' twice"},
    {"BoxedInt64",
     []
     {
         // Record kind 8, the primitive type, then the eight bytes of an Int64 written as two
         // 32-bit halves. The record is complete, so its type is the reason for the refusal.
         return NodeRoot()
             .Byte(8)
             .Byte(static_cast<std::uint8_t>(EPrimitiveType::Int64))
             .Int(0)
             .Int(0)
             .End()
             .Take();
     },
     "only Int32 and Boolean"},
    {"BoxedValueInAClassMember",
     []
     {
         // The first 8 is the record kind and the second is the primitive type Int32. The boxed 3
         // is a valid record, but "x" is declared with a class and cannot hold it.
         return StreamBuilder()
             .Header(1)
             .Class(1, "Node", {M::System("x", "Foo")})
             .Byte(8)
             .Byte(8)
             .Int(3)
             .End()
             .Take();
     },
     "MemberPrimitiveTyped record cannot be the value of x"},
    {"StringInAClassMember",
     [] {
         return StreamBuilder()
             .Header(1)
             .Class(1, "Node", {M::System("x", "Foo")})
             .String(2, "s")
             .End()
             .Take();
     },
     "BinaryObjectString record cannot be the value of x"},
    {"MultiDimensionalArray",
     [] { return NodeRoot().Ref(2).Byte(7).Int(2).Byte(2).Int(2).Int(1).Int(1).End().Take(); },
     "not a single-dimension array"},
    {"ArrayOfPrimitives",
     []
     { return NodeRoot().Ref(2).Byte(7).Int(2).Byte(0).Int(1).Int(1).Byte(0).Byte(8).Int(5).End().Take(); },
     "only object arrays"},
    {"NoMessageEnd", [] { return NodeRoot().Null().Take(); }, "truncated"},
};

// GoogleTest finds this overload through the parameter's namespace and prints the row's name in
// failures instead of the raw bytes of the struct.
void PrintTo(const BadStream& bad, std::ostream* out)
{
    *out << bad.mName;
}

class GraphReaderBadStreamTest : public testing::TestWithParam<BadStream>
{
};

TEST_P(GraphReaderBadStreamTest, IsRefused)
{
    const BadStream& bad = GetParam();
    auto graph = GraphReader::Read(bad.mMake(), bad.mLimits);
    // ASSERT rather than EXPECT, because Error() below is read on the understanding that the read
    // failed.
    ASSERT_FALSE(graph);
    // The text is compared because several streams are wrong in more than one way; a bare failure
    // would not show that the intended check made the decision.
    EXPECT_NE(graph.Error().find(bad.mError), std::string::npos) << graph.Error();
}

// The row name becomes part of the test name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Streams, GraphReaderBadStreamTest, testing::ValuesIn(cBadStreams),
                         [](const testing::TestParamInfo<BadStream>& info) { return info.param.mName; });

TEST(GraphReaderTest, ReadsEveryAcceptedRecordKind)
{
    // Libraries in front of a nested class, inline and referenced objects, a
    // shared string, an object array with a null run and boxed primitives,
    // and bytes after the end, which the .NET reader ignores too.
    StreamBuilder s;
    s.Header(1).Library(3, "Lib");
    // This head promises five values, which must follow in the declared order: n, b, inline,
    // items, name.
    s.Class(1, "Root",
            {M::Int32("n"),
             M::Boolean("b"),
             M::Object("inline"),
             M::Object("items"),
             {"name", EBinaryType::String}},
            3);
    // Primitive members are bare values without a record kind, since the head has already given
    // their types.
    s.Int(-7).Bool(true);
    // The library record stands where the value of "inline" is due. The reader has to take it in
    // and still accept the Leaf behind it as that value.
    s.Library(4, "Other").Class(2, "Leaf", {M::Int32("v")}, 4).Int(42);
    // Both ids point forward to objects that come later at top level, so references can be checked
    // only once those have been read.
    s.Ref(5).Ref(6);
    // Six elements: three nulls from the run, a boxed Int32 9, a boxed Boolean true and a
    // reference to the string that "name" shares.
    s.ObjectArrayHead(5, 6).NullRun(3).Byte(8).Byte(8).Int(9).Byte(8).Byte(1).Byte(1).Ref(6);
    s.String(6, "shared");
    s.End().Byte(0xEE).Byte(0xFF);
    auto result = GraphReader::Read(s.Take());
    ASSERT_TRUE(result) << result.Error();
    const auto& graph = result.Value();
    const auto* root = graph.FindClass(1);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(graph.Member(*root, "n")->mInt32, -7);
    EXPECT_TRUE(graph.Member(*root, "b")->mBoolean);
    // An object written in place is still reached by its id, just like a referenced one.
    const auto* leaf = graph.FindClass(graph.Member(*root, "inline")->mReference);
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(graph.Member(*leaf, "v")->mInt32, 42);
    EXPECT_EQ(graph.Libraries().at(graph.MetadataOf(*leaf).mLibraryId), "Other");
    const auto* items = graph.FindArray(5);
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->mElements.size(), 6u);
    EXPECT_EQ(items->mElements[2].mKind, Value::EKind::Null);
    EXPECT_EQ(items->mElements[3].mInt32, 9);
    EXPECT_TRUE(items->mElements[4].mBoolean);
    EXPECT_EQ(items->mElements[5].mReference, 6);
    // std::get throws if object 6 was stored as anything but a string.
    EXPECT_EQ(std::get<Engine::Nrbf::StringObject>(*graph.Find(6)).mValue, "shared");
}

// The root counts as the first level, so 32 objects are just within the limit that the DeepNesting
// row exceeds. The closing null adds no object.
TEST(GraphReaderTest, NestingUpToTheLimitIsRead)
{
    auto graph = GraphReader::Read(DeepChain(32));
    ASSERT_TRUE(graph) << graph.Error();
    EXPECT_EQ(graph.Value().ObjectCount(), 32u);
}

} // namespace
