/*
 * Holds the ad manager to one answer for a video request, whatever the channel underneath does
 * with its completion. A request enters through the mediator or the manager's static call and ends
 * in a scripted channel, which stores the completion for the test body to call late, twice, from
 * another thread or not at all. The test then runs frames of the fixture's fixed 0.1 s and reads
 * the promise or the callback's record. The set-up binds a copy of the settings and starts the
 * context, so a test body finds the manager already installed.
 */
#include "ServicesFixture.h"

#include "game/Services/IChannelAds.h"
#include "game/Services/IChannelPlatform.h"
#include "game/Services/QZMgr.h"
#include "game/Services/QuorbitMediator.h"
#include "game/Session/TimeScaleController.h"
#include "library/Publisher/LocalCohortAssignment.h"
#include "library/Publisher/LocalPublisherServices.h"
#include "support/LogCapture.h"

#include <thread>

namespace
{

using DefaultNamespace::QuorbitMediator;
using DefaultNamespace::QZMgr;

// A channel that keeps each completion for the test to answer, or not.
class ScriptedChannel final : public Engine::Component,
                              public DefaultNamespace::IChannelAds,
                              public DefaultNamespace::IChannelPlatform
{
    VL_COMPONENT(ScriptedChannel)
public:
    // Grows for the whole test, one entry per request that brought a completion, so back() is the
    // latest request and front() the first.
    std::vector<Completion> completions;
    // Only the test changes this; OpenAd leaves it alone, so an unanswered video does not count as
    // an ad on screen unless the test says so.
    bool showing = false;

    bool IsAdReady(const std::string&) override { return true; }
    void OpenAd(const std::string&, Completion done) override
    {
        // An empty completion is not kept, so whatever a test takes from the list can be called.
        if (done)
            completions.push_back(std::move(done));
    }
    void CloseAd(const std::string&) override {}
    void OpenNativeAd(const Engine::UiRect&, const std::string&) override {}
    bool IsShowingFullScreenAd() const override { return showing; }

    std::string ChannelName() const override { return "common"; }
    void OpenPrivacyPolicy() override {}
    bool SupportsExitDialog() const override { return false; }
    void OpenExitDialog() override {}
    void OpenMoreGames() override {}
    bool HasPromotedItem() const override { return false; }
};

// QZMgr over a channel that breaks its promise of one answer per video.
class QZMgrTest : public ServicesTest::Fixture
{
protected:
    QZMgrTest()
    {
        Engine::Container& context = Main();
        // The container gets its own copy, so changing the fixture's settings in a test body would
        // no longer reach the manager.
        context.BindInstance(std::make_shared<DefaultNamespace::ChannelSettings>(settings));
        // Borrowed gives a pointer that deletes nothing, because the clock is a member of the
        // runtime and must not be freed with the container.
        context.BindInstance(std::make_shared<DefaultNamespace::TimeScaleController>(
            ServicesTest::Borrowed(runtime.GetTime())));
        // One object serves under its own type and both interfaces. The test therefore resolves
        // the same channel that the manager talks to, and can answer the completions handed to it.
        context.Bind<ScriptedChannel, DefaultNamespace::IChannelAds, DefaultNamespace::IChannelPlatform>()
            .FromNewComponentOnNewObject<ScriptedChannel>()
            .AsSingle()
            .NonLazy();
        context.Bind<QZMgr>().FromNewComponentOnNewObject().AsSingle().NonLazy();
        auto publisher = std::make_shared<LibraryOrlix::Publisher::LocalPublisherServices>(folder.Path() /
                                                                                           "publisher.log");
        context.BindInstance<LibraryOrlix::Publisher::IPublisherAds>(publisher);
        context.BindInstance<LibraryOrlix::Publisher::IPublisherCohorts>(
            std::make_shared<LibraryOrlix::Publisher::LocalCohortAssignment>(preferences,
                                                                             std::vector<std::string>{}, 1));
        context.Bind<QuorbitMediator>().FromNewComponentOnNewObject().AsSingle().NonLazy();
        context.Start();
        channel = context.Resolve<Engine::Ref<ScriptedChannel>>().Get();
        mediator = context.Resolve<Engine::Ref<QuorbitMediator>>().Get();
        Frames(1);
    }

    // Turns a promise into a word that a test can compare. A pending promise has to return first:
    // the handler below writes to a local variable, which would be gone if the promise were
    // rejected later. A resolved promise does not run the handler and keeps "watched".
    static std::string Outcome(const Engine::Promise<>& promise)
    {
        if (promise.IsPending())
            return "pending";
        std::string outcome = "watched";
        promise.Catch([&](const Engine::PromiseError& error) { outcome = error.Message(); });
        return outcome;
    }

