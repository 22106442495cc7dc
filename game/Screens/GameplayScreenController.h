#pragma once

#include "library/Screens/Controller/ScreenController.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/UiImage.h"
#include "engine/ui/text/LocalizedText.h"

#include <memory>

namespace Engine
{
class TweenManager;
}
namespace LibraryOrlix::LevelManagement::Controller
{
class AbstractLevelManagementController;
}

namespace DefaultNamespace
{

// The in-game HUD: the level label and the fever bar that fills with the
// points of the running level.
class GameplayScreenController : public LibraryOrlix::Screens::Controller::ScreenController
{
    VL_COMPONENT(GameplayScreenController)

public:
    Engine::Ref<Engine::LocalizedText> levelText;
    Engine::Ref<Engine::GameObject> feverBar;
    Engine::Ref<Engine::UiImage> feverFillImage;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;
    Engine::Promise<> OnPreToggle(bool toggle, bool instantly) override;

    // `value` is the fever, 0..1 (anything outside is clamped, NaN is 0).
    void OnFeverChanged(float value);
    float Fever() const { return mFever; }
    // A short pulse of the bar; resolves when it has played (at once when
    // the bar is not shown). Runs on real time: the level's end may be slowed.
    Engine::Promise<> ShakeFeverBar();

private:
    std::shared_ptr<Engine::TweenManager> tweens;
    Engine::Ref<LibraryOrlix::LevelManagement::Controller::AbstractLevelManagementController> levels;
    float mFever = 0.0f;
};

} // namespace DefaultNamespace
