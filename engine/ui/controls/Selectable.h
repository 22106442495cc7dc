#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/canvas/PointerHandlers.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Engine
{

class Graphic;

enum class ETransition
{
    None,
    ColorTint,
    Scale,
};

template <>
struct EnumTraits<ETransition>
{
    static EnumNames Names()
    {
        static const char* const names[] = {"None", "ColorTint", "Scale"};
        return {names, 3};
    }
};

// Base of the controls: whether it responds (its own flag and every group
// above it), and how it shows being pressed or disabled: a tint of its
// target graphic, or a scale of its target (its own object when none),
// eased over `fadeDuration` seconds of real time so it also responds while
// the game is slowed or paused. A control that is not interactable still
// stops touches (its graphic is still there); it just does nothing.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerExitHandler,
                   public IPointerEnterHandler
{
public:
    static constexpr ETick cTicks = ETick::Update;

    bool interactable = true;
    ETransition transition = ETransition::ColorTint;
    Ref<Graphic> targetGraphic;
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float pressedScale = 0.92f;
    float fadeDuration = 0.1f;

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    // Own flag and every enclosing group's.
    bool IsInteractable();
    bool IsPressed() const { return mPressed; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;

    void Reflect(FieldVisitor& visitor) override;

protected:
    Selectable() = default;
    Selectable(const Selectable&) = default;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ApplyState(bool instantly);

    bool mPressed = false;
    bool mInside = false;
    glm::vec4 mTint{1.0f};
    float mScale = 1.0f;
    glm::vec3 mBaseScale{1.0f};
    bool mHasBaseScale = false;
};

} // namespace Engine
