#include "tests/game/Levels/GemFixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace GemTests
{
namespace
{

// The balance read from an edited or corrupt file may sit at the end of
// the int range: earning or spending stops there instead of wrapping round
// (a full wallet turning into a debt).
TEST_F(GemFixture, TheBalanceStopsAtTheEndsOfItsRange)
{
    constexpr int cMax = std::numeric_limits<int>::max();
    constexpr int cMin = std::numeric_limits<int>::min();
    auto currency = context.Resolve<std::shared_ptr<CurrencyController>>();
    struct Case
    {
        int balance;
        int amount;
        int after;
    };
    const Case cases[] = {
        {cMax, 1, cMax}, {cMax - 1, 5, cMax}, {cMin, -1, cMin}, {10, -3, 7}, {cMax, -1, cMax - 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.balance) + " + " + std::to_string(c.amount));
        dataModel->SetCurrency(c.balance);
        currency->AddCurrency(c.amount);
        EXPECT_EQ(dataModel->Currency(), c.after);
    }

    // A gem picked up with the wallet full.
    dataModel->SetCurrency(cMax);
    Engine::Ref<GemController> gem = factory->Create({0, 3, 5}, glm::vec3(0.0f));
    ASSERT_TRUE(gem.IsValid());
    gem->TryConsume();
    EXPECT_EQ(dataModel->Currency(), cMax);
    EXPECT_EQ(awardedSignals, 1) << "the pick-up itself still counts";
}

} // namespace
} // namespace GemTests
