#pragma once

#include "engine/render/Color.h"
#include "engine/tween/Tween.h"

#include <memory>
#include <string_view>

namespace Engine
{

class LineRenderer;
class Material;
class SpriteRenderer;
class TweenManager;

// Tweens of what renderers draw. Start values are read when the tween
// begins; options chain on the handle as usual.
//
// Material tweens change the material itself, so every renderer that shares
// it changes too (tween a renderer's GetMaterial() copy to change one). The
// tween dies with the material (it does not keep it alive) and its target
// identity is the Material, so `tweens.KillTweensOf(material.get())` stops it.
// Properties are named as the shaders read them ("_Color", "_EmissionColor",
// "_RimMin", "_RimMax"); an unset one starts from its default.
Tween TweenMaterialColor(TweenManager& tweens, const std::shared_ptr<Material>& material,
                         std::string_view property, const Color& end, float duration);
// The main colour ("_Color").
Tween TweenMaterialColor(TweenManager& tweens, const std::shared_ptr<Material>& material, const Color& end,
                         float duration);
// The alpha of a colour property, keeping its red, green and blue.
Tween TweenMaterialAlpha(TweenManager& tweens, const std::shared_ptr<Material>& material,
                         std::string_view property, float end, float duration);
Tween TweenMaterialFloat(TweenManager& tweens, const std::shared_ptr<Material>& material,
                         std::string_view property, float end, float duration);

// Both ends of a line at once. Bound to the line's object (the tween dies
// with it); identity the LineRenderer.
Tween TweenLineColors(TweenManager& tweens, LineRenderer& line, const Color& endStart, const Color& endEnd,
                      float duration);

// A sprite's tint, all four channels, or its alpha alone. Bound to the
// sprite's object; identity the SpriteRenderer.
Tween TweenSpriteColor(TweenManager& tweens, SpriteRenderer& sprite, const Color& end, float duration);
Tween TweenSpriteAlpha(TweenManager& tweens, SpriteRenderer& sprite, float end, float duration);

} // namespace Engine
