/*
 * Plays the game level after level through its own screens and judges the run at the end. Run
 * alternates between ReachPlay, which taps through menus, ads and result screens until a level is
 * in play, and FlyLevel, which hands that level to the autopilot and notes the outcome. Taps and
 * waits go through Frame, which also keeps the stuck watch, while the runtime's stage hook times
 * frames and checks unloaded levels for leftovers. Setting mStuck or mRouteFailure ends the loop,
 * and PrintReport then writes the totals.
 */
#include "game/Soak/SoakRunner.h"

#include "engine/app/Application.h"
#include "engine/app/QuitSignals.h"
#include "engine/audio/AudioService.h"
#include "engine/content/SceneManager.h"
#include "engine/debug/DebugConsole.h"
#include "engine/debug/DebugPage.h"
#include "engine/host/ProcessMemory.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/InputSystem.h"
#include "engine/render/IRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/RectTransformUtility.h"
#include "engine/ui/controls/Button.h"
#include "game/Autopilot/AutopilotRoute.h"
#include "game/Autopilot/AutopilotRunner.h"
#include "game/Career/CareerMenuButtons.h"
#include "game/Career/CareerScreen.h"
#include "game/Career/UIChangeSkin.h"
#include "game/Levels/LevelController.h"
#include "game/Player/HumanPlayerController.h"
#include "game/Replay/SessionChecksum.h"
#include "game/Screens/GameplayScreenController.h"
#include "game/Screens/LevelWinScreenController.h"
#include "game/Screens/MainScreenController.h"
#include "game/Screens/RetryScreenController.h"
#include "game/Screens/ReviveScreenController.h"
#include "game/Screens/WorldWinScreenController.h"
#include "game/Services/AdOverlayView.h"
#include "game/Session/GameController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>