    ScriptedChannel* channel = nullptr;
    QuorbitMediator* mediator = nullptr;
};

TEST_F(QZMgrTest, AChannelThatNeverAnswersCountsAsNotWatchedAfterTheTimeout)
{
    Engine::Promise<> video = mediator->ShowRv("revive_video");
    // An ad on screen and an app in the background both stop the clock: a
    // slow viewer must not lose the reward.
    channel->showing = true;
    // If either 60 s stretch counted, the wait would be past the timeout by the pending check
    // below, since 60 s plus the timeout less 0.5 s is more than the timeout.
    Seconds(60.0f);
    channel->showing = false;
    runtime.Events().RaiseFocus(false);
    Seconds(60.0f);
    runtime.Events().RaiseFocus(true);
    // Stops five frames short of the timeout; the ten frames after the pending check then carry it
    // across, with room for rounding on both sides.
    Seconds(settings.rewardedCallbackTimeout - 0.5f);
    EXPECT_EQ(Outcome(video), "pending");

    // Capturing starts this late so that the count at the end holds only the two warnings named
    // there.
    TestSupport::LogCapture log;
    Seconds(1.0f);
    EXPECT_EQ(Outcome(video), QuorbitMediator::cNotWatched);
    // The timed-out request must leave the waiting list, not merely be answered, or the late
    // completion could still find it.
    EXPECT_EQ(runtime.GetWorld().FindObjectsOfType<QZMgr>().front()->PendingVideos(), 0u);

    // The answer that finally comes is dropped, not a second settlement.
    channel->completions.front()(true);
    EXPECT_EQ(Outcome(video), QuorbitMediator::cNotWatched);
    // No frame runs after the late call, so its warning has to be logged inside the call itself.
    EXPECT_EQ(log.Texts(Engine::Log::ELevel::Warning).size(), 2u) << "the timeout and the late answer";
}

TEST_F(QZMgrTest, ASecondAnswerIsIgnored)
{
    struct Case
    {
        bool first;
        bool second;
        const char* outcome;
    };
    // The first answer decides in both directions: a late "no" must not take a reward back, and a
    // late "yes" must not grant one.
    for (const Case& c : {Case{true, true, "watched"}, Case{true, false, "watched"},
                          Case{false, true, QuorbitMediator::cNotWatched}})
    {
        Engine::Promise<> video = mediator->ShowRv("level_win_mfzs");
        ASSERT_FALSE(channel->completions.empty());
        // A copy, because the vector may move its elements if another request is stored while this
        // one is being answered.
        DefaultNamespace::IChannelAds::Completion done = channel->completions.back();
        done(c.first);
        done(c.second);
        // Gives the manager a frame to deliver the answer before the promise is read.
        Frames(1);
        EXPECT_EQ(Outcome(video), c.outcome);
    }
}

TEST_F(QZMgrTest, AnAnswerFromAnotherThreadIsDeliveredOnTheMainThreadNextFrame)
{
    int calls = 0;
    // A default id stands for no thread, so the last check also fails if the callback did not run.
    std::thread::id calledOn;
    QZMgr::ShowRewardVideo("gold_mfzs",
                           [&](bool watched)
                           {
                               EXPECT_TRUE(watched);
                               ++calls;
                               calledOn = std::this_thread::get_id();
                           });
    std::thread sdk([done = channel->completions.back()] { done(true); });
    // Joining before the counter is read shows that the answer had arrived and was held back. It
    // also keeps the test from reading the counter while the other thread is still running.
    sdk.join();
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(calledOn, std::this_thread::get_id());
}

TEST_F(QZMgrTest, DestroyingTheManagerAnswersWhatIsStillWaiting)
{
    Engine::Promise<> video = mediator->ShowRv("revive_video");
    // A screen that asks again from its "not watched" branch hears "not
    // ready" at once rather than waiting on the manager that is going.
    std::vector<bool> retries;
    QZMgr::ShowRewardVideo("gold_mfzs",
                           [&](bool watched)
                           {
                               retries.push_back(watched);
                               QZMgr::ShowRewardVideo("gold_mfzs",
                                                      [&](bool again) { retries.push_back(again); });
                           });
    runtime.GetWorld().Destroy(runtime.GetWorld().FindObjectsOfType<QZMgr>().front()->Owner());
    // The destruction is given a frame to go through before the results are read.
    Frames(1);
    EXPECT_EQ(Outcome(video), QuorbitMediator::cNotWatched);
    // The first false is the manager's parting answer and the second is the refused retry. A third
    // entry would mean that the retry had joined the waiting list and been answered again.
    EXPECT_EQ(retries, (std::vector<bool>{false, false}));
    EXPECT_EQ(QZMgr::Installed(), nullptr);
    Engine::Promise<> none = mediator->ShowRv("revive_video");
    EXPECT_EQ(Outcome(none), QuorbitMediator::cNotWatched) << "with no manager nothing is ready";
}

TEST_F(QZMgrTest, ASecondManagerStaysInert)
{
    QZMgr* first = QZMgr::Installed();
    ASSERT_NE(first, nullptr);
    TestSupport::LogCapture log;
    // Uses the same container, so the newcomer gets the same bindings and differs only in finding
    // a manager already installed.
    main->NewComponentOnNewObject<QZMgr>("Reloaded");
    EXPECT_EQ(QZMgr::Installed(), first);
    EXPECT_EQ(log.Texts(Engine::Log::ELevel::Warning).size(), 1u);
}

} // namespace
