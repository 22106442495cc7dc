/*
 * Checks how .NET type names are reduced to a short class name and a list of generic arguments,
 * and how a name is matched on those short forms. A table covers well-formed names, while separate
 * tests cover unbalanced brackets and near misses.
 */
#include "engine/serialization/nrbf/TypeName.h"

#include <gtest/gtest.h>

namespace
{

using Engine::Nrbf::TypeName;

struct NameCase
{
    const char* mFullName;
    const char* mShort;
    // Views of string literals, which live as long as the program.
    std::vector<std::string_view> mArguments;
};

// Namespaces, an outer class before '+' and array brackets drop out of the short name. Arguments
// lose their assembly part but keep their namespace, and a nested generic stays whole with its own
// brackets.
const NameCase cNames[] = {
    {"CareerSaveData", "CareerSaveData", {}},
    {"Studio.Career.Data.CareerSaveData", "CareerSaveData", {}},
    {"Game.Outer+PlayerCharacterData", "PlayerCharacterData", {}},
    {"System.Collections.Generic.Dictionary`2[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
     "PublicKeyToken=b77a5c561934e089],[System.Boolean, mscorlib, Version=4.0.0.0]]",
     "Dictionary`2",
     {"System.Int32", "System.Boolean"}},
    {"System.Collections.Generic.KeyValuePair`2[[System.Int32, mscorlib],[System.Int32, mscorlib]][]",
     "KeyValuePair`2",
     {"System.Int32", "System.Int32"}},
    {"System.Collections.Generic.Dictionary`2[[System.Collections.Generic.List`1[[System.Int32, mscorlib]], "
     "mscorlib],[System.Int32]]",
     "Dictionary`2",
     {"System.Collections.Generic.List`1[[System.Int32, mscorlib]]", "System.Int32"}},
    {"System.Int32[]", "Int32", {}},
};

TEST(TypeNameTest, ShortNamesAndArguments)
{
    for (const NameCase& c : cNames)
    {
        EXPECT_EQ(TypeName::Short(c.mFullName), c.mShort) << c.mFullName;
        const auto arguments = TypeName::Arguments(c.mFullName);
        // A name without arguments gives an empty list, not a missing one; a missing result means
        // bad brackets.
        ASSERT_TRUE(arguments) << c.mFullName;
        EXPECT_EQ(*arguments, c.mArguments) << c.mFullName;
    }
}

TEST(TypeNameTest, UnbalancedBracketsHaveNoArguments)
{
    EXPECT_FALSE(TypeName::Arguments("Dictionary`2[[System.Int32"));
    // Both arguments are closed here, but the outer bracket is not.
    EXPECT_FALSE(TypeName::Arguments("Dictionary`2[[A],[B]"));
    EXPECT_FALSE(TypeName::Matches("Dictionary`2[[System.Int32,", "Dictionary`2", {"Int32"}));
}

TEST(TypeNameTest, MatchesOnShortNamesOfClassAndArguments)
{
    const char* name =
        "System.Collections.Generic.Dictionary`2[[System.Int32, mscorlib],[System.Boolean, mscorlib]]";
    EXPECT_TRUE(TypeName::Matches(name, "Dictionary`2", {"Int32", "Boolean"}));
    EXPECT_FALSE(TypeName::Matches(name, "Dictionary`2", {"Int32", "Int32"}));
    // The number of arguments must agree as well as their names.
    EXPECT_FALSE(TypeName::Matches(name, "Dictionary`2", {"Int32"}));
    EXPECT_FALSE(TypeName::Matches(name, "SortedDictionary`2", {"Int32", "Boolean"}));
    // The short name must be equal as a whole, so a shared beginning is not enough.
    EXPECT_FALSE(TypeName::Matches("Game.CareerSaveData2", "CareerSaveData"));
}

} // namespace