namespace DefaultNamespace
{
namespace
{
// The soak's finger (the autopilot's is 7, the mouse -1).
constexpr std::int64_t cFinger = 9;
// A flow that shows the same screens this long outside a flight is stuck.
constexpr double cStuckSeconds = 60.0;
// The levels whose resident memory the report names.
constexpr std::uint64_t cRssAt[] = {1, 10, 100, 500, 1000};

template <class T>
T* Find(Engine::World& world)
{
    return world.FindObjectOfType<T>();
}

// Accepts null, so the result of a lookup can be passed straight in. A screen still animating does
// not count, which keeps taps off buttons that may be moving.
template <class T>
bool ShownAndIdle(const T* screen)
{
    return screen != nullptr && screen->IsShowing() && !screen->IsAnimating();
}

bool HasReviveStep(const AutopilotRoute& route)
{
    return std::any_of(route.steps.begin(), route.steps.end(),
                       [](const AutopilotStep& step) { return step.kind == EAutopilotStep::Revive; });
}
} // namespace

// The names are matched to values by index alone, so their order must stay that of AsArray; a
// counter added or moved in one place has to change in both.
const char* const SoakRunner::cCounterNames[LeakWatch::cCounters] = {
    "handles",       "scene_objects", "physics_bodies", "physics_colliders",
    "audio_sources", "gpu_objects",   "tweens",         "routines"};

LeakWatch::Counters SoakRunner::AsArray(const Counters& counters)
{
    return {counters.handles,      counters.sceneObjects, counters.bodies, counters.colliders,
            counters.audioSources, counters.gpuObjects,   counters.tweens, counters.routines};
}

SoakRunner::Counters SoakRunner::Count(Engine::Application& application)
{
    Counters counters;
    counters.handles = static_cast<std::int64_t>(Engine::Object::LiveCount());
    counters.sceneObjects = static_cast<std::int64_t>(application.GetWorld().ObjectCount());
    counters.bodies = application.Physics().GetPhysicsWorld().BodyCount();
    counters.colliders = application.Physics().GetPhysicsWorld().ColliderCount();
    counters.audioSources = static_cast<std::int64_t>(application.Audio().SourceCount());
    counters.gpuObjects = static_cast<std::int64_t>(application.Render().Renderer().GpuObjectCount());
    counters.tweens = static_cast<std::int64_t>(application.Tweens().ActiveCount());
    counters.routines = static_cast<std::int64_t>(application.GetWorld().Routines().RunningCount());
    return counters;
}

SoakRunner::SoakRunner(Engine::Application& application, Options options)
    : mApplication(application), mOptions(options), mRandom(options.seed)
{
    // The lambda captures nothing and gets the runner back through the user pointer, so the runner
    // must stay at the same address while the hook is set.
    mApplication.GetRuntime().SetStageHook(
        [](Engine::Runtime::EStage stage, void* user)
        {
            auto* self = static_cast<SoakRunner*>(user);
            if (stage == Engine::Runtime::EStage::FrameStart)
                self->OnFrameStart();
            else if (stage == Engine::Runtime::EStage::FrameEnd)
                self->OnFrameEnd();
        },
        this);
}

// Both the hook and the feed hold a pointer to this runner, so they are taken back here, which
// means the application has to outlive the runner.
SoakRunner::~SoakRunner()
{
    mApplication.GetRuntime().SetStageHook(nullptr, nullptr);
    mApplication.Input()->SetFeed({});
}

void SoakRunner::InstallFeed()
{
    // Delivers at most one event per call, then clears both. If a press and a release were pending
    // together, the release would be lost, which is why Tap lets frames pass between them.
    mApplication.Input()->SetFeed(
        [this](Engine::InputState& state)
        {
            if (mPress)
                state.PointerDown(cFinger, *mPress);
            else if (mRelease)
                state.PointerUp(cFinger, *mRelease);
            mPress.reset();
            mRelease.reset();
        });
}

// Keeps the found controller and searches the world again only once the reference is no longer
// valid. The result can be null, so callers test it.
GameController* SoakRunner::Game()
{
    if (!mGame.IsValid())
        mGame = Engine::Ref<GameController>(Find<GameController>(mApplication.GetWorld()));
    return mGame.Get();
}

void SoakRunner::OnFrameStart()
{
    mFrameStart = std::chrono::steady_clock::now();
}

void SoakRunner::OnFrameEnd()
{
    // Measures from the runtime's frame start stage to its frame end stage; what the soak does
    // between frames is not in the figure.
    mFrameTimes.Add(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - mFrameStart).count());
    // After the flush: a level whose controller is gone has been unloaded,
    // and nothing of its scene may still be alive.
    if (GameController* game = Game())
        if (LevelController* current = game->CurrentLevel(); current != nullptr && current != mLastSeen.Get())
        {
            // Remembering the level last seen keeps it from being tracked again on each frame.
            // Scene and name are stored now because the controller that supplies them is gone by
            // the time the check needs them.
            mLastSeen = Engine::Ref<LevelController>(current);
            mTracked.push_back({mLastSeen, current->Owner().Scene(), current->LevelName()});
        }
    for (auto it = mTracked.begin(); it != mTracked.end();)
    {
        if (it->level.IsValid())
        {
            ++it;
            continue;
        }
        // Counts root objects of the level's scene, not their children, and leaves out roots
        // already waiting to be destroyed. A level is checked once, on the first frame end that
        // finds its controller gone, and then dropped from the list.
        std::int64_t alive = 0;
        for (Engine::GameObject* root : mApplication.GetWorld().Roots())
            if (root->Scene() == it->scene && !root->IsDestroyPending())
                alive += 1;
        if (alive > 0)
            std::printf("left_behind: %s: %lld objects of the unloaded level still alive\n", it->name.c_str(),
                        static_cast<long long>(alive));
        mLeftovers += alive;
        ++mUnloadsChecked;
        it = mTracked.erase(it);
    }
}

// Adds one to the levels played because a level is counted only after its flight: with 12 noted,
// the message says level 13.
void SoakRunner::Stuck(const char* step)
{
    LevelController* level = Game() ? Game()->CurrentLevel() : nullptr;
    mStuck = fmt::format("level {} ({}), step \"{}\", screens shown: {}", mLevelsPlayed + 1,
                         level ? level->LevelName() : std::string("none"), step,
                         SessionChecksum::ShownScreens(mApplication.GetWorld()));
}

