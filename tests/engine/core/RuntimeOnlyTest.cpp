/*
 * Checks a member wrapper that resets when its holder is copied but keeps its value when the
 * holder is moved.
 */
#include "engine/core/RuntimeOnly.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

struct Holder
{
    std::string authored;
    Engine::RuntimeOnly<std::vector<int>> cache;
    Engine::RuntimeOnly<int, -1> slot;
};

TEST(RuntimeOnlyTest, CopiesStartFromTheInitialValueAndMovesKeepTheValue)
{
    Holder original{"name", std::vector<int>{1, 2}, 7};
    EXPECT_EQ(original.slot, 7);
    EXPECT_EQ(original.cache->size(), 2u);

    Holder copy = original;
    EXPECT_EQ(copy.authored, "name");
    EXPECT_TRUE(copy.cache->empty());
    EXPECT_EQ(copy.slot, -1) << "the declared initial value, not zero";

    Holder assigned;
    // Differs from both the initial -1 and the source's 7, so the result shows a reset, neither a
    // kept nor a copied value.
    assigned.slot = 3;
    assigned = original;
    EXPECT_EQ(assigned.slot, -1) << "assigning a copy resets too";

    Holder moved = std::move(original);
    EXPECT_EQ(moved.slot, 7);
    EXPECT_EQ(moved.cache->size(), 2u);

    // Default construction starts from the declared value too.
    EXPECT_EQ(Holder{}.slot, -1);
}

} // namespace
