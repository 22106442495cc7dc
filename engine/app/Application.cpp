/*
 * Builds the engine's facilities in dependency order, plugs them into the runtime as plain
 * pointers and binds them in the project context, which then becomes the root for scenes. The
 * destructor undoes this from the users down: scenes and world objects first, then the context,
 * then the runtime's pointers, and last the rendering chain that ends with the window. Facilities
 * hold references to one another, so moving a line in either sequence can leave one of them
 * pointing at something not yet made or already gone.
 */
#include "engine/app/Application.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/app/ApplicationSwitches.h"
#include "engine/app/QuitSignals.h"
#include "engine/audio/AudioService.h"
#include "engine/container/Container.h"
#include "engine/content/GeneratedContent.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneManager.h"
#include "engine/debug/DebugConsole.h"
#include "engine/debug/LayerMatrixPage.h"
#include "engine/haptics/Haptics.h"
#include "engine/localization/Localization.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/ProjectCollisionMatrix.h"
#include "engine/platform/InputSystem.h"
#include "engine/platform/Window.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/IRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/LayerTable.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiAssets.h"
#include "engine/ui/UiSystem.h"

namespace Engine
{

Application::Application(ApplicationSettings settings) : mSettings(std::move(settings))
{
    // This comes before ApplicationSwitches is made, because its constructor reads the limiter's
    // rate as its own starting target.
    mRuntime.Limiter().SetTargetFrameRate(mSettings.targetFrameRate);
    mTweens = std::make_shared<TweenManager>();
    AudioSettings audio;
    audio.assetRoot = mSettings.assetRoot;
    if (mSettings.headless)
        audio.request = EAudioDeviceRequest::Null;
    // Tested after headless, so a run with both settings gets the silent device rather than the
    // null one.
    if (mSettings.silentAudio)
        audio.request = EAudioDeviceRequest::Silent;
    mAudio = std::make_shared<AudioService>(audio);
    HapticsSettings haptics;
    // Headless runs have no controllers to rumble; pulses are still traced.
    haptics.useControllers = !mSettings.headless;
    mHaptics = std::make_shared<Haptics>(haptics);
    mPreferences = std::make_shared<Preferences>();
    // The project's layer table is loaded before the application is made.
    PhysicsWorldSettings physics;
    physics.collisionMatrix = ProjectCollisionMatrix(LayerTable::Project());
    mPhysics = std::make_shared<PhysicsSystem>(mRuntime.GetWorld(), physics);
    mAnimation = std::make_shared<AnimationSystem>(mRuntime.GetWorld());
    mResources = std::make_unique<Resources>(mRuntime.GetWorld(), mSettings.assetRoot);
    // The scene manager works on the Resources object by reference, so that one has to exist
    // first.
    mScenes = std::make_unique<SceneManager>(mRuntime.GetWorld(), *mResources);

    if (!mSettings.headless)
    {
        WindowSettings window;
        window.iconFile = GeneratedContentPath(mSettings.assetRoot, mSettings.windowIcon);
        mWindow = Window::Create(window);
    }
    // After the window: SDL installs handlers of its own for the same
    // signals, and ours must be the ones that run.
    mQuitSignals = std::make_unique<QuitSignals>();
    // The choice follows the window and not the headless setting, so a window that could not be
    // opened also leads to the null renderer.
    mRenderer = mWindow ? CreateRenderer(mWindow.get()) : CreateNullRenderer();
    mRender = std::make_shared<RenderSystem>(*mRenderer);
    // Input exists without a window too, so scripted touches reach the game
    // through the same state and pointer as a finger's.
    mInput = std::make_shared<InputSystem>(mWindow.get(), mRuntime.Events());
    // The runtime receives raw pointers and owns none of these facilities; the destructor has to
    // clear them again.
    mRuntime.SetInput(mInput.get());
    mRuntime.SetRender(mRender.get());
    mSwitches = std::make_shared<ApplicationSwitches>(mRuntime.Limiter(), mWindow.get(), &mRender->Quality());
    mConsole = std::make_shared<DebugConsole>(mRuntime.GetWorld(), mRender.get(), mPhysics.get());
    mConsole->AddPage(MakeLayerMatrixPage(*mPhysics, LayerTable::Project()));
    mUi = std::make_shared<UiSystem>();
    mRender->AddOverlayPass(mUi.get());
    mPointer = std::make_shared<InputStatePointerSource>(mInput->State());
    mLocalization = std::make_shared<Localization>();
    std::vector<std::string> phraseErrors;
    mLocalization->LoadFolder(mSettings.assetRoot + "/Localization", phraseErrors);
    // Phrase errors are only logged, and startup carries on with whatever was loaded.
    for (const std::string& error : phraseErrors)
        Log::ErrorFrom("Localization", "{}", error);

    mRuntime.SetScenes(mScenes.get());
    mRuntime.SetTweens(mTweens.get());
    mRuntime.SetAudio(mAudio.get());
    mRuntime.SetHaptics(mHaptics.get());
    mRuntime.SetPhysics(mPhysics.get());
    mRuntime.SetAnimation(mAnimation.get());

    // Not owning: the application outlives every context below this one.
    auto borrowed = [](auto* pointer)
    { return std::shared_ptr<std::remove_pointer_t<decltype(pointer)>>(pointer, [](auto*) {}); };
    mProjectContext = std::make_unique<Container>(mRuntime.GetWorld(), "Project");
    mProjectContext->BindInstance(mTweens);
    mProjectContext->BindInstance(mAudio);
    mProjectContext->BindInstance(mHaptics);
    mProjectContext->BindInstance(mPreferences);
    mProjectContext->BindInstance(mPhysics);
    mProjectContext->BindInstance(mAnimation);
    mProjectContext->BindInstance(mRender);
    mProjectContext->BindInstance(mConsole);
    mProjectContext->BindInstance(mInput);
    // The device's touches, keys and screen: what game input reads.
    mProjectContext->BindInstance(borrowed(&mInput->State()));
    mProjectContext->BindInstance(mPointer);
    mProjectContext->BindInstance(mLocalization);
    mProjectContext->BindInstance(mSwitches);
    // Resources and the scene manager belong to unique_ptr members, so an owning shared_ptr here
    // would delete them a second time.
    mProjectContext->BindInstance(borrowed(mResources.get()));
    mProjectContext->BindInstance(borrowed(mScenes.get()));
    mProjectContext->BindInstance(borrowed(&mRuntime.Events()));
    mProjectContext->BindInstance(borrowed(&mRuntime.GetTime()));
    mProjectContext->InstallSignalBus();
    mProjectContext->Start();
    // Scenes get their root context only once it has all its bindings and has been started.
    mScenes->SetRootContext(mProjectContext.get());
}

Application::~Application()
{
    // Scenes (and their contexts) go before the facilities they use.
    mRuntime.Events().RaiseQuitting();
    mScenes.reset();
    // Objects that remain after the scene manager are destroyed while the facilities still exist,
    // so their teardown can still reach them.
    mRuntime.GetWorld().DestroyAllImmediately();
    // The context goes before the resets below, so that shared pointers held by its bindings
    // cannot keep a facility alive beyond the things it refers to.
    mProjectContext.reset();
    // mRuntime is declared ahead of the facilities and is therefore destroyed after them; clearing
    // its pointers keeps it from holding dead ones.
    mRuntime.SetScenes(nullptr);
    mRuntime.SetTweens(nullptr);
    mRuntime.SetAudio(nullptr);
    mRuntime.SetHaptics(nullptr);
    mRuntime.SetPhysics(nullptr);
    mRuntime.SetAnimation(nullptr);
    mRuntime.SetRender(nullptr);
    mRuntime.SetInput(nullptr);
    // The overlay was registered as a raw pointer, so it is taken out while both the render system
    // and the interface exist.
    mRender->RemoveOverlayPass(mUi.get());
    // The switches point at the window and at the render system's quality settings, so they go
    // before both.
    mSwitches.reset();
    // The renderer's GL objects go before the window that owns the context.
    mRenderer->WaitForScreenshots();
    // The console was given the render system's raw pointer and goes first. The render system in
    // turn refers to the renderer, and the input system to the window, which fixes the order of
    // the remaining resets.
    mConsole.reset();
    mRender.reset();
    mRenderer.reset();
    mInput.reset();
    mWindow.reset();
}

} // namespace Engine
