#include "game/Loader/LoadNextSceneController.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/SceneLoad.h"
#include "engine/content/SceneManager.h"
#include "engine/localization/Localization.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "game/Screens/LanguagePreference.h"
#include "game/Services/QZMgr.h"
#include "game/Services/QzChannel.h"
#include "game/Services/ServiceOverrides.h"

namespace DefaultNamespace
{

void LoadNextSceneController::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "slider", slider);
    Engine::Field(visitor, "txt", txt);
    Engine::Field(visitor, "huawei", huawei);
}

void LoadNextSceneController::Inject(Engine::Injection& injection)
{
    injection.Optional(scenes);
    injection.Optional(localization);
    // The loader is the first thing the player reads: the language picked
    // in an earlier run applies from here on.
    std::shared_ptr<Engine::Preferences> preferences;
    injection.Optional(preferences);
    if (localization && preferences)
        LanguagePreference::Apply(*preferences, *localization);
    std::shared_ptr<ServiceOverrides> overrides;
    injection.Optional(overrides);
    // The channel manager lives in the main scene, not built yet: the
    // channel this run plays as is the one asked for, else the installed
    // manager's.
    mHuawei = overrides && overrides->channel ? *overrides->channel == "huawei"
                                              : QZMgr::channel() == QzChannel::huawei;
}

std::string LoadNextSceneController::Label(int percent)
{
    return "正在加载中......(" + std::to_string(percent) + "%)";
}

void LoadNextSceneController::Show(int percent)
{
    if (slider)
        slider->SetValueWithoutNotify(static_cast<float>(percent) / 100.0f);
    if (!txt)
        return;
    if (localization && localization->HasPhrase(cProgressKey))
        txt->SetText(localization->Translate(cProgressKey, {{"PERCENT", std::to_string(percent)}}));
    else
        txt->SetText(Label(percent));
}

void LoadNextSceneController::Start()
{
    *currentProgress = 0;
    *targetProgress = 0;
    Show(0);
    if (huawei)
        huawei->SetActive(*mHuawei);
    if (!scenes)
    {
        Engine::Log::Error("[LoadNextSceneController] No scene manager: the game cannot be loaded");
        return;
    }
    StartRoutine(Load());
}

Engine::Routine LoadNextSceneController::Load()
{
    Engine::SceneLoadOptions options;
    options.allowActivation = false;
    const std::shared_ptr<Engine::SceneLoad> load =
        scenes->LoadScene(cMainSceneIndex, Engine::ELoadMode::Additive, options);
    while (true)
    {
        if (load->Failed())
        {
            Engine::Log::Forced(
                Engine::Log::ELevel::Error,
                "[LoadNextSceneController] The main scene could not be loaded: " +
                    (load->Errors().empty() ? std::string("unknown error") : load->Errors().front().Text()));
            co_return;
        }
        const float progress = load->Progress();
        *targetProgress = progress < 0.9f ? static_cast<int>(progress * 100.0f) : 100;
        // One percent per frame, never ahead of the load.
        const bool counted = *currentProgress < *targetProgress;
        while (*currentProgress < *targetProgress)
        {
            *currentProgress += 1;
            Show(*currentProgress);
            // The next frame, not this frame's end: resuming at the end of
            // the frame the count started in would show two steps at once.
            co_await Engine::WaitNextFrame();
        }
        if (*targetProgress >= 100)
            break;
        if (!counted)
            co_await Engine::WaitNextFrame();
    }
    load->AllowActivation(true);
    // A plain pointer: the routine's own handle keeps the load alive (a
    // handle copied into the awaited condition is released twice by the
    // coroutine's temporaries).
    const Engine::SceneLoad* pending = load.get();
    co_await Engine::WaitUntil([pending] { return pending->IsDone(); });
    if (load->Failed())
    {
        Engine::Log::Forced(
            Engine::Log::ELevel::Error,
            "[LoadNextSceneController] The main scene failed as it woke: " +
                (load->Errors().empty() ? std::string("unknown error") : load->Errors().front().Text()));
        co_return;
    }
    co_await Engine::WaitNextFrame();
    scenes->SetActiveScene(cMainSceneName);
    // The loader's whole scene goes: its camera and canvas are no longer needed.
    scenes->UnloadScene(Owner().Scene());
}

} // namespace DefaultNamespace

VL_REGISTER_COMPONENT(DefaultNamespace::LoadNextSceneController);
