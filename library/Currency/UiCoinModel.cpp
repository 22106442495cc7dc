/*
 * Builds one coin's flight as a tween sequence and delivers the coin's value at its end. The
 * constructor places the image, shrinks it to nothing and notes the receiver's stamp; Inject must
 * then supply the tween manager before PlayAsSingle or PlayAsMultiple runs. Both hand their
 * sequence to Animate, which adds tilt, pop, pause and flight, and whose last callback calls Land.
 * The model has to be held by a shared_ptr before it plays, since the callbacks reach it through a
 * weak pointer that would otherwise be empty.
 */
#include "library/Currency/UiCoinModel.h"

#include "library/Currency/CurrencySettings.h"
#include "library/Currency/ICoinTarget.h"
#include "library/Currency/ICurrencyReceivable.h"

#include "engine/container/Container.h"
#include "engine/core/Random.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/ObjectTarget.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/canvas/RectTransform.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <cmath>

namespace LibraryOrlix::Currency
{

UiCoinModel::UiCoinModel(Engine::Component& owner, Engine::Ref<Engine::RectTransform> image,
                         glm::vec2 position, Engine::Ref<ICoinTarget> coinTarget)
    : image(image), coinTarget(coinTarget), owner(&owner), spawnPosition(position)
{
    // The stamp is read now and not on landing, so the receiver can tell whether it was
    // re-synchronised while the coin was in the air.
    if (ICoinTarget* target = coinTarget.Get())
        if (ICurrencyReceivable* receiver = target->CurrencyReceiver())
            currencyCreationStamp = receiver->CurrencyCreationStamp();
    if (Engine::RectTransform* rect = image.Get())
    {
        Engine::Transform& transform = rect->GetTransform();
        transform.SetLocalPosition({position.x, position.y, transform.LocalPosition().z});
        // Read before the scale is zeroed on the next line: this is the size the pop grows back
        // to.
        defaultScale = transform.LocalScale();
        transform.SetLocalScale(glm::vec3(0.0f));
        const int tilt = Engine::Random::Global().Range(-MaxTilt, MaxTilt);
        transform.SetLocalEulerAngles({0.0f, 0.0f, static_cast<float>(tilt)});
    }
}

void UiCoinModel::Inject(Engine::Injection& injection)
{
    injection.Get(tweens);
    injection.Optional(currencySettings);
    if (!currencySettings)
        currencySettings = std::make_shared<CurrencySettings>();
}

void UiCoinModel::PlayAsSingle()
{
    Engine::Sequence sequence = tweens->CreateSequence();
    Animate(sequence);
}

void UiCoinModel::PlayAsMultiple()
{
    Engine::Random& random = Engine::Random::Global();
    const glm::vec2 offset(static_cast<float>(random.Range(-MaxOffset, MaxOffset)),
                           static_cast<float>(random.Range(-MaxOffset, MaxOffset)));
    const glm::vec2 scattered = spawnPosition + offset;
    const float pause = random.Range(0.0f, cMaxStartDelay);
    Engine::Ref<Engine::RectTransform> coin = image;
    if (Engine::RectTransform* rect = coin.Get())
    {
        Engine::Transform& transform = rect->GetTransform();
        // The image is still at zero scale, so this jump is not seen.
        transform.SetLocalPosition({scattered.x, scattered.y, transform.LocalPosition().z});
    }
    // Bow to the side the coin spread to, so the burst stays a fan.
    arcSide = offset.x >= 0.0f ? 1.0f : -1.0f;

    Engine::Sequence sequence = tweens->CreateSequence();
    // Weak: the manager owns the sequence these callbacks live in, and a
    // flight still going when the game closes would keep both for good.
    std::weak_ptr<Engine::TweenManager> weakManager = tweens;
    const glm::vec2 from = spawnPosition;
    // The spread starts from a callback and runs beside the pop instead of ahead of it. With a
    // pause of 0.05 and a scaleDuration of 0.3 it covers 0.05 to 0.15, while the flight begins at
    // 0.65. A scaleDuration under 0.05 would let the two overlap and both write the position.
    sequence.AppendInterval(pause).AppendCallback(
        [weakManager, coin, from, scattered]
        {
            Engine::RectTransform* rect = coin.Get();
            std::shared_ptr<Engine::TweenManager> manager = weakManager.lock();
            if (!rect || !manager)
                return;
            Engine::Transform& transform = rect->GetTransform();
            const float z = transform.LocalPosition().z;
            Engine::Transform* t = &transform;
            manager
                ->FromTo<glm::vec2>(
                    [t, z](const glm::vec2& p) {
                        t->SetLocalPosition({p.x, p.y, z});
                    },
                    from, scattered, cScatterDuration)
                .SetUnscaled()
                .SetLink(Engine::ObjectTarget(*rect, &transform));
        });
    Animate(sequence);
}

void UiCoinModel::Animate(Engine::Sequence& sequence)
{
    Engine::RectTransform* rect = image.Get();
    const float rotateOut = CurrencySettings::Sanitized(currencySettings->rotateOutDuration);
    const float scale = CurrencySettings::Sanitized(currencySettings->scaleDuration);
    const float move = CurrencySettings::Sanitized(currencySettings->moveDuration);
    std::weak_ptr<UiCoinModel> weak = weak_from_this();

    // With the image gone only the landing is queued, so the value is still delivered.
    if (rect)
    {
        Engine::Transform& transform = rect->GetTransform();
        std::weak_ptr<Engine::TweenManager> weakManager = tweens;
        Engine::Ref<Engine::RectTransform> coin = image;
        // The tilt settles on its own clock: a long setting must not hold
        // up the flight.
        sequence.AppendCallback(
            [weakManager, coin, rotateOut]
            {
                std::shared_ptr<Engine::TweenManager> manager = weakManager.lock();
                if (Engine::RectTransform* r = coin.Get(); r && manager)
                    Engine::TweenLocalRotation(*manager, r->GetTransform(), glm::quat(1, 0, 0, 0), rotateOut)
                        .SetUnscaled();
            });
        sequence.Append(
            Engine::TweenLocalScale(*tweens, transform, defaultScale, scale).SetEase(Engine::EEase::OutExpo));
        // The pause is as long as the pop, so with the default settings a lone coin starts its
        // flight after 0.6 seconds and lands after 1.1.
        sequence.AppendInterval(scale);

        // The target's place as it is now, in the coin's own parent space.
        glm::vec2 end = spawnPosition;
        // Sampled once: a target that moves later is not followed. With no target the coin flies
        // to its spawn point and Land only raises Finish.
        if (ICoinTarget* target = coinTarget.Get())
        {
            const glm::vec3 world = target->TargetTransform().Position();
            const Engine::Transform* parent = transform.Parent();
            const glm::vec3 local = parent ? parent->InverseTransformPoint(world) : world;
            end = {local.x, local.y};
        }
        Engine::Transform* t = &transform;
        // The start is taken on the tween's first step, because a burst coin has yet to spread
        // when this is built. Both values sit behind shared pointers since the lambda is not
        // mutable and cannot change its own captures.
        auto start = std::make_shared<glm::vec2>();
        auto started = std::make_shared<bool>(false);
        const float side = arcSide;
        sequence.Append(tweens
                            ->FromTo<float>(
                                [t, start, started, end, side](const float& progress)
                                {
                                    const glm::vec3 at = t->LocalPosition();
                                    if (!*started)
                                    {
                                        *start = {at.x, at.y};
                                        *started = true;
                                    }
                                    const glm::vec2 path = end - *start;
                                    // Square to the path and just as long, so cArcBend works as a
                                    // share of the length. From (0, 0) to (100, 0) with side 1, a
                                    // progress of 0.5 gives (50, 20); the sine brings the bend
                                    // back to nothing at both ends.
                                    const glm::vec2 normal(-path.y, path.x);
                                    const glm::vec2 p =
                                        *start + path * progress +
                                        normal * (side * cArcBend) * std::sin(glm::pi<float>() * progress);
                                    t->SetLocalPosition({p.x, p.y, at.z});
                                },
                                0.0f, 1.0f, move)
                            .SetEase(Engine::EEase::OutExpo)
                            .SetLink(Engine::ObjectTarget(*rect, &transform)));
    }
    // Weak, so the sequence does not keep the model alive; if its owners let go of it in
    // mid-flight, no landing happens.
    sequence.AppendCallback(
        [weak]
        {
            if (std::shared_ptr<UiCoinModel> self = weak.lock())
                self->Land();
        });
    BindEnd(sequence);
    // Covers the steps inside the sequence; the tweens started from callbacks are not part of it
    // and set this themselves.
    sequence.SetUnscaled();
    if (Engine::Component* o = owner.Get())
        sequence.SetLink(Engine::ObjectTarget(*o));
}

void UiCoinModel::BindEnd(Engine::Sequence& sequence)
{
    std::weak_ptr<UiCoinModel> weak = weak_from_this();
    // A flight stopped early still delivers its coins.
    sequence.OnKill(
        [weak]
        {
            if (std::shared_ptr<UiCoinModel> self = weak.lock())
                self->Land();
        });
}

void UiCoinModel::Land()
{
    if (landed)
        return;
    // Set before the receiver and the listeners run, so a kill they cause, or one that follows a
    // normal landing, does not deliver twice.
    landed = true;
    if (ICoinTarget* target = coinTarget.Get())
        if (ICurrencyReceivable* receiver = target->CurrencyReceiver())
            receiver->Receive(*this);
    // Keep this coin alive through its own event: the listener may drop the
    // last owner.
    std::shared_ptr<UiCoinModel> keep = shared_from_this();
    Finish.Invoke();
}

} // namespace LibraryOrlix::Currency
