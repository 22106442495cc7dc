#pragma once

#include "engine/tween/Tween.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace Engine
{

class CanvasGroup;
class Graphic;
class RectTransform;
class TweenManager;
class UiImage;

// Tweens of interface values. Each is bound to its component's object (it
// dies with it) and its target identity is the component, so
// `tweens.KillTweensOf(&group)` stops a running fade. Start values are read
// when the tween begins; options chain on the handle as usual.
Tween TweenAnchoredPosition(TweenManager& tweens, RectTransform& rect, const glm::vec2& end, float duration);
Tween TweenAnchoredPositionX(TweenManager& tweens, RectTransform& rect, float end, float duration);
Tween TweenAnchoredPositionY(TweenManager& tweens, RectTransform& rect, float end, float duration);
Tween TweenSizeDelta(TweenManager& tweens, RectTransform& rect, const glm::vec2& end, float duration);
Tween TweenFillAmount(TweenManager& tweens, UiImage& image, float end, float duration);
// Alpha keeps the colour; colour tweens all four channels.
Tween TweenAlpha(TweenManager& tweens, Graphic& graphic, float end, float duration);
Tween TweenColor(TweenManager& tweens, Graphic& graphic, const glm::vec4& end, float duration);
Tween TweenAlpha(TweenManager& tweens, CanvasGroup& group, float end, float duration);

} // namespace Engine
