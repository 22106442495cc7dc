#pragma once

#include "game/Soak/FrameTimeHistogram.h"
#include "game/Soak/LeakWatch.h"

#include "engine/scene/Ref.h"

#include <glm/vec2.hpp>

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace Engine
{
class Application;
class Button;
class GameObject;
} // namespace Engine

namespace DefaultNamespace
{

class GameController;
class LevelController;

// Plays level after level through the whole session the way a player does:
// taps on the menu's play button (now and then a look into the career and
// the shop first), each level flown by the autopilot along one of its
// routes, the win screen's next button, the loss's revive video or retry.
// The seed picks the routes (sometimes a losing one) and the choices.
//
// It watches for what a long session shows and a short test does not: a
// flow that stops (no screen change for 60 s of frame time outside a
// flight), objects of an unloaded level still alive, counters that grow
// from one visit of a level to the next (handles, scene objects, physics
// bodies and colliders, audio sources, GPU objects, tweens, routines), the
// resident memory, and the frame times. The report is `key: value` lines.
//
// The application must have booted the game's scene 0 (the loader) and
// run under the fixed step; the runner drives its input stage's feed.
class SoakRunner
{
public:
    struct Options
    {
        std::uint64_t levels = 30;
        std::uint64_t seed = 1;
    };

    // What a leak check compares between two visits of the same level.
    struct Counters
    {
        std::int64_t handles = 0;
        std::int64_t sceneObjects = 0;
        std::int64_t bodies = 0;
        std::int64_t colliders = 0;
        std::int64_t audioSources = 0;
        std::int64_t gpuObjects = 0;
        std::int64_t tweens = 0;
        std::int64_t routines = 0;
    };
    static Counters Count(Engine::Application& application);
    static const char* const cCounterNames[LeakWatch::cCounters];
    static LeakWatch::Counters AsArray(const Counters& counters);

    SoakRunner(Engine::Application& application, Options options);
    ~SoakRunner();
    SoakRunner(const SoakRunner&) = delete;
    SoakRunner& operator=(const SoakRunner&) = delete;

    // Plays the levels and prints the report; the exit status: 0 clean,
    // 1 a stuck flow, a failed route, a leak or objects left behind.
    int Run();

    // Objects of unloaded levels found alive after their unload, so far.
    std::int64_t Leftovers() const { return mLeftovers; }

private:
    // One frame of the runner's own (not a flight's); false once stuck.
    bool Frame(const char* step);
    bool Frames(int count, const char* step);
    bool Tap(const Engine::GameObject& button, const char* step);
    bool CanTap(const Engine::Button* button) const;
    // Taps its way from whatever is shown to a level in play.
    bool ReachPlay();
    bool VisitPanels();
    // Flies a route of the level in play; false when the route failed.
    bool FlyLevel(LevelController& level);
    void InstallFeed();
    GameController* Game();
    void OnFrameStart();
    void OnFrameEnd();
    void NoteLevel(LevelController& level, const std::string& route, const std::string& result);
    void Stuck(const char* step);
    // Ends the level in play as lost through the debug page, where the
    // build has it; false elsewhere.
    bool ForceLoss();
    void PrintReport();

    Engine::Application& mApplication;
    Options mOptions;
    std::mt19937_64 mRandom;
    Engine::Ref<GameController> mGame;

    std::optional<glm::vec2> mPress;
    std::optional<glm::vec2> mRelease;

    // Stuck watch.
    std::string mShown;
    double mShownSince = 0.0;
    std::string mStuck;

    // Levels seen, until their unload has been checked.
    struct Tracked
    {
        Engine::Ref<LevelController> level;
        std::uint32_t scene = 0;
        std::string name;
    };
    std::vector<Tracked> mTracked;
    Engine::Ref<LevelController> mLastSeen;
    std::int64_t mLeftovers = 0;
    std::int64_t mUnloadsChecked = 0;

    LeakWatch mLeaks;

    std::uint64_t mLevelsPlayed = 0;
    std::int64_t mWins = 0;
    std::int64_t mLosses = 0;
    std::int64_t mRevives = 0;
    std::int64_t mRetries = 0;
    std::int64_t mPanelVisits = 0;
    // Routes that ended otherwise than won or lost, and the one that
    // stopped the soak (its recovery failed too).
    std::int64_t mRouteFailures = 0;
    std::int64_t mForcedLosses = 0;
    std::string mRouteFailure;
    // "LEVEL ROUTE" of losing routes that failed once: not picked again.
    std::set<std::string> mFailedRoutes;
    bool mRevivedJustNow = false;
    bool mInterrupted = false;
    std::map<std::uint64_t, std::uint64_t> mRss;
    std::uint64_t mLastRss = 0;

    FrameTimeHistogram mFrameTimes;
    std::chrono::steady_clock::time_point mFrameStart;
    std::chrono::steady_clock::time_point mStarted;
};

} // namespace DefaultNamespace
