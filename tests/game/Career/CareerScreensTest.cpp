// The career panel, the skin shop and the main menu's red dots on the booted
// game, driven by taps on the real buttons and rows.

#include "engine/content/Resources.h"
#include "engine/prefs/Preferences.h"
#include "engine/rig/CharacterVisual.h"
#include "engine/scene/Transform.h"
#include "engine/ui/canvas/UiImage.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/Text.h"
#include "game/Career/CareerID.h"
#include "game/Career/CareerItem.h"
#include "game/Career/CareerItemScreen.h"
#include "game/Career/CareerLedger.h"
#include "game/Career/CareerMenuButtons.h"
#include "game/Career/CareerScreen.h"
#include "game/Career/GameDataManager.h"
#include "game/Career/PlayerSkinView.h"
#include "game/Career/UIChangeSkin.h"
#include "game/Career/UISkinItem.h"
#include "game/Currency/CurrencyEarnView.h"
#include "game/Currency/CurrencyView.h"
#include "game/Levels/LevelController.h"
#include "game/Persistence/DataModel.h"
#include "game/Player/HumanPlayerController.h"
#include "game/Presentation/UIFloatText.h"
#include "game/Services/AdOverlayView.h"
#include "game/Session/GameController.h"
#include "tests/game/Career/GameBootFixture.h"

#include <string>

