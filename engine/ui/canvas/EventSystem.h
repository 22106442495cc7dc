#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/canvas/PointerEventData.h"

#include <glm/vec2.hpp>

#include <memory>

namespace Engine
{

class Canvas;

// One frame's pointer: whether the (first) finger is down and where.
struct PointerSample
{
    bool down = false;
    glm::vec2 position{0.0f};
    // The screen the position is on; 0 when the source does not know (the
    // canvases keep the size they have).
    glm::ivec2 screenSize{0};
};

// Where the event system reads the pointer each frame (the platform's
// touch state; tests script one).
class IPointerSource
{
public:
    virtual ~IPointerSource() = default;
    virtual PointerSample Sample() = 0;
};

// Turns the pointer into interface events once per frame (in Update):
// raycast against the graphics that take touches, topmost first (the
// last drawn of the last drawn canvas), skipping groups that do not block
// raycasts and graphics clipped away by a mask; then pointer down on the
// touched object's handler, up and click to the object that took the
// press (click only when released over it), begin-drag / drag / end-drag
// once the finger has moved `dragThreshold` pixels (a drag that starts on
// a button inside a scroll view cancels the button's click and scrolls),
// enter / exit as the finger slides over objects.
class EventSystem final : public Component
{
    VL_COMPONENT(EventSystem)
public:
    static constexpr ETick cTicks = ETick::Update;
    static constexpr bool cDisallowMultiple = true;

    float dragThreshold = 10.0f; // pixels

    void SetPointerSource(std::shared_ptr<IPointerSource> source) { mSource = std::move(source); }
    // One frame of pointer input; Update calls it with the source's sample.
    void ProcessPointer(const PointerSample& sample);

    // The topmost graphic's object that takes touches at a screen point.
    Ref<GameObject> Raycast(const glm::vec2& screen);
    // Whether the pointer is over an element that takes touches (game input
    // ignores such touches).
    bool IsPointerOverUi() const { return mPointer.currentRaycast.IsValid(); }
    const PointerEventData& Pointer() const { return mPointer; }

    void Reflect(FieldVisitor& visitor) override;
    void Inject(Injection& injection) override;

protected:
    void Update() override;

private:
    void UpdateEnterExit(GameObject* hit);

    std::shared_ptr<IPointerSource> mSource;
    PointerEventData mPointer;
    bool mWasDown = false;
    bool mHasPosition = false;
};

// Finds the handler of interface T for `object`: itself or its nearest
// ancestor with an enabled component implementing T (null if none).
template <class T>
GameObject* FindEventHandler(GameObject* object);
// Calls `call(handler)` on every enabled component of `object` that
// implements T; false when there was none.
template <class T, class F>
bool ExecuteEvent(GameObject* object, F&& call);

} // namespace Engine

#include "engine/scene/GameObject.h"

template <class T, class F>
bool Engine::ExecuteEvent(GameObject* object, F&& call)
{
    if (!object || !object->IsActiveInHierarchy())
        return false;
    // Handlers may add or destroy components: call through handles.
    std::vector<Ref<Component>> receivers;
    for (const auto& component : object->Components())
        if (component->IsEnabled() && dynamic_cast<T*>(component.get()))
            receivers.emplace_back(component.get());
    for (const Ref<Component>& receiver : receivers)
        if (Component* component = receiver.Get(); component && component->IsActiveAndEnabled())
            call(*dynamic_cast<T*>(component));
    return !receivers.empty();
}

template <class T>
Engine::GameObject* Engine::FindEventHandler(GameObject* object)
{
    for (Transform* node = object ? &object->GetTransform() : nullptr; node; node = node->Parent())
        for (const auto& component : node->Owner().Components())
            if (component->IsActiveAndEnabled() && dynamic_cast<T*>(component.get()))
                return &node->Owner();
    return nullptr;
}
