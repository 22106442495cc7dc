/*
 * Runs a scale tween on the icon next to whatever the base counter animates for a step. Awake must
 * record the icon's resting scale before a pop changes it, because OnIncrease starts and ends its
 * tween there. The pop's promise joins the base class's list.
 */
#include "library/View/AbstractCurrencyCounterView.h"

#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Transform.h"
#include "engine/tween/ObjectTarget.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"

namespace LibraryOrlix::View
{

void AbstractCurrencyCounterView::Reflect(Engine::FieldVisitor& visitor)
{
    AbstractCounterView::Reflect(visitor);
    Engine::Field(visitor, "coinImage", coinImage);
}

void AbstractCurrencyCounterView::Awake()
{
    AbstractCounterView::Awake();
    if (coinImage)
        coinRestScale = coinImage->GetTransform().LocalScale();
}

std::vector<Engine::Promise<>> AbstractCurrencyCounterView::OnIncrease(float animationDuration)
{
    std::vector<Engine::Promise<>> animations = AbstractCounterView::OnIncrease(animationDuration);
    if (!tweens || !coinImage)
        return animations;
    Engine::Transform& icon = coinImage->GetTransform();
    // A pop still running from the previous step would go on writing the same scale.
    tweens->KillTweensOf(&icon);
    Engine::Ref<Engine::RectTransform> target = coinImage;
    auto setScale = [target](const glm::vec3& scale)
    {
        if (Engine::RectTransform* t = target.Get())
            t->GetTransform().SetLocalScale(scale);
    };
    // Growing and shrinking share the step's time: 0.4 s gives 0.2 s each way, from the recorded
    // scale even if the last pop was cut short.
    const float half = animationDuration * 0.5f;
    Engine::Sequence pop = tweens->CreateSequence();
    pop.Append(tweens->FromTo<glm::vec3>(setScale, coinRestScale, coinRestScale * cCoinPopScale, half))
        .Append(tweens->FromTo<glm::vec3>(setScale, coinRestScale * cCoinPopScale, coinRestScale, half))
        .SetUnscaled()
        .SetLink(Engine::ObjectTarget(*this, &icon));
    animations.push_back(Settled(pop));
    return animations;
}

} // namespace LibraryOrlix::View
