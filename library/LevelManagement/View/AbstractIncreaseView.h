#pragma once

#include "library/Miscellaneous/Feedback/IFeedbackObject.h"
#include "library/Screens/Controller/ScreenElementController.h"

#include "engine/scene/Ref.h"

#include <memory>
#include <string>

namespace Engine
{
class Text;
class TweenManager;
} // namespace Engine
namespace LibraryOrlix::Miscellaneous::Controller
{
class IFeedbackController;
}

namespace LibraryOrlix::LevelManagement::View
{

// A screen element showing a number that can pop to its next value: it
// shrinks away, comes back with the new text at twice its size, thumps (a
// heavy haptic) and settles at exactly its own scale.
class AbstractIncreaseView : public Screens::Controller::ScreenElementController,
                             public Miscellaneous::Feedback::IFeedbackObject
{
public:
    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    virtual std::string GetCurrentText() = 0;
    virtual std::string GetUpdatedText() = 0;
    Engine::Promise<> Play();

    Engine::Ref<Engine::Text> levelText;

protected:
    std::shared_ptr<Engine::TweenManager> tweens;
    Engine::Ref<Miscellaneous::Controller::IFeedbackController> feedbackController;
};

} // namespace LibraryOrlix::LevelManagement::View