// Runs one game frame and returns false once the flow is stuck. From then on it runs no more
// frames, so the nested waits and taps unwind as long as callers pass the false on.
bool SoakRunner::Frame(const char* step)
{
    if (!mStuck.empty())
        return false;
    mApplication.GetRuntime().RunFrame(0.0f);
    const double now = mApplication.GetRuntime().GetTime().UnscaledTime();
    // The watch compares the text that describes the shown screens. Any change restarts the 60
    // seconds, which are counted on the runtime's unscaled time, not on the wall clock.
    std::string shown = SessionChecksum::ShownScreens(mApplication.GetWorld());
    if (shown != mShown)
    {
        mShown = std::move(shown);
        mShownSince = now;
    }
    else if (now - mShownSince > cStuckSeconds)
    {
        Stuck(step);
        return false;
    }
    return true;
}

bool SoakRunner::Frames(int count, const char* step)
{
    for (int i = 0; i < count; ++i)
        if (!Frame(step))
            return false;
    return true;
}

bool SoakRunner::CanTap(const Engine::Button* button) const
{
    return button != nullptr && button->Owner().IsActiveInHierarchy() && button->Interactable();
}

// Returns false only when the flow is stuck; true means the frames ran, not that the button
// reacted. Callers look at the screens again to see what the tap did.
bool SoakRunner::Tap(const Engine::GameObject& button, const char* step)
{
    const auto* rect = button.GetComponent<Engine::RectTransform>();
    // With no rectangle there is nowhere to press, but a frame still runs, so a caller that loops
    // keeps feeding the stuck watch instead of spinning.
    if (rect == nullptr)
        return Frame(step);
    // The centre is taken once and used for both press and release, so the finger stays in place
    // even if the button moves in between.
    const glm::vec2 centre = Engine::RectTransformUtility::ScreenRect(*rect).Center();
    mPress = centre;
    if (!Frames(2, step))
        return false;
    mRelease = centre;
    return Frames(2, step);
}

// Opens and closes the career and shop panels on some visits of the menu. A missing button or
// panel is no failure; false comes back only from a stuck flow.
bool SoakRunner::VisitPanels()
{
    Engine::World& world = mApplication.GetWorld();
    CareerMenuButtons* buttons = Find<CareerMenuButtons>(world);
    if (buttons == nullptr)
        return true;
    struct Panel
    {
        Engine::Button* open;
        Engine::GameObject* panel;
        Engine::Button* close;
    };
    // An unset screen reference gives null here and the loop skips that entry, so a menu with only
    // one of the two panels still works.
    const Panel panels[] = {
        {buttons->careerButton.Get(), buttons->careerScreen ? &buttons->careerScreen->Owner() : nullptr,
         buttons->careerScreen ? buttons->careerScreen->closeButton.Get() : nullptr},
        {buttons->shopButton.Get(), buttons->skinShop ? &buttons->skinShop->Owner() : nullptr,
         buttons->skinShop ? buttons->skinShop->closeButton.Get() : nullptr},
    };
    for (const Panel& panel : panels)
    {
        // Both on the first visit of the menu (what they build once is then
        // built before any leak baseline), then now and then.
        const bool look = mPanelVisits < 2 || std::uniform_int_distribution<int>(0, 4)(mRandom) == 0;
        // The draw for look comes before this test, so it uses up a random number even when the
        // panel cannot be opened. Past the first two panel visits the chance is one in five.
        if (!CanTap(panel.open) || panel.panel == nullptr || panel.close == nullptr || !look)
            continue;
        if (!Tap(panel.open->Owner(), "open a menu panel"))
            return false;
        // A panel comes up over some frames.
        for (int i = 0; i < 120 && !CanTap(panel.close); ++i)
            if (!Frame("wait for the panel"))
                return false;
        // A panel that is not up after 120 frames is passed over and not counted, so the forced
        // early looks stay due until two panels have really opened.
        if (!panel.panel->IsActiveInHierarchy() || !CanTap(panel.close))
            continue;
        ++mPanelVisits;
        if (!Frames(30, "look at the panel") || !Tap(panel.close->Owner(), "close the panel"))
            return false;
        // This wait is bounded too: after 120 frames the visit goes on whether or not the panel
        // has gone.
        for (int i = 0; i < 120 && panel.panel->IsActiveInHierarchy(); ++i)
            if (!Frame("wait for the panel to close"))
                return false;
    }
    return true;
}

