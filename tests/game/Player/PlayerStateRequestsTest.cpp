/*
 * Checks IsRequestRefused, the rule that decides whether a player in a given state turns a request
 * down. One test compares it with a full table while the dead flag is false, the next sets the
 * flag and expects refusal everywhere, and the last pins down how the two melee kinds differ.
 */
#include "game/Player/PlayerStateRequests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using DefaultNamespace::EPlayerRequest;
using DefaultNamespace::EPlayerStateKind;
using DefaultNamespace::IsRequestRefused;

using K = EPlayerStateKind;
using R = EPlayerRequest;

// Which requests each state refuses; every pair not listed is accepted.
struct Refusal
{
    R request;
    std::vector<K> refusedIn;
};

// The loops cover only what is listed here, so a new state kind has to be added by hand or its
// pairs go unchecked.
const std::vector<K> cEveryKind = {
    K::None,  K::WarmUp, K::Idle,  K::DefaultMove, K::CoverMove, K::EdgeHang, K::Balance, K::ClimbLadder,
    K::Vault, K::Slide,  K::Swing, K::Zipline,     K::Melee,     K::AirMelee, K::Throw,   K::Dead};

TEST(PlayerStateRequestsTest, EachStateRefusesExactlyTheRequestsOfTheTable)
{
    // An empty list means the request is accepted in each state. K::Dead appears in no row because
    // death is judged by the third argument, not by the kind.
    const std::vector<Refusal> table = {
        {R::MoveState, {}},
        {R::StartCover, {K::Melee, K::Vault, K::Slide, K::Swing, K::Zipline}},
        {R::ClimbLadder, {K::ClimbLadder, K::Melee}},
        {R::EdgeHang, {K::EdgeHang}},
        {R::Balance, {K::Balance}},
        {R::Pass, {K::Vault, K::Slide, K::Swing, K::Zipline}},
        {R::Throw, {K::Throw}},
        {R::Melee, {K::EdgeHang}},
    };
    for (const Refusal& row : table)
        for (K kind : cEveryKind)
        {
            // Both directions are checked: StartCover in Vault is listed and must be refused,
            // StartCover in Idle is not and must be accepted.
            const bool listed =
                std::find(row.refusedIn.begin(), row.refusedIn.end(), kind) != row.refusedIn.end();
            EXPECT_EQ(IsRequestRefused(row.request, kind, false), listed)
                << "request " << static_cast<int>(row.request) << " in state " << static_cast<int>(kind);
        }
}

TEST(PlayerStateRequestsTest, ADeadPlayerRefusesEveryRequestInEveryState)
{
    for (R request :
         {R::MoveState, R::StartCover, R::ClimbLadder, R::EdgeHang, R::Balance, R::Pass, R::Throw, R::Melee})
        for (K kind : cEveryKind)
            EXPECT_TRUE(IsRequestRefused(request, kind, true))
                << "request " << static_cast<int>(request) << " in state " << static_cast<int>(kind);
}

TEST(PlayerStateRequestsTest, AnAirAttackIsNotAMeleeForCoverAndLadders)
{
    // The two attacks are different states: an air attack that lands on a
    // wall or a ladder gives way to it.
    EXPECT_FALSE(IsRequestRefused(R::StartCover, K::AirMelee, false));
    EXPECT_FALSE(IsRequestRefused(R::ClimbLadder, K::AirMelee, false));
    EXPECT_TRUE(IsRequestRefused(R::StartCover, K::Melee, false));
}

} // namespace
