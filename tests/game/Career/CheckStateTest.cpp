#include "CareerTestSupport.h"

#include "game/Career/CareerID.h"
#include "support/FailureRecorder.h"

namespace
{

using namespace CareerTest;
using DefaultNamespace::CareerState;
using DefaultNamespace::CurCareerItemData;
using DefaultNamespace::GameDataManager;

// Goal 1 has the thresholds 10, 20, 50 with gifts 5, 10, 25; goal 2 a
// single level.
class CheckStateTest : public CareerFixture
{
protected:
    void SetUp() override
    {
        CareerFixture::SetUp();
        WriteText(OwnAssets() / "Career/CareerData.xml",
                  "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<CareerList>\n"
                  "<Career><ID>1</ID><Name>Goal</Name><Desc>Count</Desc><LevelInfo>"
                  "<Level><Count>10</Count><Gift>5</Gift></Level>"
                  "<Level><Count>20</Count><Gift>10</Gift></Level>"
                  "<Level><Count>50</Count><Gift>25</Gift></Level></LevelInfo></Career>\n"
                  "<Career><ID>2</ID><LevelInfo><Level><Count>3</Count><Gift>7</Gift></Level></LevelInfo></"
                  "Career>\n"
                  "</CareerList>\n");
    }
};

TEST_F(CheckStateTest, WalksThroughTheLevelsOneClaimAtATime)
{
    GameDataManager& career = Launch();
    career.AddTimes(1, 25);
    // Two thresholds passed, nothing claimed: level 1 waits.
    EXPECT_EQ(career.CheckState(1), (CurCareerItemData{1, 10, 10, 5, CareerState::canGet}));
    career.RefreshGot(1, 1);
    EXPECT_EQ(career.CheckState(1), (CurCareerItemData{2, 20, 20, 10, CareerState::canGet}));
    career.RefreshGot(1, 2);
    EXPECT_EQ(career.CheckState(1), (CurCareerItemData{3, 25, 50, 25, CareerState::normal}));
    career.AddTimes(1, 25);
    EXPECT_EQ(career.CheckState(1), (CurCareerItemData{3, 50, 50, 25, CareerState::canGet}));
    career.RefreshGot(1, 3);
    EXPECT_EQ(career.CheckState(1), (CurCareerItemData{3, 50, 50, 25, CareerState::max}));
    // Counting on past the last level changes nothing.
    career.AddTimes(1);
    EXPECT_EQ(career.CheckState(1), (CurCareerItemData{3, 50, 50, 25, CareerState::max}));

    // What the row shows comes back from the file.
    EXPECT_EQ(Relaunch().CheckState(1), (CurCareerItemData{3, 50, 50, 25, CareerState::max}));
}

TEST_F(CheckStateTest, AGoalNeverCountedIsInactiveAtZero)
{
    GameDataManager& career = Launch();
    EXPECT_EQ(career.CheckState(1), (CurCareerItemData{1, 0, 10, 5, CareerState::UnActive}));
    EXPECT_EQ(career.CheckState(2), (CurCareerItemData{1, 0, 3, 7, CareerState::UnActive}));
    // Counted but short of the first threshold: still inactive, with progress.
    career.AddTimes(1, 9);
    EXPECT_EQ(career.CheckState(1), (CurCareerItemData{1, 9, 10, 5, CareerState::UnActive}));
    career.AddTimes(1);
    EXPECT_EQ(career.CheckState(1), (CurCareerItemData{1, 10, 10, 5, CareerState::canGet}));
}

struct StoredClaim
{
    const char* what;
    int times;
    int claimed;
    CurCareerItemData shown;
};

class CheckStateClampTest : public CheckStateTest, public testing::WithParamInterface<StoredClaim>
{
};

// A claimed level the goal does not have (the catalogue shrank, the file is
// damaged) reads as the nearest level it has instead of indexing past it.
TEST_P(CheckStateClampTest, ClampsAStoredClaimToTheGoalsLevels)
{
    const StoredClaim& stored = GetParam();
    Store({{{1, stored.times}}, {{1, stored.claimed}}, DefaultCharacters()});
    GameDataManager& career = Launch();
    EXPECT_EQ(career.CheckState(1), stored.shown);
    // The stored value itself is kept as it was.
    EXPECT_EQ(career.GetCareerGotLevel().at(1), stored.claimed);
}

INSTANTIATE_TEST_SUITE_P(
    Claims, CheckStateClampTest,
    testing::Values(StoredClaim{"BeyondTheLevels", 60, 7, {3, 50, 50, 25, CareerState::max}},
                    StoredClaim{"FarBeyond", 0, 2147483647, {3, 50, 50, 25, CareerState::max}},
                    StoredClaim{"Negative", 25, -4, {1, 10, 10, 5, CareerState::canGet}},
                    StoredClaim{
                        "NegativeNothingReached", 3, -2147483647 - 1, {1, 3, 10, 5, CareerState::normal}},
                    StoredClaim{"ZeroIsALegalClaim", 5, 0, {1, 5, 10, 5, CareerState::normal}}),
    [](const testing::TestParamInfo<StoredClaim>& info) { return std::string(info.param.what); });

TEST_F(CheckStateTest, AnUnknownGoalIsAMisuse)
{
    GameDataManager& career = Launch();
    TestSupport::FailureRecorder failures;
    EXPECT_EQ(career.CheckState(0), CurCareerItemData{});
    EXPECT_EQ(career.CheckState(3), CurCareerItemData{});
    EXPECT_TRUE(failures.Saw("there is no career goal 3 (2 goals)"));
}

} // namespace
