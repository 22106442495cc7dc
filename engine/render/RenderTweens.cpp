/*
 * Builds tweens that write colours, alpha values and floats into materials, lines and sprites.
 * Each function wraps its target in lambdas that capture a raw pointer, hands them to the manager
 * with a duration, and links the tween to the target's lifetime. Colours travel as glm::vec4 so
 * they can be blended by component, and become Color again when written. The link is what keeps
 * the raw pointers usable, so a new tween here needs one as well.
 */
#include "engine/render/RenderTweens.h"

#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/ObjectTarget.h"
#include "engine/tween/TweenManager.h"

namespace Engine
{
namespace
{
glm::vec4 ToVec(const Color& c)
{
    return c.ToVec4();
}
Color ToColor(const glm::vec4& v)
{
    return {v.x, v.y, v.z, v.w};
}
// Unclamped, so eases that overshoot (out-back, elastic) do here too.
Color Mix(const Color& from, const Color& to, float t)
{
    // A channel going from 0.2 to 0.6 at t = 1.1 gives 0.2 + 0.4 * 1.1 = 0.64, past its end value.
    return ToColor(ToVec(from) + (ToVec(to) - ToVec(from)) * t);
}

// Guarded by the material's own lifetime: the raw pointers the getters and
// setters hold are only used while it lives.
TweenTarget MaterialTarget(const std::shared_ptr<Material>& material)
{
    return TweenTarget::Guarded(material.get(), std::weak_ptr<const void>(material));
}
} // namespace

Tween TweenMaterialColor(TweenManager& tweens, const std::shared_ptr<Material>& material,
                         std::string_view property, const Color& end, float duration)
{
    Material* m = material.get();
    // Resolved once here: the lambdas capture the id and not the string_view, whose characters may
    // be gone by the time they run.
    const PropertyId id = Material::PropertyToId(property);
    return tweens
        .To<glm::vec4>([m, id] { return ToVec(m->GetColor(id)); },
                       [m, id](const glm::vec4& v) { m->SetColor(id, ToColor(v)); }, ToVec(end), duration)
        .SetLink(MaterialTarget(material));
}

Tween TweenMaterialColor(TweenManager& tweens, const std::shared_ptr<Material>& material, const Color& end,
                         float duration)
{
    return TweenMaterialColor(tweens, material, Material::PropertyName(Material::ColorId()), end, duration);
}

Tween TweenMaterialAlpha(TweenManager& tweens, const std::shared_ptr<Material>& material,
                         std::string_view property, float end, float duration)
{
    Material* m = material.get();
    const PropertyId id = Material::PropertyToId(property);
    return tweens
        .To<float>([m, id] { return m->GetColor(id).a; },
                   [m, id](const float& a)
                   {
                       // The colour is read afresh on each update, so red, green and blue written
                       // by other code while the tween runs are kept.
                       Color c = m->GetColor(id);
                       c.a = a;
                       m->SetColor(id, c);
                   },
                   end, duration)
        .SetLink(MaterialTarget(material));
}

Tween TweenMaterialFloat(TweenManager& tweens, const std::shared_ptr<Material>& material,
                         std::string_view property, float end, float duration)
{
    Material* m = material.get();
    const PropertyId id = Material::PropertyToId(property);
    return tweens
        .To<float>([m, id] { return m->GetFloat(id); }, [m, id](const float& v) { m->SetFloat(id, v); }, end,
                   duration)
        .SetLink(MaterialTarget(material));
}

Tween TweenLineColors(TweenManager& tweens, LineRenderer& line, const Color& endStart, const Color& endEnd,
                      float duration)
{
    // One tween for both ends: the colours it starts from are taken at its
    // first update, when it begins.
    struct From
    {
        bool taken = false;
        Color start, end;
    };
    // Shared so that copies of the lambda below use one record, and so that the lambda can change
    // it without being mutable.
    auto from = std::make_shared<From>();
    LineRenderer* l = &line;
    return tweens
        .FromTo<float>(
            [l, from, endStart, endEnd](const float& t)
            {
                if (!from->taken)
                {
                    from->taken = true;
                    from->start = l->startColor;
                    from->end = l->endColor;
                }
                // The tween itself only runs from 0 to 1; both ends are mixed with the same t, so
                // they share one ease and finish together.
                l->SetColors(Mix(from->start, endStart, t), Mix(from->end, endEnd, t));
            },
            0.0f, 1.0f, duration)
        .SetLink(ObjectTarget(line));
}

Tween TweenSpriteColor(TweenManager& tweens, SpriteRenderer& sprite, const Color& end, float duration)
{
    SpriteRenderer* s = &sprite;
    return tweens
        .To<glm::vec4>([s] { return ToVec(s->color); }, [s](const glm::vec4& v) { s->color = ToColor(v); },
                       ToVec(end), duration)
        .SetLink(ObjectTarget(sprite));
}

Tween TweenSpriteAlpha(TweenManager& tweens, SpriteRenderer& sprite, float end, float duration)
{
    SpriteRenderer* s = &sprite;
    // Only the alpha member is touched, so a change of the sprite's red, green or blue during the
    // tween survives.
    return tweens
        .To<float>([s] { return s->color.a; }, [s](const float& a) { s->color.a = a; }, end, duration)
        .SetLink(ObjectTarget(sprite));
}

} // namespace Engine
