#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <memory>

namespace Engine
{
class TweenManager;
}

namespace LibraryOrlix::Screens::Controller
{
class ScreenElementController;
}

namespace LibraryOrlix::Screens
{

// An animation that plays while its element is shown (a slow pulse). Its
// "Enabled" switch is the component's own: a disabled idle animation never
// plays.
class AbstractIdleAnimation : public Engine::Component
{
public:
    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    bool IsPlaying() const { return isPlaying; }

    // Plays while `on` and enabled; stops otherwise.
    void Toggle(bool on);

protected:
    virtual void OnInitialize() {}
    virtual void OnStart() {}
    virtual void OnReset() {}

    Controller::ScreenElementController* ScreenElementController() const;

    std::shared_ptr<Engine::TweenManager> tweens;

private:
    bool isPlaying = false;
    bool isInitialized = false;
};

} // namespace LibraryOrlix::Screens
