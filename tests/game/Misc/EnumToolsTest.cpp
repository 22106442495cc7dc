/*
 * Draws 3000 random values of an enum and checks that they fill 0 to count - 1: with that many
 * distinct values, lowest 0 and highest count - 1, no gap or stray value can remain.
 */
#include "game/EnumTools.h"

#include "engine/tween/EEase.h"

#include <gtest/gtest.h>

#include <set>

namespace
{

TEST(EnumToolsTest, RandomEnumValueCoversEveryDeclaredValueAndNothingElse)
{
    const int count = static_cast<int>(Engine::EnumTraits<Engine::EEase>::Names().count);
    std::set<int> seen;
    for (int i = 0; i < 3000; ++i)
        seen.insert(static_cast<int>(DefaultNamespace::EnumTools::RandomEnumValue<Engine::EEase>()));
    EXPECT_EQ(static_cast<int>(seen.size()), count);
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), count - 1);
}

} // namespace