// Each pass looks at the world afresh, does at most one thing for the first case that fits, and
// starts over. The lookups are repeated because a tap can replace the level and its screens. True
// means a level is in play; false means mStuck is set.
bool SoakRunner::ReachPlay()
{
    Engine::World& world = mApplication.GetWorld();
    while (mStuck.empty())
    {
        GameController* game = Game();
        LevelController* level = game ? game->CurrentLevel() : nullptr;
        auto* menu = Find<MainScreenController>(world);
        auto* hud = Find<GameplayScreenController>(world);
        auto* overlay = Find<AdOverlayView>(world);
        auto* win = Find<LevelWinScreenController>(world);
        auto* worldWin = Find<WorldWinScreenController>(world);
        auto* revive = Find<ReviveScreenController>(world);
        auto* retry = Find<RetryScreenController>(world);
        const HumanPlayerController* player = level ? level->GetHumanPlayerController() : nullptr;
        // Comes before the other cases, so no screen is tapped while an ad page is showing.
        if (overlay != nullptr && overlay->IsShowingPage())
        {
            // A rewarded video is watched to its end; any other page (an
            // interstitial) is closed as soon as it may be.
            const bool watching =
                overlay->Page() == AdOverlayView::EPage::Rewarded && !overlay->IsRewardEarned();
            if (!watching && CanTap(overlay->CloseButton()))
            {
                if (!Tap(overlay->CloseButton()->Owner(), "close the ad"))
                    return false;
            }
            else if (!Frame(watching ? "watch the revive video" : "wait for the ad's close button"))
                return false;
            continue;
        }
        // An activated level alone is not enough: the player must be alive, the gameplay screen up
        // and the menu gone, or the flight would start on a level that is not being played.
        if (level != nullptr && level->IsActivated() && player != nullptr && !player->IsDead() &&
            hud != nullptr && hud->IsShowing() && !(menu && menu->IsShowing()))
            return true;
        if (ShownAndIdle(menu) && menu->playButton.IsValid() && level != nullptr)
        {
            if (!VisitPanels() || !Tap(menu->playButton->Owner(), "tap play"))
                return false;
            // Gives the level up to 120 frames to activate. If it has not by then, the next pass
            // judges the screens again and may tap play once more.
            for (int i = 0; i < 120 && !level->IsActivated(); ++i)
                if (!Frame("start the level"))
                    return false;
            continue;
        }
        Engine::Button* next = ShownAndIdle(win)        ? win->nextButton.Get()
                               : ShownAndIdle(worldWin) ? worldWin->nextButton.Get()
                                                        : nullptr;
        // A win screen whose button cannot be tapped yet falls through to the plain frame at the
        // end of the loop, and the next pass tries again.
        if (CanTap(next))
        {
            if (!Tap(next->Owner(), "tap next"))
                return false;
            continue;
        }
        if (ShownAndIdle(revive))
        {
            // The revive is watched only where a route goes on from there.
            bool watch = false;
            // Only routes in the current level's scene count, since the search covers the whole
            // world. Where one is found, the video is chosen half of the time; if the chosen
            // button is not ready, the next pass draws again.
            if (level != nullptr)
                for (AutopilotRoute* route : world.FindObjectsOfType<AutopilotRoute>())
                    if (route->Owner().Scene() == level->Owner().Scene() &&
                        route->routeName == "after-revive")
                        watch = std::uniform_int_distribution<int>(0, 1)(mRandom) == 0;
            Engine::Button* choice = watch ? revive->rvButton.Get() : revive->declineButton.Get();
            if (CanTap(choice))
            {
                if (!Tap(choice->Owner(), watch ? "watch the revive" : "decline the revive"))
                    return false;
                // Counted when the button is tapped, before the video has run. The flag tells the
                // next FlyLevel to take the route that continues from a revive.
                if (watch)
                {
                    ++mRevives;
                    mRevivedJustNow = true;
                }
                continue;
            }
        }
        if (ShownAndIdle(retry) && CanTap(retry->retryButton.Get()))
        {
            ++mRetries;
            if (!Tap(retry->retryButton->Owner(), "tap retry"))
                return false;
            continue;
        }
        // Nothing could be done, so time moves on by a frame. This is also what lets the stuck
        // watch end the loop when no case ever fits.
        if (!Frame(level && level->IsActivated() ? "wait for play" : "wait for a screen"))
            return false;
    }
    return false;
}

