// The career panel's rows against catalogues the shipped one does not
// have: more goals than the panel can address, and rows left from a longer
// list.

#include "engine/container/Container.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/Career/CareerItem.h"
#include "game/Career/CareerScreen.h"
#include "game/Career/GameDataManager.h"
#include "tests/game/Career/CareerTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using namespace CareerTest;
using DefaultNamespace::CareerScreen;

class CareerScreenRowsTest : public CareerFixture
{
protected:
    // Goals get the ids 1 to count, and each has a single level whose threshold equals its id.
    // That makes a row's MaxTimes tell which goal it shows: goal 7 needs 7. Both tests call this
    // before Launch.
    void WriteGoals(int count)
    {
        std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<CareerList>\n";
        for (int id = 1; id <= count; ++id)
            xml += "<Career><ID>" + std::to_string(id) + "</ID><Name>Goal " + std::to_string(id) +
                   "</Name><Desc>d</Desc><LevelInfo><Level><Count>" + std::to_string(id) +
                   "</Count><Gift>10</Gift></Level></LevelInfo></Career>\n";
        xml += "</CareerList>\n";
        WriteText(OwnAssets() / "Career/CareerData.xml", xml);
    }
    // A panel like the scene's: a rows parent and a row template.
    CareerScreen& Panel(DefaultNamespace::GameDataManager& career)
    {
        Engine::GameObject& row = mWorld.CreateObject("Row template");
        row.SetActive(false);
        row.AddComponent<DefaultNamespace::CareerItem>();
        Engine::GameObject& panelObject = mWorld.CreateObject("Career Panel");
        // The panel stays inactive until its row parent, its template and the injected manager are
        // in place, so activation is the last step below. By the time this function returns the
        // rows are there: the first test counts them without calling Init.
        panelObject.SetActive(false);
        Engine::GameObject& rows = mWorld.CreateObject("Rows", &panelObject.GetTransform());
        auto* panel = panelObject.AddComponent<CareerScreen>();
        panel->itemParent = Engine::Ref<Engine::GameObject>(&rows);
        panel->itemRes = Engine::Ref<Engine::GameObject>(&row);
        context = std::make_unique<Engine::Container>(mWorld, "Panel");
        context->BindComponent(career);
        context->InjectComponent(*panel);
        panelObject.SetActive(true);
        return *panel;
    }
    // Held by the fixture so that the container the panel was injected from outlives Panel().
    std::unique_ptr<Engine::Container> context;
};

TEST_F(CareerScreenRowsTest, AtMostTenRowsInCatalogueOrderAndTapsBeyondThemAreIgnored)
{
    WriteGoals(12);
    DefaultNamespace::GameDataManager& career = Launch();
    ASSERT_TRUE(career.IsReady());
    career.AddTimes(11, 20); // goal 11 reached, but has no row
    CareerScreen& panel = Panel(career);
    const Engine::Transform& rows = panel.itemParent->GetTransform();
    ASSERT_EQ(rows.ChildCount(), 10u);
    ASSERT_EQ(panel.CurData().size(), 10u);
    for (std::size_t i = 0; i < 10; ++i)
    {
        // Rows are numbered from 0 and goals from 1, so row 0 is "item0" and shows goal 1, whose
        // threshold is 1.
        EXPECT_EQ(rows.GetChild(i)->Owner().Name(), "item" + std::to_string(i));
        EXPECT_EQ(panel.CurData()[i].MaxTimes, static_cast<int>(i) + 1)
            << "goal " << i + 1 << " in row " << i;
    }
    panel.OnItemTapped("item11"); // read as row 1 (goal 2, not reached): nothing is claimed
    // Goal 11 has 20 counts against a threshold of 11, so it could be claimed; that it has no
    // entry shows the tap did not reach it by its number.
    EXPECT_EQ(career.GetCareerGotLevel().count(11), 0u);
}

TEST_F(CareerScreenRowsTest, RowsLeftFromALongerListStayAsTheyWere)
{
    WriteGoals(3);
    DefaultNamespace::GameDataManager& career = Launch();
    CareerScreen& panel = Panel(career);
    // A fourth child under a parent that needs three rows, standing for what a longer list would
    // have left. Init must neither remove nor rename it, and CurData follows the catalogue rather
    // than the number of children.
    Engine::GameObject& extra = mWorld.CreateObject("Leftover", &panel.itemParent->GetTransform());
    panel.Init();
    EXPECT_EQ(panel.itemParent->GetTransform().ChildCount(), 4u);
    EXPECT_EQ(extra.Name(), "Leftover");
    EXPECT_EQ(panel.CurData().size(), 3u);
}

} // namespace
