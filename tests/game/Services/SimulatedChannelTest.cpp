/*
 * Plays the services as the installer wires them, with the simulated channel drawing its ads on an
 * overlay that the tests tap through real pointer events. A test adjusts the settings, calls Open,
 * asks for an ad through the mediator or the manager, lets fixed frames pass and taps a button. It
 * then compares the overlay page, the promise and the time scale. Ads, pages, the quit dialog and
 * lost focus can each hold the game still, so much of the checking is about holds that overlap.
 * Open reads the settings and the optional console and audio once, so these have to be set before
 * it.
 */
#include "ServicesFixture.h"

#include "engine/audio/AudioService.h"
#include "engine/audio/detail/IAudioBackend.h"
#include "engine/debug/DebugConsole.h"
#include "engine/debug/DebugPage.h"
#include "engine/host/Platform.h"

#include "engine/ui/canvas/UiImage.h"
#include "engine/ui/text/Text.h"
#include "game/Services/AdOverlayView.h"
#include "game/Services/IChannelStatistics.h"
#include "game/Services/IQuitDialog.h"
#include "game/Services/QZMgr.h"
#include "game/Services/QuorbitMediator.h"
#include "game/Services/ServicesDebugPage.h"
#include "game/Services/ServicesInstaller.h"
#include "game/Services/SimulatedChannel.h"
#include "game/Session/TimeScaleController.h"
#include "support/LogCapture.h"

#include <limits>

namespace
{

using DefaultNamespace::AdOverlayView;
using DefaultNamespace::QuorbitMediator;
using DefaultNamespace::QZMgr;
using DefaultNamespace::SimulatedChannel;

// The game's quit dialog, as far as the back key sees it.
class CountingQuitDialog final : public Engine::Component, public DefaultNamespace::IQuitDialog
{
    VL_COMPONENT(CountingQuitDialog)
public:
    // Counts calls rather than keeping a flag, so that opening the dialog twice shows up.
    int shown = 0;
    void ShowQuit() override { ++shown; }
};

// The services as the main context installs them, played through the
// overlay's real buttons.
class SimulatedChannelTest : public ServicesTest::Fixture
{
protected:
    // Builds and starts the main context. The optional services and the quit dialog are bound
    // before the installer runs, and the installer takes a copy of the settings, so later changes
    // to either have no effect on the running services.
    void Open()
    {
        Engine::Container& context = Main();
        // Bound only when a test has made one, so the other tests also cover an installation
        // without a console or audio.
        if (console)
            context.BindInstance(console);
        if (audio)
            context.BindInstance(audio);
        dialog = context.NewComponentOnNewObject<CountingQuitDialog>("Quit Dialog");
        context.Bind<DefaultNamespace::IQuitDialog>().FromInstance(*dialog);
        DefaultNamespace::ServicesInstaller installer;
        installer.channel = settings;
        context.Install(installer);
        context.Start();
        overlay = context.Resolve<Engine::Ref<AdOverlayView>>().Get();
        channel = context.Resolve<Engine::Ref<SimulatedChannel>>().Get();
        mediator = context.Resolve<Engine::Ref<QuorbitMediator>>().Get();
        timeScale = context.Resolve<std::shared_ptr<DefaultNamespace::TimeScaleController>>();
        Frames(1);
    }