// Picks a route, lets the autopilot fly it and notes the result. False means that mRouteFailure is
// set and the soak has to stop; a route that failed but was recovered from still returns true.
bool SoakRunner::FlyLevel(LevelController& level)
{
    Engine::World& world = mApplication.GetWorld();
    std::vector<std::string> losing;
    bool hasFinish = false, hasAfterRevive = false;
    for (AutopilotRoute* route : world.FindObjectsOfType<AutopilotRoute>())
    {
        if (route->Owner().Scene() != level.Owner().Scene())
            continue;
        if (route->routeName == "finish")
            hasFinish = true;
        else if (route->routeName == "after-revive")
            hasAfterRevive = true;
        else if (!HasReviveStep(*route) &&
                 !mFailedRoutes.contains(level.LevelName() + " " + route->routeName))
            // A route that grants its own revive stands in for the video;
            // the session's revive comes through its screen instead.
            losing.push_back(route->routeName);
    }
    // Sorted by name so that the index drawn below picks the same route for the same seed,
    // whatever order the world lists its objects in.
    std::sort(losing.begin(), losing.end());
    std::string route = "finish";
    // After a revive its own route takes precedence. Otherwise draws 0, 1 and 2 out of 0 to 9 pick
    // a losing route, about 30 percent of flights, and the rest fly the finish. A level without a
    // finish route is therefore noticed only when the draw does not pick a losing one.
    if (mRevivedJustNow && hasAfterRevive)
        route = "after-revive";
    else if (!losing.empty() && std::uniform_int_distribution<int>(0, 9)(mRandom) < 3)
        route = losing[std::uniform_int_distribution<std::size_t>(0, losing.size() - 1)(mRandom)];
    else if (!hasFinish)
    {
        mRouteFailure = fmt::format("{} has no finish route", level.LevelName());
        return false;
    }
    // Used up by this flight, so a later retry of the level goes back to the ordinary draw.
    mRevivedJustNow = false;

    Autopilot::EResult result = Autopilot::EResult::Failed;
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        std::string error;
        std::unique_ptr<Autopilot> pilot =
            AutopilotRunner::Run(mApplication, level.Owner().Scene(), route, 0, error);
        // Put back after the flight and before the early return, so the taps that follow reach the
        // input whatever feed was set meanwhile.
        InstallFeed();
        // The flight was progress: the stuck watch starts again after it.
        mShownSince = mApplication.GetRuntime().GetTime().UnscaledTime();
        if (!pilot)
        {
            mRouteFailure = fmt::format("{} route {}: {}", level.LevelName(), route, error);
            return false;
        }
        result = pilot->GetReport().result;
        // Either ending will do, whichever one the route was made for; only a flight that ended
        // neither way goes on to the recovery below.
        if (result == Autopilot::EResult::Won || result == Autopilot::EResult::Lost)
            break;
        // A route that does not end in the session as it does on its own is
        // a finding, not the end of the soak: the level is still in play,
        // and its finish route takes the player on from where he stands.
        const HumanPlayerController* player = level.GetHumanPlayerController();
        const std::string failure =
            fmt::format("{} route {}: {} {} (the player {})", level.LevelName(), route,
                        Autopilot::ResultName(result), pilot->GetReport().failure,
                        player == nullptr  ? "is gone"
                        : player->IsDead() ? "is dead"
                                           : "is alive");
        std::printf("route_failed: %s\n", failure.c_str());
        ++mRouteFailures;
        // Keeps a failed losing route out of later draws for this level, so one broken route is
        // not reported again on each visit.
        mFailedRoutes.insert(level.LevelName() + " " + route);
        // The second attempt exists only for this switch. When the route that failed was the
        // finish itself, the forced loss is tried at once.
        if (route != "finish" && attempt == 0)
        {
            route = "finish";
            continue;
        }
        // Neither took the level to its end: a development build ends it
        // through the debug page's forced loss, so the soak goes on (the
        // failures are reported); elsewhere the soak stops here.
        if (ForceLoss())
        {
            ++mForcedLosses;
            result = Autopilot::EResult::Lost;
            // The suffix goes into the leak key, so visits ended by force are compared with each
            // other and not with flown ones.
            route += " (forced loss)";
            break;
        }
        mRouteFailure = failure;
        return false;
    }
    (result == Autopilot::EResult::Won ? mWins : mLosses) += 1;
    // The route may have changed since the draw; the name noted is that of the route that ended
    // the level.
    NoteLevel(level, route, Autopilot::ResultName(result));
    return true;
}