namespace
{

using DefaultNamespace::CareerID;
using DefaultNamespace::CareerItem;
using DefaultNamespace::CareerMenuButtons;
using DefaultNamespace::CareerScreen;
using DefaultNamespace::CareerState;
using DefaultNamespace::DataModel;
using DefaultNamespace::GameDataManager;
using DefaultNamespace::UIChangeSkin;

// The helpers look their component up on each call instead of keeping it, so after Quit and Boot
// they give the objects of the new run. A reference that a test took before Quit must not be used
// afterwards.
class CareerScreensTest : public CareerTest::GameBootFixture
{
protected:
    // The helpers returning references dereference what Find gives without a check, so Boot has to
    // come first.
    GameDataManager& Career() { return *Find<GameDataManager>(); }
    DataModel& Wallet() { return *Find<DataModel>(); }
    CareerMenuButtons& Menu() { return *Find<CareerMenuButtons>(); }
    std::shared_ptr<Engine::Preferences> Preferences()
    {
        return app->ProjectContext().Resolve<std::shared_ptr<Engine::Preferences>>();
    }
    // Opens the panel through the menu's button, as a player would, rather than by activating it.
    // The check is an EXPECT because GoogleTest's ASSERT macros need a function that returns void.
    CareerScreen& OpenCareer()
    {
        Tap(Menu().careerButton->Owner());
        CareerScreen* panel = Find<CareerScreen>();
        EXPECT_TRUE(panel->Owner().IsActiveInHierarchy()) << "the career button opens the panel";
        return *panel;
    }
    UIChangeSkin& OpenShop()
    {
        Tap(Menu().shopButton->Owner());
        UIChangeSkin* shop = Find<UIChangeSkin>();
        EXPECT_TRUE(shop->Owner().IsActiveInHierarchy()) << "the shop button opens the shop";
        return *shop;
    }
    // The index is the position in the catalogue, not the goal's id: the tests below use 2 for
    // avoidBullet, 4 for bomb and 5 for defend.
    Engine::GameObject& Row(CareerScreen& panel, std::size_t index)
    {
        return panel.itemParent->GetTransform().GetChild(index)->Owner();
    }
    // The icon's index is also the number of the character it selects, so index 1 is character 1.
    Engine::GameObject& Icon(UIChangeSkin& shop, std::size_t index)
    {
        return shop.ContentParent->GetTransform().GetChild(index)->Owner();
    }
    // The level's player and its look.
    Engine::CharacterVisual* Character()
    {
        auto* player = Find<DefaultNamespace::HumanPlayerController>();
        return player ? player->Owner().GetComponent<Engine::CharacterVisual>() : nullptr;
    }
    DefaultNamespace::PlayerSkinView* PlayerView()
    {
        auto* player = Find<DefaultNamespace::HumanPlayerController>();
        return player ? player->Owner().GetComponent<DefaultNamespace::PlayerSkinView>() : nullptr;
    }
    // Gives -1 when there is no player or no visual on it, so a comparison with a skin number
    // fails with a readable message instead of crashing.
    int WornSkin()
    {
        Engine::CharacterVisual* visual = Character();
        return visual ? visual->ActiveSkin() : -1;
    }
    // Reads the shop's own character, the first child of the preview object, and not the one in
    // the level. Nothing is checked for null, so the preview needs that child with a
    // CharacterVisual on it.
    int PreviewSkin()
    {
        return Menu()
            .skinPreview->GetTransform()
            .GetChild(0)
            ->Owner()
            .GetComponent<Engine::CharacterVisual>()
            ->ActiveSkin();
    }
};

TEST_F(CareerScreensTest, ThePanelListsEveryGoalInCatalogueOrderWithItsProgress)
{
    Boot();
    GameDataManager& career = Career();
    career.AddTimes(CareerID::avoidBullet, 7); // thresholds 5, 20: level 1 waits
    career.AddTimes(CareerID::bomb, 0);        // counted, nothing reached
    CareerScreen& panel = OpenCareer();

    ASSERT_EQ(panel.CurData().size(), career.CareerList().size());
    ASSERT_EQ(panel.itemParent->GetTransform().ChildCount(), 8u);
    for (std::size_t i = 0; i < 8; ++i)
    {
        Engine::GameObject& row = Row(panel, i);
        EXPECT_EQ(row.Name(), "item" + std::to_string(i));
        const auto* item = row.GetComponent<CareerItem>();
        // The expected state is asked from the manager by the goal's id, while the row is taken by
        // position, so a row out of catalogue order shows up as a mismatch.
        const auto state = career.CheckState(career.CareerList()[i].ID);
        EXPECT_EQ(panel.CurData()[i], state) << i;
        EXPECT_EQ(item->sliderTxt->GetText(),
                  std::to_string(state.CurTimes) + "/" + std::to_string(state.MaxTimes));
        // The claim button is up exactly when a reached level waits to be claimed.
        EXPECT_EQ(item->getBtn->ActiveSelf(), state.State == CareerState::canGet) << i;
        EXPECT_NE(item->icon->GetSprite(), nullptr) << "goal " << i + 1 << " has its icon";
    }
    const auto* dodge = Row(panel, 2).GetComponent<CareerItem>();
    // Seven dodges against a first threshold of 5 read "5/5" and a full bar: the display stops at
    // the waiting level's threshold until that level is claimed.
    EXPECT_EQ(dodge->sliderTxt->GetText(), "5/5");
    EXPECT_FLOAT_EQ(dodge->sliderImg->FillAmount(), 1.0f);
    const auto* bomb = Row(panel, 4).GetComponent<CareerItem>();
    EXPECT_EQ(bomb->sliderTxt->GetText(), "0/1");
    EXPECT_TRUE(bomb->mask->ActiveSelf()) << "nothing earned yet";

    // Reopening reuses the rows.
    Tap(panel.closeButton->Owner());
    EXPECT_FALSE(panel.Owner().IsActiveInHierarchy());
    // Compares addresses, so a row that was destroyed and made anew under the same name would not
    // pass.
    Engine::GameObject* first = &Row(panel, 0);
    OpenCareer();
    EXPECT_EQ(&Row(panel, 0), first);
    EXPECT_EQ(panel.itemParent->GetTransform().ChildCount(), 8u);
}

TEST_F(CareerScreensTest, ClaimingPaysEachReachedLevelOnceInOrderAndSurvivesARestart)
{
    Boot();
    Career().AddTimes(CareerID::defend, 5); // thresholds 1, 5, 15: two levels reached
    // The dots are refreshed by hand after the count was added directly. After the claims below
    // the dot goes out with no such call.
    Menu().RefreshDots();
    EXPECT_TRUE(Menu().careerRedDot->ActiveSelf()) << "a gift waits";
    const int before = Wallet().Currency();
    CareerScreen& panel = OpenCareer();

    // One tap pays one level, the lowest that is unclaimed. The gifts are 30 and then 60, hence
    // the totals of 30 and 90 over the starting amount; five counts reach the thresholds 1 and 5
    // but not 15.
    Tap(Row(panel, 5));
    EXPECT_EQ(Wallet().Currency(), before + 30) << "level 1's gift";
    EXPECT_EQ(Career().CheckState(CareerID::defend).State, CareerState::canGet) << "level 2 waits next";
    Tap(Row(panel, 5));
    EXPECT_EQ(Wallet().Currency(), before + 90) << "then level 2's";
    EXPECT_EQ(Career().CheckState(CareerID::defend).State, CareerState::normal);
    EXPECT_FALSE(Menu().careerRedDot->ActiveSelf()) << "nothing more to claim";

    // A third tap has nothing to claim: it opens the card.
    Tap(Row(panel, 5));
    EXPECT_EQ(Wallet().Currency(), before + 90);
    auto* card = panel.itemScreen.Get();
    ASSERT_TRUE(card->Owner().IsActiveInHierarchy());
    // The card shows the level being worked on, the third: 5 of 15 done, with a gift of 100. The
    // count is wrapped in colour markup, so the text is compared with its tags.
    EXPECT_EQ(card->sliderTxt->GetText(), "<color=#fffd6e>5</color>/15");
    EXPECT_EQ(card->gift->GetText(), "100");
    EXPECT_FALSE(card->title->GetText().empty());
    Tap(card->closeButton->Owner());
    EXPECT_FALSE(card->Owner().IsActiveInHierarchy());

    // Both the gems and the claims were written at once: a kill now keeps them.
    EXPECT_FALSE(Wallet().HasPendingSave());
    Quit();
    Boot();
    EXPECT_EQ(Wallet().Currency(), before + 90);
    // Level is the one to reach next, so two claimed levels give 3.
    EXPECT_EQ(Career().CheckState(CareerID::defend).Level, 3);
    EXPECT_EQ(Career().CheckState(CareerID::defend).State, CareerState::normal);
}

TEST_F(CareerScreensTest, TapsThatNameNoClaimableRowDoNothing)
{
    Boot();
    CareerScreen& panel = OpenCareer();
    const int before = Wallet().Currency();
    // Names that do not start with "item", that have no number or letters in its place, and one
    // with a number past the last of the eight rows, which is "item7".
    for (const char* name : {"Box", "itemX", "item9", "item", "Rows"})
    {
        panel.OnItemTapped(name);
        EXPECT_EQ(Wallet().Currency(), before) << name;
        EXPECT_FALSE(panel.itemScreen->Owner().IsActiveInHierarchy()) << name;
    }
    // A finished goal ignores its tap.
    Career().AddTimes(CareerID::level, 0);
    // Marks all seven levels as claimed directly in the manager. This pays nothing, so the amount
    // noted before still holds when the tap is checked.
    for (int level = 1; level <= 7; ++level)
        Career().RefreshGot(CareerID::level, level);
    // The manager was changed behind the open panel's back, so the rows have to be filled again
    // before their states are read.
    panel.Init();
    ASSERT_EQ(panel.CurData()[0].State, CareerState::max);
    Tap(Row(panel, 0));
    EXPECT_EQ(Wallet().Currency(), before);
    EXPECT_FALSE(panel.itemScreen->Owner().IsActiveInHierarchy());
}

// Each part puts the saved data in the state an interruption would leave, restarts and looks at
// what the start made of the pending note.
TEST_F(CareerScreensTest, APaymentInterruptedAfterItsWalletWriteIsCompletedAtTheNextStart)
{
    Boot();
    auto preferences = Preferences();
    // The game stopped between paying a gift and storing the claim, and
    // between paying for character 2 and owning it.
    Career().AddTimes(CareerID::speed, 1);
    Wallet().SetCurrency(Wallet().Currency() + 30);
    // The note names goal 7 and level 1. It is set before the wallet is saved, as that is the one
    // save this part makes, and the claim itself is deliberately not recorded.
    preferences->SetString(DefaultNamespace::CareerLedger::cPendingKey, "claim:7:1");
    Wallet().Save();
    Quit();
    Boot();
    EXPECT_EQ(Career().CheckState(CareerID::speed).State, CareerState::normal) << "the claim was completed";
    EXPECT_FALSE(Preferences()->HasKey(DefaultNamespace::CareerLedger::cPendingKey));

    // For a purchase the note holds the character's number. Completing it both unlocks character 2
    // and selects it, as an uninterrupted purchase would.
    Preferences()->SetString(DefaultNamespace::CareerLedger::cPendingKey, "buy:2");
    Preferences()->Save();
    Quit();
    Boot();
    EXPECT_TRUE(Career().GetPlayerCharacterData().UnlockDict.at(2));
    EXPECT_EQ(Career().GetCurrentSelectedCharacter(), 2);

    // The right prefix with something that is not a number: the note has to be dropped, or it
    // would come back at each start.
    Preferences()->SetString(DefaultNamespace::CareerLedger::cPendingKey, "buy:two");
    Preferences()->Save();
    Quit();
    Boot();
    EXPECT_FALSE(Preferences()->HasKey(DefaultNamespace::CareerLedger::cPendingKey))
        << "an unreadable note goes";
}

TEST_F(CareerScreensTest, TheShopHighlightsTheSelectedCharacterAndBuysOnlyWhatTheWalletCanPay)
{
    Boot();
    // Below the price of 300 that character 1 carries, so the shop has nothing to offer and the
    // menu's dot stays off.
    Wallet().SetCurrency(250);
    EXPECT_EQ(WornSkin(), 0);
    Menu().RefreshDots();
    EXPECT_FALSE(Menu().shopRedDot->ActiveSelf()) << "nothing affordable";
    UIChangeSkin& shop = OpenShop();
    ASSERT_EQ(shop.ItemCount(), 4);
    auto* first = Icon(shop, 0).GetComponent<DefaultNamespace::UISkinItem>();
    EXPECT_TRUE(first->Hightlight->ActiveSelf());
    EXPECT_FALSE(shop.BuyBtn->Owner().ActiveSelf()) << "the selected one is owned";
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(Icon(shop, static_cast<std::size_t>(i))
                      .GetComponent<DefaultNamespace::UISkinItem>()
                      ->Icon->GetSprite(),
                  nullptr);

    Tap(Icon(shop, 1)); // costs 300
    EXPECT_TRUE(shop.BuyBtn->Owner().ActiveSelf());
    EXPECT_TRUE(shop.gray->ActiveSelf());
    EXPECT_FALSE(shop.light->ActiveSelf());
    EXPECT_EQ(shop.buyCount->GetText(), "300");
    ASSERT_TRUE(Menu().skinPreview->ActiveSelf()) << "the shop's own character is up";
    EXPECT_EQ(PreviewSkin(), 1) << "previewed";
    EXPECT_FALSE(PlayerView()->IsShown()) << "the level's player steps aside";
    EXPECT_FALSE(Menu().pushItems.front()->ActiveSelf()) << "the menu's title is put away";
    // The button can be pressed while it is grey. The press just shows a text saying there are not
    // enough diamonds and leaves the wallet and the ownership as they were.
    Tap(shop.BuyBtn->Owner());
    EXPECT_EQ(shop.floatText->txt->GetText(), "钻石不足!");
    EXPECT_EQ(Wallet().Currency(), 250);
    EXPECT_FALSE(Career().GetPlayerCharacterData().UnlockDict.at(1));

    // Exactly the price, which must be enough. The dot is checked without a call to RefreshDots,
    // so it has to react to the change of the wallet by itself.
    Wallet().SetCurrency(300);
    EXPECT_TRUE(Menu().shopRedDot->ActiveSelf()) << "the dot follows the wallet";
    Tap(Icon(shop, 1));
    EXPECT_TRUE(shop.light->ActiveSelf());
    // Buying pays the price, unlocks the character and selects it in one step, with no further tap
    // on its icon.
    Tap(shop.BuyBtn->Owner());
    EXPECT_EQ(Wallet().Currency(), 0);
    EXPECT_EQ(shop.floatText->txt->GetText(), "获得新皮肤!");
    EXPECT_FALSE(shop.BuyBtn->Owner().ActiveSelf());
    EXPECT_EQ(Career().GetCurrentSelectedCharacter(), 1);
    EXPECT_FALSE(Wallet().HasPendingSave()) << "the price was written with the purchase";
    // A second press that reaches the shop before the button hides pays nothing.
    shop.BuyBtnClick();
    EXPECT_EQ(Wallet().Currency(), 0);

    // Owned, unselected: selected at once.
    Tap(Icon(shop, 0));
    EXPECT_EQ(Career().GetCurrentSelectedCharacter(), 0);
    Tap(Icon(shop, 1));
    // Previewing and selecting part ways here: character 2 appears in the preview while character
    // 1, the last owned one tapped, remains the selection and is what the player wears once the
    // shop closes.
    Tap(Icon(shop, 2)); // not owned: previewed, selection kept
    EXPECT_EQ(Career().GetCurrentSelectedCharacter(), 1);
    EXPECT_EQ(PreviewSkin(), 2);
    Tap(shop.closeButton->Owner());
    EXPECT_FALSE(shop.Owner().IsActiveInHierarchy());
    EXPECT_EQ(WornSkin(), 1) << "closing puts the selected character on the player";
    EXPECT_TRUE(PlayerView()->IsShown());
    EXPECT_FALSE(Menu().skinPreview->ActiveSelf());
    EXPECT_TRUE(Menu().pushItems.front()->ActiveSelf());

    Quit();
    Boot();
    EXPECT_EQ(Career().GetCurrentSelectedCharacter(), 1) << "the selection is in the career file";
    EXPECT_TRUE(Career().GetPlayerCharacterData().UnlockDict.at(1));
    EXPECT_EQ(WornSkin(), 1) << "the next level's player wears it";
}

TEST_F(CareerScreensTest, AWatchedVideoPaysItsGiftOnceAndAClosedOneNothing)
{
    Boot("always");
    const int before = Wallet().Currency();
    UIChangeSkin& shop = OpenShop();
    ASSERT_TRUE(shop.VideoBtn->ActiveSelf()) << "a video is ready";
    EXPECT_EQ(shop.videoCount->GetText(), "+50");
    auto* overlay = Find<DefaultNamespace::AdOverlayView>();
    ASSERT_NE(overlay, nullptr);

    Tap(*shop.VideoBtn);
    EXPECT_FALSE(shop.VideoBtn->ActiveSelf()) << "hidden while it plays";
    Frames(16 * 60); // the simulated video runs its course
    Tap(overlay->CloseButton()->Owner());
    // The button coming back marks the end of the whole exchange, so the wallet is read after that
    // and not straight after the overlay's close button.
    ASSERT_TRUE(RunUntil([&] { return shop.VideoBtn->ActiveSelf(); }, 120)) << "offered again";
    EXPECT_EQ(Wallet().Currency(), before + 50);
    EXPECT_FALSE(Wallet().HasPendingSave()) << "the gift was written at once";

    Tap(*shop.VideoBtn);
    Frames(30);
    Tap(overlay->CloseButton()->Owner()); // closed early: no reward
    ASSERT_TRUE(RunUntil([&] { return shop.VideoBtn->ActiveSelf(); }, 120));
    // Gives a reward that arrives late time to show up before the amount is compared; it must
    // still be the single gift of 50 from the first video.
    Frames(30);
    EXPECT_EQ(Wallet().Currency(), before + 50);
}

TEST_F(CareerScreensTest, BadContentShowsAFallbackAndSaysWhy)
{
    Boot();
    auto* view = PlayerView();
    ASSERT_NE(view, nullptr);
    // Drops what booting logged, so the count of one below covers the call to Wear alone.
    log.Clear();
    EXPECT_FALSE(view->Wear(9));
    EXPECT_EQ(WornSkin(), 0) << "a look the rig lacks shows the first";
    ASSERT_EQ(log.Texts(Engine::Log::ELevel::Error).size(), 1u);

    GameDataManager& career = Career();
    // Replaced before the panel is opened, so that row 2 looks for a sprite that does not exist
    // when it is filled.
    career.allIcon[2] = "UI/Atlas/no_such_icon";
    log.Clear();
    CareerScreen& panel = OpenCareer();
    EXPECT_NE(Row(panel, 2).GetComponent<CareerItem>()->icon->GetSprite(), nullptr) << "a placeholder shows";
    // Looks for the missing name in any of the logged errors, so other errors from opening the
    // panel would not disturb the check.
    bool named = false;
    for (const auto& line : log.Texts(Engine::Log::ELevel::Error))
        named = named || line.find("no_such_icon") != std::string::npos;
    EXPECT_TRUE(named);
}

TEST_F(CareerScreensTest, FromTheMenuClaimBuyAndPlayALevelInTheNewSkin)
{
    Boot();
    EXPECT_EQ(WornSkin(), 0);
    Career().AddTimes(CareerID::bomb, 1);
    Wallet().SetCurrency(270); // + 30 from the claim = the price of character 1
    CareerScreen& panel = OpenCareer();
    // 270 and the 30 for bomb's first level make exactly 300, so the shop's dot must come on from
    // the claim alone.
    Tap(Row(panel, 4));
    EXPECT_EQ(Wallet().Currency(), 300);
    Tap(panel.closeButton->Owner());
    EXPECT_TRUE(Menu().shopRedDot->ActiveSelf());
    UIChangeSkin& shop = OpenShop();
    Tap(Icon(shop, 1));
    Tap(shop.BuyBtn->Owner());
    Tap(shop.closeButton->Owner());
    // The purchase used up the wallet, so none of the remaining characters is affordable and the
    // dot goes out.
    EXPECT_FALSE(Menu().shopRedDot->ActiveSelf());

    auto* game = Find<DefaultNamespace::GameController>();
    Tap(Find<DefaultNamespace::MainScreenController>()->playButton->Owner());
    // A current level may exist before it has been activated, so both are waited for before the
    // player's skin is read.
    ASSERT_TRUE(RunUntil([&] { return game->CurrentLevel() && game->CurrentLevel()->IsActivated(); }));
    EXPECT_EQ(WornSkin(), 1);
}

// A claimed gift is seen: its gems fly from the panel to the wallet, which
// counts them as they land (and not before).
TEST_F(CareerScreensTest, AClaimedGiftFliesAsGemImagesAndTheWalletCountsThemOnLanding)
{
    Boot();
    Career().AddTimes(CareerID::bomb, 1);
    auto* flight = Find<DefaultNamespace::CurrencyEarnView>();
    auto* wallet = FindNamed<DefaultNamespace::CurrencyView>("Wallet");
    ASSERT_NE(flight, nullptr);
    ASSERT_NE(wallet, nullptr);
    ASSERT_NE(flight->CoinPrefab(), nullptr) << "the settings name the flying gem's image";
    // What the wallet's view shows or is counting towards, as opposed to the balance in DataModel.
    // The two agree here, which the later checks use: the balance rises by 30 at the tap, the view
    // only once the gems land.
    const int shown = wallet->TargetAmount();
    CareerScreen& panel = OpenCareer();
    Tap(Row(panel, 4));
    EXPECT_EQ(Wallet().Currency(), shown + 30) << "paid at once";
    EXPECT_EQ(flight->AnimatingCoins(), 30) << "one image a gem";
    EXPECT_EQ(wallet->TargetAmount(), shown) << "nothing has landed yet";
    // The view is compared when no gem is in flight any more; a check made earlier could catch it
    // part of the way.
    ASSERT_TRUE(RunUntil([&] { return !flight->IsBusy(); }, 600));
    EXPECT_EQ(wallet->TargetAmount(), shown + 30) << "every gem landed";
}

} // namespace
