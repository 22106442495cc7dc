#pragma once

#include "engine/app/Runtime.h"

#include <memory>
#include <string>

namespace Engine
{

class AnimationSystem;
class ApplicationSwitches;
class AudioService;
class Haptics;
class DebugConsole;
class IRenderer;
class InputSystem;
class RenderSystem;
class Window;
class Container;
class PhysicsSystem;
class Preferences;
class Resources;
class SceneManager;
class TweenManager;
class IPointerSource;
class Localization;
class UiSystem;
class QuitSignals;

struct ApplicationSettings
{
    std::string assetRoot = "assets";
    // No window, no sound device: tests, the headless runner, benchmarks.
    // The null renderer still computes bounds.
    bool headless = false;
    // Sources keep time with the frame clock and make no sound: a run that
    // must repeat exactly (a recording, a replay, the soak) cannot let the
    // sound device's own clock decide when a voice ends.
    bool silentAudio = false;
    int targetFrameRate = 60;
    // Relative to assetRoot; the build draws it from the game's icon.
    std::string windowIcon = "Icons/vaultline.png";
};

// The engine as the game runs it: the runtime with every facility plugged
// into its frame, and the project context, the root of every scene's
// dependency context, where the facilities are bound for injection
// (TweenManager, AudioService, PhysicsSystem, AnimationSystem, Preferences, Resources,
// SceneManager, the debug console, the application events, the clocks and the
// ApplicationSwitches: frame rate, vertical sync, logger, quality level).
class Application
{
public:
    explicit Application(ApplicationSettings settings = {});
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    Runtime& GetRuntime() { return mRuntime; }
    World& GetWorld() { return mRuntime.GetWorld(); }
    Container& ProjectContext() { return *mProjectContext; }
    Resources& GetResources() { return *mResources; }
    SceneManager& Scenes() { return *mScenes; }
    TweenManager& Tweens() { return *mTweens; }
    AudioService& Audio() { return *mAudio; }
    Haptics& GetHaptics() { return *mHaptics; }
    Preferences& Prefs() { return *mPreferences; }
    PhysicsSystem& Physics() { return *mPhysics; }
    RenderSystem& Render() { return *mRender; }
    AnimationSystem& Animation() { return *mAnimation; }
    // Shown over the game with F1 when there is a GL renderer.
    DebugConsole& Console() { return *mConsole; }
    // The interface: drawn over the cameras; its texts from assets/Localization.
    UiSystem& Ui() { return *mUi; }
    Localization& Texts() { return *mLocalization; }
    ApplicationSwitches& Switches() { return *mSwitches; }
    // The first finger of the input as the event system's pointer.
    const std::shared_ptr<IPointerSource>& Pointer() const { return mPointer; }
    // Null when headless or when no window could be opened.
    Window* GetWindow() { return mWindow.get(); }
    // Always there; without a window it holds only scripted input.
    InputSystem* Input() { return mInput.get(); }

private:
    ApplicationSettings mSettings;
    Runtime mRuntime;
    std::shared_ptr<TweenManager> mTweens;
    std::shared_ptr<AudioService> mAudio;
    std::shared_ptr<Haptics> mHaptics;
    std::shared_ptr<Preferences> mPreferences;
    std::shared_ptr<PhysicsSystem> mPhysics;
    std::shared_ptr<AnimationSystem> mAnimation;
    std::unique_ptr<Window> mWindow;
    std::unique_ptr<IRenderer> mRenderer;
    std::shared_ptr<RenderSystem> mRender;
    std::shared_ptr<InputSystem> mInput;
    std::shared_ptr<DebugConsole> mConsole;
    std::shared_ptr<UiSystem> mUi;
    std::shared_ptr<Localization> mLocalization;
    std::shared_ptr<IPointerSource> mPointer;
    std::shared_ptr<ApplicationSwitches> mSwitches;
    std::unique_ptr<Resources> mResources;
    std::unique_ptr<SceneManager> mScenes;
    std::unique_ptr<Container> mProjectContext;
    std::unique_ptr<QuitSignals> mQuitSignals;
};

} // namespace Engine
