#pragma once

#include "library/Miscellaneous/Controller/InputFilterController.h"

#include "engine/core/Event.h"
#include "engine/promise/Promise.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <glm/vec2.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Engine
{
class Container;
class InputState;
} // namespace Engine

namespace LibraryOrlix::Miscellaneous::Controller
{

// The one-finger touch state of the game: whether the player is touching
// (a device touch that at least one input filter holds, or, with no finger
// down, the arrows/WASD or a game controller's stick pushed), start and end
// events, the finger's movement per frame, and one-shot calls at the next
// touch. Many may exist (one per move state); all read the same device and
// the same filters.
class InputController final : public Engine::Component
{
    VL_COMPONENT(InputController)

public:
    static constexpr Engine::ETick cTicks = Engine::ETick::Update;

    void Inject(Engine::Injection& injection) override;

    bool IsTouching() const { return isTouching; }
    // Finger movement of the last frame in inches; zero when not touching
    // and on the frame a touch starts.
    glm::vec2 FrameDelta() const { return frameDelta; }

    // true at a touch start, false at its end.
    Engine::Event<bool> Touch;

    void OnSingleTouch(std::function<void()> callback);
    // Resolved at once while touching, else at the next touch start.
    Engine::Promise<> OnSingleTouch();

    // Unfiltered: any device touch, and the first one's screen position
    // (pixels, origin bottom-left); ask for the position only while a touch
    // exists.
    bool GetTouch() const;
    glm::vec2 GetTouchPosition() const;

protected:
    void Update() override;

private:
    bool TouchActive();
    void TouchStart();
    void TouchEnd();

    bool isTouching = false;
    glm::vec2 frameDelta{0.0f};
    glm::vec2 lastTouchPosition{0.0f};
    std::vector<std::function<void()>> singleTouchCallbacks;
    // Looked up on first need: the filters live on screens that may be
    // built after this controller. Empty optional: not available (yet).
    std::optional<std::vector<Engine::Ref<InputFilterController>>> inputFilterController;
    std::shared_ptr<Engine::InputState> input;
    Engine::Container* container = nullptr;
};

} // namespace LibraryOrlix::Miscellaneous::Controller
