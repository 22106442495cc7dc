#include "library/Miscellaneous/Controller/InputController.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/platform/InputState.h"

namespace LibraryOrlix::Miscellaneous::Controller
{

VL_REGISTER_COMPONENT(InputController);

void InputController::Inject(Engine::Injection& injection)
{
    injection.Get(input);
    container = &injection.GetContainer();
}

void InputController::OnSingleTouch(std::function<void()> callback)
{
    singleTouchCallbacks.push_back(std::move(callback));
}

Engine::Promise<> InputController::OnSingleTouch()
{
    Engine::Promise<> promise;
    if (isTouching)
        promise.Resolve();
    else
        OnSingleTouch([promise]() mutable { promise.Resolve(); });
    return promise;
}

bool InputController::GetTouch() const
{
    return input && input->TouchCount() > 0;
}

glm::vec2 InputController::GetTouchPosition() const
{
    return GetTouch() ? input->Touch(0).position : glm::vec2(0.0f);
}

bool InputController::TouchActive()
{
    // The second sticks stand in for a thumb on the stick: desktop and
    // controller play steer the same way a touch does.
    if (!GetTouch())
        return input &&
               (input->KeyboardStick() != glm::vec2(0.0f) || input->GamepadStick() != glm::vec2(0.0f));
    if (!inputFilterController && container != nullptr)
    {
        using Filters = std::vector<Engine::Ref<InputFilterController>>;
        Filters found = container->Resolve<Filters>();
        if (!found.empty())
            inputFilterController = std::move(found);
    }
    if (!inputFilterController)
        return true;
    for (const Engine::Ref<InputFilterController>& filter : *inputFilterController)
        if (filter.IsValid() && filter->IsTouching())
            return true;
    return false;
}

void InputController::Update()
{
    const bool active = TouchActive();
    if (active && !isTouching)
        TouchStart();
    else if (!active && isTouching)
        TouchEnd();
    if (isTouching)
    {
        const glm::vec2 position = GetTouchPosition();
        // The device state never reports a zero density (it falls back to a
        // nominal one), so this stays finite.
        frameDelta = (position - lastTouchPosition) / input->Dpi();
        lastTouchPosition = position;
    }
}

void InputController::TouchStart()
{
    isTouching = true;
    lastTouchPosition = GetTouchPosition();
    Touch.Invoke(true);
    // Swapped out first: a callback may register the next one-shot, which
    // belongs to the touch after this.
    std::vector<std::function<void()>> callbacks;
    callbacks.swap(singleTouchCallbacks);
    for (const std::function<void()>& callback : callbacks)
        if (callback)
            callback();
}

void InputController::TouchEnd()
{
    isTouching = false;
    Touch.Invoke(false);
    frameDelta = glm::vec2(0.0f);
}

} // namespace LibraryOrlix::Miscellaneous::Controller
