#pragma once

#include "engine/core/RuntimeOnly.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/text/Text.h"

#include <memory>
#include <string>

namespace Engine
{
class Localization;
class SceneLoad;
class SceneManager;
} // namespace Engine

namespace DefaultNamespace
{

// The loader scene's controller: loads the main scene in the background
// with its activation held back, counts the label up one percent per frame
// (never faster than the load), then activates the main scene and removes
// the loader.
class LoadNextSceneController final : public Engine::Component
{
    VL_COMPONENT(LoadNextSceneController)

public:
    static constexpr const char* cMainSceneName = "Main Scene";
    static constexpr int cMainSceneIndex = 1;

    Engine::Ref<Engine::Slider> slider;
    Engine::Ref<Engine::Text> txt;
    Engine::Ref<Engine::GameObject> huawei;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    int CurrentProgress() const { return *currentProgress; }
    static std::string Label(int percent);
    // The label's phrase, with the PERCENT token; the Chinese one reads as Label().
    static constexpr const char* cProgressKey = "Loader/Progress";

protected:
    void Start() override;

private:
    Engine::Routine Load();
    void Show(int percent);

    std::shared_ptr<Engine::SceneManager> scenes;
    std::shared_ptr<Engine::Localization> localization;
    Engine::RuntimeOnly<int> currentProgress;
    Engine::RuntimeOnly<int> targetProgress;
    Engine::RuntimeOnly<bool> mHuawei;
};

} // namespace DefaultNamespace
