#pragma once

#include "library/Currency/ICurrency.h"

#include "engine/core/Event.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Sequence.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>

namespace Engine
{
class Component;
class Injection;
class RectTransform;
class TweenManager;
} // namespace Engine

namespace LibraryOrlix::Currency
{

class ICoinTarget;
struct CurrencySettings;

// One flying coin image and the coins it carries. It pops up where it was
// made, settles its tilt, waits a moment and flies in an arc to its target,
// and only on landing hands its value to the target's receiver. The whole
// flight runs on real time (coins fly through slow motion).
//
// Lifetime: the flight is bound to `owner` (the earn view): when the owner is
// destroyed the flight stops without a callback. A flight that is killed, or
// whose image is destroyed under it, still lands (at once, or at its time),
// so the coins are never lost and Finish is always raised once.
class UiCoinModel final : public ICurrency, public std::enable_shared_from_this<UiCoinModel>
{
public:
    // Scatter offsets of a burst are whole canvas units in [-MaxOffset, MaxOffset).
    static constexpr int MaxOffset = 150;
    // The tilt a coin appears with, whole degrees in [-MaxTilt, MaxTilt).
    static constexpr int MaxTilt = 30;
    // How long a burst's coins take to spread, and the most a coin of a burst
    // waits before it starts.
    static constexpr float cScatterDuration = 0.1f;
    static constexpr float cMaxStartDelay = 0.1f;
    // How far the flight bows out sideways, as a share of its length.
    static constexpr float cArcBend = 0.2f;

    // `position` is in the image's parent's space (the earn view).
    UiCoinModel(Engine::Component& owner, Engine::Ref<Engine::RectTransform> image, glm::vec2 position,
                Engine::Ref<ICoinTarget> coinTarget);

    void Inject(Engine::Injection& injection);

    int Value() const override { return value; }
    void SetValue(int coins) { value = coins; }
    int CurrencyCreationStamp() const override { return currencyCreationStamp; }

    // A lone coin: no scatter and no waiting.
    void PlayAsSingle();
    // One coin of a burst: after a random pause it spreads from the spawn
    // point before it flies.
    void PlayAsMultiple();

    bool HasLanded() const { return landed; }
    Engine::Ref<Engine::RectTransform> Image() const { return image; }

    // Raised once, after the value was handed over.
    Engine::Event<> Finish;

private:
    void Animate(Engine::Sequence& sequence);
    void Land();
    void BindEnd(Engine::Sequence& sequence);

    int value = 1;
    int currencyCreationStamp = 0;
    Engine::Ref<Engine::RectTransform> image;
    Engine::Ref<ICoinTarget> coinTarget;
    Engine::Ref<Engine::Component> owner;
    glm::vec2 spawnPosition{0.0f};
    glm::vec3 defaultScale{1.0f};
    // Which way the arc bows: away from the spawn point, so a burst fans out.
    float arcSide = 1.0f;
    bool landed = false;
    std::shared_ptr<Engine::TweenManager> tweens;
    std::shared_ptr<CurrencySettings> currencySettings;
};

} // namespace LibraryOrlix::Currency