// Tries the pages titled "Debug Options" until one accepts the command. Without such a page, or if
// the command is refused, it returns false and the caller stops the soak.
bool SoakRunner::ForceLoss()
{
    for (const std::shared_ptr<Engine::DebugPage>& page : mApplication.Console().Pages())
        if (page->Title() == "Debug Options" && page->Invoke("FinishLevelFail"))
            return true;
    return false;
}

void SoakRunner::NoteLevel(LevelController& level, const std::string& route, const std::string& result)
{
    // Raised first, so the memory marks and the printed level number count from 1.
    ++mLevelsPlayed;
    const Counters counters = Count(mApplication);
    // The counters are read at the same point of each visit, right after the flight. Levels and
    // routes differ in what they hold, so growth is looked for only between visits with the same
    // level and route.
    mLeaks.Visit(level.LevelName() + " " + route, AsArray(counters));
    const std::uint64_t rss = Engine::ProcessMemory::ResidentKilobytes();
    for (const std::uint64_t at : cRssAt)
        if (mLevelsPlayed == at)
            mRss[at] = rss;
    mLastRss = rss;
    std::printf("level_%04llu: %s %s %s rss_kb=%llu handles=%lld bodies=%lld frame=%llu\n",
                static_cast<unsigned long long>(mLevelsPlayed), level.LevelName().c_str(), route.c_str(),
                result.c_str(), static_cast<unsigned long long>(rss),
                static_cast<long long>(counters.handles), static_cast<long long>(counters.bodies),
                static_cast<unsigned long long>(mApplication.GetRuntime().GetTime().FrameCount()));
    // Flushed after each level, so a log sent to a file or pipe already holds the finished levels
    // if the process ends abruptly.
    std::fflush(stdout);
}

// Returns 0 only for a complete run with no stuck flow, stopping route, leftover object or counter
// growth. Route failures that were recovered from, and forced losses, appear in the report but do
// not change the result.
int SoakRunner::Run()
{
    mStarted = std::chrono::steady_clock::now();
    InstallFeed();
    while (mLevelsPlayed < mOptions.levels && mStuck.empty() && mRouteFailure.empty())
    {
        // Ctrl+C or a SIGTERM ends a long soak between levels with its
        // report of the levels played so far.
        if (Engine::QuitSignals::TakeRequest())
        {
            mInterrupted = true;
            break;
        }
        if (!ReachPlay())
            break;
        // Read again because ReachPlay returns only whether play was reached. Leaving here without
        // a level sets no failure text, but the run still returns 1 because levels are missing
        // from the count.
        LevelController* level = Game() ? Game()->CurrentLevel() : nullptr;
        if (level == nullptr || !FlyLevel(*level))
            break;
    }
    // On to the next screen, so the last level's unload is checked too.
    if (mStuck.empty() && mRouteFailure.empty() && !mInterrupted)
        ReachPlay();
    PrintReport();
    // Growth never returns less than zero, so a counter that fell cannot hide another that rose.
    // An interrupted run returns 1 as well, being short of the levels asked for.
    std::int64_t leaked = 0;
    for (std::size_t i = 0; i < LeakWatch::cCounters; ++i)
        leaked += mLeaks.Growth(i);
    return mStuck.empty() && mRouteFailure.empty() && mLeftovers == 0 && leaked == 0 &&
                   mLevelsPlayed == mOptions.levels
               ? 0
               : 1;
}

