#pragma once

#include "library/Currency/CoinImagePool.h"

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace Engine
{
class Camera;
class Canvas;
class Container;
class GameObject;
class RectTransform;
class TweenManager;
} // namespace Engine

namespace LibraryOrlix::Currency
{

class ICoinTarget;
class UiCoinModel;

// Spawns the coins of an award where they were earned (a point of the 3D
// scene, of the interface or of the screen) and sends them to the current
// coin target, which counts each one as it lands. At most MaxCoins images
// per award; the rest of a large award rides on the first coin, so the
// coins of one award always add up to it.
//
// Coordinates: "local" points are in the space of the canvas that encloses
// the view (its centre is (0, 0)). Coin images are children of the view.
// Lives under the main canvas; the game's subclass names the template.
class AbstractCurrencyEarnView : public Engine::Component
{
public:
    static constexpr int MaxCoins = 50;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    virtual Engine::GameObject* CoinPrefab() = 0;

    // Coins from a point in screen pixels (bottom-left origin).
    void Play(int value, glm::vec2 screenPosition);
    // Coins from a point in the canvas's own space ((0, 0) is its centre).
    void PlayAni(int value, glm::vec2 position);
    // Coins from where a UI object is (its world position).
    void PlayFromScreenPosition(int value, glm::vec3 position);
    // Coins from a point of the 3D scene, seen through the game camera.
    void Play(int value, glm::vec3 impactPosition);

    bool IsBusy() const { return animatingCoins > 0; }
    int AnimatingCoins() const { return animatingCoins; }
    Engine::Ref<ICoinTarget> CoinTarget() const;
    void SetCoinTarget(Engine::Ref<ICoinTarget> target) { coinTarget = target; }
    void ResetCoinTargetToDefault() { coinTarget = defaultCoinTarget; }

    const CoinImagePool& Pool() const { return pool; }

    // The rectangle of the enclosing canvas; found above the view when not
    // authored.
    Engine::Ref<Engine::RectTransform> canvas;

protected:
    void Awake() override;
    void OnDestroy() override;

    Engine::Ref<ICoinTarget> defaultCoinTarget;

private:
    struct Flight
    {
        std::shared_ptr<UiCoinModel> coin;
        Engine::ScopedConnection finish;
    };

    void Spawn(int value, glm::vec2 localPoint);
    // Hands the value over without a flight (nowhere to show the coins).
    void DeliverNow(int value);
    void OnCoinFinish(UiCoinModel& coin);
    Engine::Canvas* CanvasComponent() const;
    Engine::Camera* UiCamera() const;
    Engine::Camera* GameCamera();

    Engine::Ref<ICoinTarget> coinTarget;
    Engine::Ref<Engine::Camera> uiCamera;
    Engine::Ref<Engine::Camera> lastCamera;
    Engine::Container* diContainer = nullptr;
    std::shared_ptr<Engine::TweenManager> tweens;
    std::vector<Flight> flights;
    CoinImagePool pool;
    int animatingCoins = 0;
};

} // namespace LibraryOrlix::Currency