    // Stays empty unless a test fills it before calling Open; the same holds for the audio
    // service.
    std::shared_ptr<Engine::DebugConsole> console;
    std::shared_ptr<Engine::AudioService> audio;
    CountingQuitDialog* dialog = nullptr;
    AdOverlayView* overlay = nullptr;
    SimulatedChannel* channel = nullptr;
    QuorbitMediator* mediator = nullptr;
    std::shared_ptr<DefaultNamespace::TimeScaleController> timeScale;
};

TEST_F(SimulatedChannelTest, ARewardedVideoPaysOnlyWhenItPlayedToItsEnd)
{
    Open();
    struct Case
    {
        const char* name;
        float watchSeconds;
        bool paid;
    };
    // The fixture sets a length of 10 s. Closing at 4 s leaves the bar at 0.4 and pays nothing;
    // 10.5 s is past the end, where the bar stops at 1.0 and the promise resolves.
    for (const Case& c : {Case{"closed early", 4.0f, false}, Case{"to the end", 10.5f, true}})
    {
        SCOPED_TRACE(c.name);
        Engine::Promise<> video = mediator->ShowRv("revive_video");
        ASSERT_EQ(overlay->Page(), AdOverlayView::EPage::Rewarded);
        EXPECT_EQ(TimeScale(), 0.0f) << "the game stands still under the ad";
        // The ad's clock has to advance while the game's time scale is 0, otherwise the countdown
        // would stand still together with the game it holds.
        Seconds(c.watchSeconds);
        EXPECT_TRUE(video.IsPending()) << "nothing is paid before the player closes the video";
        EXPECT_NEAR(overlay->ProgressFill()->FillAmount(), std::min(1.0f, c.watchSeconds / 10.0f), 0.02f);
        Tap(overlay->CloseButton());
        EXPECT_EQ(overlay->Page(), AdOverlayView::EPage::None);
        EXPECT_EQ(video.IsResolved(), c.paid);
        std::string error;
        // The handler runs at once on a rejected promise and not at all on a resolved one, which
        // leaves the text empty for the paid case.
        video.Catch([&](const Engine::PromiseError& e) { error = e.Message(); });
        EXPECT_EQ(error, c.paid ? "" : QuorbitMediator::cNotWatched);
        EXPECT_EQ(TimeScale(), 1.0f);
    }
}

TEST_F(SimulatedChannelTest, TheRewardedPageCountsDownAndSaysWhenTheRewardIsEarned)
{
    Open();
    mediator->ShowRv("level_win_mfzs");
    // Two of the 10 s have passed, so 8 remain on the countdown. The eight that follow land
    // exactly on the end, which must already count as earned without any extra frame.
    Seconds(2.0f);
    EXPECT_EQ(overlay->CountdownText()->GetText(), "剩余8秒");
    EXPECT_EQ(overlay->HintText()->GetText(), "看完视频即可获得奖励");
    Seconds(8.0f);
    EXPECT_EQ(overlay->HintText()->GetText(), "奖励已获得,点击关闭");
    EXPECT_TRUE(overlay->IsRewardEarned());
}

TEST_F(SimulatedChannelTest, AVideoThatIsNotReadyIsRefusedAtOnce)
{
    settings.readiness = "never";
    Open();
    // Starts after Open so that the last information line comes from the refused request and not
    // from the set-up.
    TestSupport::LogCapture log;
    Engine::Promise<> video = mediator->ShowRv("revive_video");
    EXPECT_TRUE(video.IsRejected());
    EXPECT_EQ(overlay->Page(), AdOverlayView::EPage::None);
    EXPECT_EQ(log.Texts(Engine::Log::ELevel::Info).back(), "没有视频 revive_video");
    EXPECT_FALSE(QZMgr::IsADReady("revive_video"));
}

TEST_F(SimulatedChannelTest, AnInterstitialClosesOnlyAfterItsCountdown)
{
    Open();
    QZMgr::ShowAD("level_win");
    ASSERT_EQ(overlay->Page(), AdOverlayView::EPage::Interstitial);
    // After one frame 2.9 s remain and the text still says 3, so the countdown rounds up.
    Frames(1);
    EXPECT_EQ(overlay->CountdownText()->GetText(), "3秒后可关闭");
    EXPECT_FALSE(overlay->CloseButton()->Owner().IsActiveInHierarchy());
    // A tap where the close button will be lands on the backdrop, not the game.
    Tap(overlay->CloseButton());
    EXPECT_EQ(overlay->Page(), AdOverlayView::EPage::Interstitial);
    // The first frame and the failed tap used 0.3 s, so this wait brings the total to 3.3 s,
    // beyond the 3 s set in the fixture.
    Seconds(3.0f);
    Tap(overlay->CloseButton());
    EXPECT_EQ(overlay->Page(), AdOverlayView::EPage::None);
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(SimulatedChannelTest, AnAdAskedForWhileAnotherIsUpIsRefused)
{
    Open();
    QZMgr::ShowAD("level_fail");
    Engine::Promise<> video = mediator->ShowRv("revive_video");
    EXPECT_TRUE(video.IsRejected());
    // The refusal must leave the ad on screen untouched, so the page still carries the first tag.
    EXPECT_EQ(overlay->PageTag(), "level_fail");
}

TEST_F(SimulatedChannelTest, ReadinessRulesDecideWhenAnAdIsReady)
{
    Open();
    std::string error;
    // Parse yields nothing for bad text; it is dereferenced directly because "after:2" is a valid
    // form.
    channel->SetReadiness("revive_video", *DefaultNamespace::AdReadinessRule::Parse("after:2", error));
    EXPECT_FALSE(QZMgr::IsADReady("revive_video"));
    EXPECT_TRUE(QZMgr::IsADReady("gold_mfzs")) << "other tags keep the default rule";
    Seconds(2.0f);
    EXPECT_TRUE(QZMgr::IsADReady("revive_video"));
    // Showing the ad uses up the loaded one and starts the wait over. The tap takes two frames, or
    // 0.2 s, which is well short of the 2 s needed.
    mediator->ShowRv("revive_video");
    Tap(overlay->CloseButton());
    EXPECT_FALSE(QZMgr::IsADReady("revive_video")) << "the next one loads N seconds after a show";
    Seconds(2.0f);
    EXPECT_TRUE(QZMgr::IsADReady("revive_video"));

    // A seeded draw is the same on every run; a loaded ad stays loaded
    // until it is shown.
    auto draws = [&](const char* rule)
    {
        // Setting the rule again starts its draws from the seed, which is what lets the second run
        // with the same seed repeat the first.
        channel->SetReadiness("gold_mfzs", *DefaultNamespace::AdReadinessRule::Parse(rule, error));
        std::vector<bool> seen;
        for (int i = 0; i < 24; ++i)
        {
            const bool ready = QZMgr::IsADReady("gold_mfzs");
            seen.push_back(ready);
            // Goes straight to the next question without running a frame, so the test does not
            // depend on time to get a new draw.
            if (!ready)
                continue;
            // Asking twice in a row must not draw again. Without that rule, a caller that checks
            // readiness just before showing could be refused by its own show.
            EXPECT_TRUE(QZMgr::IsADReady("gold_mfzs"));
            // Showing and closing spends the loaded ad, so the next pass starts with a fresh draw.
            mediator->ShowRv("gold_mfzs");
            Tap(overlay->CloseButton());
        }
        return seen;
    };
    const std::vector<bool> first = draws("random:7");
    EXPECT_EQ(draws("random:7"), first);
    // Both outcomes have to occur in the 24 draws; a generator stuck on one value would pass the
    // repeat check above without testing anything.
    EXPECT_NE(std::count(first.begin(), first.end(), true), 0);
    EXPECT_NE(std::count(first.begin(), first.end(), false), 0);
    EXPECT_NE(draws("random:8"), first);
}

TEST(AdReadinessRuleTest, ParsesTheWrittenFormsAndRefusesTheRest)
{
    using DefaultNamespace::AdReadinessRule;
    std::string error;
    for (const char* good : {"always", "never", "after:30", "after:0.5", "random:42", "random:42:0.25"})
    {
        const auto rule = AdReadinessRule::Parse(good, error);
        ASSERT_TRUE(rule) << good;
        // Text must give a form that Parse accepts and that comes out the same again, so a rule
        // can be written out and read back.
        EXPECT_EQ(AdReadinessRule::Parse(rule->Text(), error)->Text(), rule->Text());
    }
    // An exact comparison is fine here, because 0.25 has an exact binary value.
    EXPECT_EQ(AdReadinessRule::Parse("random:42:0.25", error)->chance, 0.25);
    // Covers a missing number, a negative one, one that is not finite, trailing letters, a seed
    // that is not a number, a chance above 1 and an argument on a form that takes none.
    for (const char* bad : {"", "sometimes", "after", "after:-1", "after:nan", "after:3s", "random:x",
                            "random:1:2", "always:1"})
    {
        // Cleared for each text, so the message checked below cannot be left over from the one
        // before.
        error.clear();
        EXPECT_FALSE(AdReadinessRule::Parse(bad, error)) << bad;
        // The message lists the accepted forms, so whoever mistyped a rule can see what to write.
        EXPECT_NE(error.find("always, never"), std::string::npos) << bad;
    }
}

TEST_F(SimulatedChannelTest, TheBannerAndNativeCardsLeaveTheGameRunning)
{
    Open();
    QZMgr::ShowBanner();
    EXPECT_TRUE(overlay->IsBannerVisible());
    channel->OpenNativeAd({{100, 300}, {880, 400}}, "load_msg");
    EXPECT_TRUE(overlay->IsNativeVisible("load_msg"));
    // Unlike the full-screen pages, these two sit beside the game and must not hold its clock.
    EXPECT_EQ(TimeScale(), 1.0f);
    QZMgr::HideBanner();
    channel->CloseAd("load_msg");
    Frames(1);
    EXPECT_FALSE(overlay->IsBannerVisible());
    EXPECT_FALSE(overlay->IsNativeVisible("load_msg"));
}

TEST_F(SimulatedChannelTest, BackKeyOnTheCommonChannelOpensTheGamesQuitDialogOnce)
{
    Open();
    // Set to something other than 1 so that the end of the test can tell giving back the earlier
    // scale from simply resetting it.
    timeScale->SetScale(0.05f); // the loss slow motion
    PressBack();
    EXPECT_EQ(overlay->PageTag(), "exit_game");
    // The dialog opens on the same press, underneath the exit ad, and does not wait for the ad to
    // close.
    EXPECT_EQ(dialog->shown, 1);
    EXPECT_TRUE(QZMgr::showQuitGame());
    Seconds(3.0f);
    // Closing the ad releases one hold while the dialog keeps its own; the scale may return only
    // when both are gone.
    Tap(overlay->CloseButton());
    EXPECT_EQ(TimeScale(), 0.0f) << "the open dialog keeps the game still";

    PressBack();
    EXPECT_EQ(overlay->PageTag(), "exit_game") << "every press shows the exit ad";
    EXPECT_EQ(dialog->shown, 1) << "the open dialog is not opened again";
    Seconds(3.0f);
    Tap(overlay->CloseButton());

    QZMgr::OnQuitDialogClosed();
    EXPECT_FALSE(QZMgr::showQuitGame());
    EXPECT_FLOAT_EQ(TimeScale(), 0.05f) << "cancel gives back the scale the game had";
}

TEST_F(SimulatedChannelTest, BackKeyOnOppoOpensTheStoresExitDialogInstead)
{
    // Has to be set before Open, where the channel is chosen.
    settings.channel = "oppo";
    Open();
    EXPECT_EQ(QZMgr::channel(), DefaultNamespace::QzChannel::oppo);
    PressBack();
    EXPECT_EQ(overlay->Page(), AdOverlayView::EPage::Interstitial) << "the exit ad comes first";
    Seconds(3.0f);
    Tap(overlay->CloseButton());
    ASSERT_EQ(overlay->Page(), AdOverlayView::EPage::ExitDialog);
    // The store's dialog replaces the game's own on this channel; showing both would ask the
    // player twice.
    EXPECT_EQ(dialog->shown, 0);
    EXPECT_EQ(TimeScale(), 0.0f);
    Tap(overlay->ExitCancelButton());
    EXPECT_EQ(overlay->Page(), AdOverlayView::EPage::None);
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_FALSE(runtime.Events().IsQuitRequested());

    // Opened directly this time, so no exit ad has to be waited out before the confirm button can
    // be tapped.
    channel->OpenExitDialog();
    Tap(overlay->ExitConfirmButton());
    // Confirming only raises a request on the runtime's events, which is why the test can carry on
    // and read it.
    EXPECT_TRUE(runtime.Events().IsQuitRequested());
}

TEST_F(SimulatedChannelTest, LosingFocusPausesUntilItComesBackAndTheDialogIsClosed)
{
    Open();
    runtime.Events().RaiseFocus(false);
    // No frame runs between the event and the check, so the pause has to take effect inside the
    // event itself.
    EXPECT_EQ(TimeScale(), 0.0f);
    runtime.Events().RaiseFocus(true);
    EXPECT_EQ(TimeScale(), 1.0f);

    PressBack();
    Seconds(3.0f);
    Tap(overlay->CloseButton());
    // Focus goes and returns while the dialog is open. Resuming simply because focus came back
    // would drop the dialog's hold and let the game run underneath it.
    runtime.Events().RaiseFocus(false);
    runtime.Events().RaiseFocus(true);
    EXPECT_EQ(TimeScale(), 0.0f) << "focus coming back does not resume a game under the quit dialog";
    QZMgr::OnQuitDialogClosed();
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(SimulatedChannelTest, ChannelNamesMapToTheChannelTable)
{
    struct Case
    {
        const char* name;
        int channel;
    };
    // Two names share the common channel for different reasons: "taptap" is known and maps there
    // quietly, while "xiaomi" is unknown and falls back with an error in the log.
    for (const Case& c :
         {Case{"oppo", DefaultNamespace::QzChannel::oppo}, Case{"vivo", DefaultNamespace::QzChannel::vivo},
          Case{"huawei", DefaultNamespace::QzChannel::huawei},
          Case{"taptap", DefaultNamespace::QzChannel::common},
          Case{"xiaomi", DefaultNamespace::QzChannel::common}})
    {
        SCOPED_TRACE(c.name);
        settings.channel = c.name;
        // Has to be in place before Open, so that an error logged during the set-up is counted
        // too.
        TestSupport::LogCapture log;
        Open();
        EXPECT_EQ(QZMgr::channel(), c.channel);
        EXPECT_TRUE(QZMgr::setChannel());
        const bool unknown = std::string(c.name) == "xiaomi";
        EXPECT_EQ(log.Texts(Engine::Log::ELevel::Error).size(), unknown ? 1u : 0u);
        // The old context must be gone before the next Open, and the frame lets its objects
        // follow. A manager left behind would stay the installed one and make the next one inert,
        // so the new channel name would not be seen.
        main.reset();
        Frames(1);
    }
}

TEST_F(SimulatedChannelTest, TheDebugPageSetsReadinessAndTheCohortForTheRun)
{
    // The host flag is global to the process, so its value is kept here and put back at the end
    // for the tests that follow.
    const bool wasDevelopment = Engine::Platform::IsDevelopmentHost();
    Engine::Platform::SetDevelopmentHost(true);
    // Made before Open, which binds a console only if there is one.
    console = std::make_shared<Engine::DebugConsole>(runtime.GetWorld(), nullptr, nullptr);
    Open();
    Engine::DebugPage* page = main->Resolve<Engine::Ref<DefaultNamespace::ServicesDebugPage>>()->Page().get();
    ASSERT_NE(page, nullptr);
    // Entry 1 makes ads unready. Entry 2 makes them ready after the number of seconds edited just
    // before it, so one second later the same question is answered with yes.
    EXPECT_TRUE(page->Edit("Readiness", 1));
    EXPECT_FALSE(QZMgr::IsADReady("revive_video"));
    EXPECT_TRUE(page->Edit("ReadyAfterSeconds", 1.0f));
    EXPECT_TRUE(page->Edit("Readiness", 2));
    EXPECT_FALSE(QZMgr::IsADReady("revive_video"));
    Seconds(1.0f);
    EXPECT_TRUE(QZMgr::IsADReady("revive_video"));
    EXPECT_TRUE(page->Edit("Cohort", 2));
    // The choice shows at once through the mediator, with no restart of the services.
    EXPECT_EQ(mediator->GetPlayerCohort(), "NoBonusEndGame");
    EXPECT_TRUE(page->Invoke("RewardedVideo"));
    EXPECT_EQ(overlay->Page(), AdOverlayView::EPage::Rewarded);
    Engine::Platform::SetDevelopmentHost(wasDevelopment);
}

TEST_F(SimulatedChannelTest, SoundStaysOffWhileEitherTheAdOrTheBackgroundHoldsIt)
{
    // The silent backend lets the service keep its pause state without a sound device on the
    // machine that runs the test.
    audio = std::make_shared<Engine::AudioService>(Engine::AudioSettings{},
                                                   Engine::Detail::CreateSilentBackend());
    Open();
    mediator->ShowRv("revive_video");
    EXPECT_TRUE(audio->IsAllPaused());
    runtime.Events().RaiseFocus(false);
    // The ad and the background hold the sound separately. Here the background lets go first and
    // the ad still holds; further down the ad lets go first and the background still holds. A
    // single on/off flag would fail one of the two orders.
    runtime.Events().RaiseFocus(true);
    EXPECT_TRUE(audio->IsAllPaused()) << "the ad is still up";
    runtime.Events().RaiseFocus(false);
    Tap(overlay->CloseButton());
    EXPECT_TRUE(audio->IsAllPaused()) << "the app is still in the background";
    runtime.Events().RaiseFocus(true);
    EXPECT_FALSE(audio->IsAllPaused());
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(SimulatedChannelTest, StatisticsOfTheRunGoToTheDataFolderUnderTheChannelsName)
{
    settings.channel = "vivo";
    Open();
    auto statistics = main->Resolve<std::shared_ptr<DefaultNamespace::IChannelStatistics>>();
    statistics->StartLevel("4");
    statistics->TJCustomEvent("onVideoShow", "gf_AD_revive_video");
    // The file is read while the statistics service is still alive, so records have to reach the
    // disk as they are written. The comparison covers the whole file, so starting the services
    // must add no line of its own.
    EXPECT_EQ(
        ServicesTest::Lines(settings.statisticsFile),
        (std::vector<std::string>{
            R"("channel": "vivo", "event": "start_level", "level": "4"})",
            R"("channel": "vivo", "event": "custom", "name": "onVideoShow", "value": "gf_AD_revive_video"})",
        }));
}

TEST_F(SimulatedChannelTest, ThePrivacyPolicyPageHoldsTheGameUntilItIsClosed)
{
    Open();
    channel->OpenPrivacyPolicy();
    ASSERT_EQ(overlay->Page(), AdOverlayView::EPage::PrivacyPolicy);
    EXPECT_EQ(TimeScale(), 0.0f);
    // The page occupies the overlay just as an ad does, so the request is refused and the page
    // stays up for the tap below.
    Engine::Promise<> video = mediator->ShowRv("revive_video");
    EXPECT_TRUE(video.IsRejected()) << "no ad over the page";
    Tap(overlay->CloseButton());
    EXPECT_EQ(overlay->Page(), AdOverlayView::EPage::None);
    EXPECT_EQ(TimeScale(), 1.0f);
}

} // namespace

namespace
{

// Whoever waits for a video may react by asking for the next ad or by
// tearing the overlay down, inside the close; either must leave a sane
// overlay (or none) and a game that runs again.
TEST_F(SimulatedChannelTest, AVideosCloseMayShowTheNextAdOrDestroyTheOverlay)
{
    Open();
    // Lives outside the handler, because the promise made in there is checked after the first
    // video has closed.
    Engine::Promise<> second;
    bool chained = false;
    mediator->ShowRv("revive_video")
        .Then(
            [&]
            {
                chained = true;
                second = mediator->ShowRv("level_win_mfzs");
            });
    Seconds(10.5f);
    // The handler runs inside this tap and opens the next page while the old one is still closing.
    // If the close cleared the page after telling the waiting code, it would wipe out the new
    // video.
    Tap(overlay->CloseButton());
    ASSERT_TRUE(chained);
    EXPECT_EQ(overlay->Page(), AdOverlayView::EPage::Rewarded) << "the next video is up";
    EXPECT_EQ(overlay->PageTag(), "level_win_mfzs");
    Seconds(10.5f);
    Tap(overlay->CloseButton());
    EXPECT_TRUE(second.IsResolved());
    EXPECT_EQ(TimeScale(), 1.0f);

    // A reference can tell that its object has been destroyed, which a plain pointer cannot. The
    // fixture's overlay pointer must not be used once the tap below has gone through.
    Engine::Ref<Engine::GameObject> overlayObject(&overlay->Owner());
    mediator->ShowRv("revive_video")
        .Catch([&](const Engine::PromiseError&) { runtime.GetWorld().Destroy(*overlayObject); });
    // One second of the 10 is too short for the reward, so closing rejects the promise and the
    // overlay is destroyed from within its own close.
    Seconds(1.0f);
    Tap(overlay->CloseButton());
    // Several frames give the destruction time to finish and give any leftover use of the overlay
    // a chance to show.
    Frames(3);
    EXPECT_FALSE(overlayObject.IsValid());
    // The hold must be released even though the overlay that caused it is gone, otherwise the game
    // would stay frozen with no button left to free it.
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_TRUE(mediator->ShowRv("revive_video").IsRejected()) << "no overlay, no video";
    Frames(3);
}

// Negative and non-finite lengths from a hand-edited channel file: the ad
// can be closed at once and never holds the game.
TEST_F(SimulatedChannelTest, DegenerateAdLengthsCloseAtOnce)
{
    // Comparisons with this value are false whichever way round they are written, so a countdown
    // using it unchecked might not reach its end.
    settings.interstitialSeconds = std::numeric_limits<float>::quiet_NaN();
    settings.rewardedSeconds = -3.0f;
    Open();
    QZMgr::ShowAD("level_win");
    // One frame lets the overlay bring up its close button; no further waiting is allowed for.
    Frames(1);
    Tap(overlay->CloseButton());
    EXPECT_EQ(overlay->Page(), AdOverlayView::EPage::None);
    Engine::Promise<> video = mediator->ShowRv("revive_video");
    Frames(1);
    Tap(overlay->CloseButton());
    EXPECT_EQ(overlay->Page(), AdOverlayView::EPage::None);
    // A video of negative length counts as played to its end, so closing it pays the reward
    // instead of rejecting the promise.
    EXPECT_TRUE(video.IsResolved());
    EXPECT_EQ(TimeScale(), 1.0f);
}

} // namespace
