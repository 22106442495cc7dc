#pragma once

#include "library/Screens/Controller/ScreenController.h"

#include "engine/core/Event.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/UiImage.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/Text.h"

#include <glm/vec3.hpp>

#include <memory>
#include <string>

namespace Engine
{
class Localization;
class SignalBus;
class TweenManager;
} // namespace Engine

namespace DefaultNamespace
{

// Shown after a loss without a revive: its button asks the session to
// reload the level. When the revive screen hands over, it comes up still in
// the revive's words (its headline, "no thanks" on a faded button in a
// smaller holder) and then morphs into its own within 0.6 s. All of it runs
// on real time: the loss has slowed the game down.
class RetryScreenController : public LibraryOrlix::Screens::Controller::ScreenController
{
    VL_COMPONENT(RetryScreenController)

public:
    static constexpr float cFadeStep = 0.3f;
    static constexpr float cMorphDuration = 0.5f;
    static constexpr float cMorphWait = 0.6f;

    Engine::Ref<Engine::Text> title;
    Engine::Ref<Engine::Text> nextButtonText;
    Engine::Ref<Engine::Button> retryButton;
    Engine::Ref<Engine::UiImage> retryButtonImage;
    Engine::Ref<Engine::RectTransform> buttonParent;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;
    Engine::Promise<> OnPreToggle(bool toggle, bool instantly) override;
    Engine::Promise<> OnPostToggle(bool toggle, bool instantly) override;

    // Set when the revive screen hands over to this one (its offer was
    // declined or the video not watched).
    bool TransitionFromRevive() const { return transitionFromRevive; }
    void SetTransitionFromRevive(bool value) { transitionFromRevive = value; }

    std::string NewTitle();
    std::string NewButtonText();
    static glm::vec3 NewButtonParentScale() { return glm::vec3(1.0f); }
    const glm::vec3& ButtonParentDefaultScale() const { return buttonParentDefaultScale; }

    void OnRetryClicked();
    void FadeAndUpdateText(Engine::Text& text, const std::string& newText);

protected:
    void Awake() override;

private:
    std::string Translate(const char* key);

    std::shared_ptr<Engine::SignalBus> bus;
    std::shared_ptr<Engine::TweenManager> tweens;
    std::shared_ptr<Engine::Localization> localization;
    glm::vec3 buttonParentDefaultScale{1.0f};
    bool transitionFromRevive = false;
    Engine::ScopedConnection mRetryClicked;
};

} // namespace DefaultNamespace