// Builds the report as "name: value" lines and prints it in one go. Lines such as interrupted,
// stuck and stopped_by_route appear only when they apply, so a reader of the report must not
// expect them.
void SoakRunner::PrintReport()
{
    std::string report;
    report += fmt::format("levels: {}\n", mLevelsPlayed);
    report += fmt::format("levels_asked: {}\n", mOptions.levels);
    if (mInterrupted)
        report += "interrupted: 1\n";
    report += fmt::format("seed: {}\n", mOptions.seed);
    report += fmt::format("wins: {}\nlosses: {}\nrevives: {}\nretries: {}\npanel_visits: {}\n", mWins,
                          mLosses, mRevives, mRetries, mPanelVisits);
    report += "crashes: 0\n";
    report += fmt::format("stuck_flows: {}\n", mStuck.empty() ? 0 : 1);
    if (!mStuck.empty())
        report += fmt::format("stuck: {}\n", mStuck);
    report += fmt::format("route_failures: {}\nforced_losses: {}\n", mRouteFailures, mForcedLosses);
    if (!mRouteFailure.empty())
        report += fmt::format("stopped_by_route: {}\n", mRouteFailure);
    report += fmt::format("unloads_checked: {}\nleft_behind_objects: {}\n", mUnloadsChecked, mLeftovers);
    for (std::size_t i = 0; i < LeakWatch::cCounters; ++i)
    {
        std::string where;
        const std::int64_t growth = mLeaks.Growth(i, &where);
        report += fmt::format("leaked_{}: {}{}\n", cCounterNames[i], growth,
                              where.empty() ? "" : " (" + where + ")");
    }
    // Only marks that were reached have an entry: a run of 120 levels prints those for 1, 10 and
    // 100.
    for (const auto& [at, rss] : mRss)
        report += fmt::format("rss_kb_level_{}: {}\n", at, rss);
    report += fmt::format("rss_kb_last_level: {}\n", mLastRss);
    const auto ten = mRss.find(10);
    // Level 10 is the base, so there must be a later level to compare and a reading above zero to
    // divide by. From 400000 KB at level 10 to 420000 KB at the last level the line says 5.00; a
    // fall gives a negative figure.
    if (ten != mRss.end() && mLevelsPlayed > 10 && ten->second > 0)
        report += fmt::format("rss_growth_from_level_10_percent: {:.2f}\n",
                              100.0 * (static_cast<double>(mLastRss) - static_cast<double>(ten->second)) /
                                  static_cast<double>(ten->second));
    report += fmt::format("frames: {}\n", mFrameTimes.Count());
    report += fmt::format(
        "frame_p50_ms: {:.3f}\nframe_p95_ms: {:.3f}\nframe_p99_ms: {:.3f}\nframe_max_ms: {:.3f}\n",
        mFrameTimes.Percentile(0.5), mFrameTimes.Percentile(0.95), mFrameTimes.Percentile(0.99),
        mFrameTimes.Maximum());
    report += fmt::format("game_time_s: {:.1f}\n", mApplication.GetRuntime().GetTime().UnscaledTime());
    report += fmt::format("wall_time_s: {:.1f}\n",
                          std::chrono::duration<double>(std::chrono::steady_clock::now() - mStarted).count());
    std::printf("%s", report.c_str());
    std::fflush(stdout);
}

} // namespace DefaultNamespace
