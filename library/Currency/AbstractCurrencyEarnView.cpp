/*
 * Turns an award into flying coin images, or hands it straight to the coin target when there is
 * nowhere to show them. Points in the scene or interface become screen points, screen points
 * become canvas points, and Spawn starts the coins there; PlayAni joins at that last step. Spawn
 * draws images from a pool, and a coin's Finish event leads to OnCoinFinish, which gives the image
 * back and drops the flight. The flights own the coins and their subscriptions, while
 * `animatingCoins` is the count behind IsBusy.
 */
#include "library/Currency/AbstractCurrencyEarnView.h"

#include "library/Currency/ICoinTarget.h"
#include "library/Currency/ICurrencyReceivable.h"
#include "library/Currency/SimpleCurrencyModel.h"
#include "library/Currency/UiCoinModel.h"

#include "engine/container/Container.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

namespace LibraryOrlix::Currency
{

namespace
{
bool IsFinite(glm::vec2 p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}
bool IsFinite(glm::vec3 p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}
} // namespace

void AbstractCurrencyEarnView::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "canvas", canvas);
}

void AbstractCurrencyEarnView::Inject(Engine::Injection& injection)
{
    injection.Get(tweens);
    injection.Optional(uiCamera, "UiCamera");
    // A plain pointer that owns nothing: the container has to live as long as Spawn may use it.
    diContainer = &injection.GetContainer();
}

void AbstractCurrencyEarnView::Awake()
{
    // A target set before Awake is kept. If the default is still empty here, CoinTarget falls back
    // to it later, at the time of the call.
    if (!coinTarget)
        coinTarget = defaultCoinTarget;
    if (!canvas)
    {
        // The outermost canvas above the view: nested canvases are drawn as
        // part of their root, whose space the local points are in.
        Engine::Canvas* root = nullptr;
        // The walk does not stop at a match, since a canvas found higher up replaces the one
        // before.
        for (Engine::Transform* t = &GetTransform(); t; t = t->Parent())
            if (Engine::Canvas* c = t->Owner().GetComponent<Engine::Canvas>())
                root = c;
        if (root)
            canvas = Engine::Ref<Engine::RectTransform>(&root->Rect());
    }
}

void AbstractCurrencyEarnView::OnDestroy()
{
    // The flights are bound to this view and stop with it; dropping the
    // coins here ends their subscriptions before the view is gone.
    flights.clear();
    animatingCoins = 0;
}

Engine::Ref<ICoinTarget> AbstractCurrencyEarnView::CoinTarget() const
{
    // A target that went with its screen: the wallet still counts the coins.
    return coinTarget.IsValid() ? coinTarget : defaultCoinTarget;
}

Engine::Canvas* AbstractCurrencyEarnView::CanvasComponent() const
{
    Engine::RectTransform* rect = canvas.Get();
    return rect ? rect->Owner().GetComponent<Engine::Canvas>() : nullptr;
}

Engine::Camera* AbstractCurrencyEarnView::UiCamera() const
{
    if (Engine::Camera* camera = uiCamera.Get())
        return camera;
    Engine::Canvas* c = CanvasComponent();
    // An overlay canvas is drawn without a camera, so the answer is null and
    // PlayFromScreenPosition asks the canvas itself to convert the point.
    return c && c->renderMode != Engine::ERenderMode::ScreenSpaceOverlay ? c->worldCamera.Get() : nullptr;
}

Engine::Camera* AbstractCurrencyEarnView::GameCamera()
{
    Engine::Camera* ui = UiCamera();
    // The first camera that is not the interface's wins; when there is none, the camera of the
    // last scene award is tried.
    for (Engine::Camera* camera : Engine::Camera::AllCameras(GetWorld()))
        if (camera != ui)
            return camera;
    return lastCamera.Get();
}

void AbstractCurrencyEarnView::Play(int value, glm::vec3 impactPosition)
{
    if (value <= 0)
        return;
    Engine::Camera* camera = GameCamera();
    if (!camera)
    {
        Engine::Log::Warning("Camera.current is null.");
        DeliverNow(value);
        return;
    }
    lastCamera = Engine::Ref<Engine::Camera>(camera);
    // A bad impact point is turned into NaN instead of being projected, so the one check below
    // covers both bad input and a bad projection.
    const glm::vec3 screen =
        IsFinite(impactPosition) ? camera->WorldToScreenPoint(impactPosition) : glm::vec3(NAN);
    // Behind the camera the projection mirrors the point onto the screen:
    // no honest place to show the coins, so they count at once.
    if (!IsFinite(screen) || screen.z <= 0.0f)
    {
        DeliverNow(value);
        return;
    }
    Play(value, glm::vec2(screen));
}

void AbstractCurrencyEarnView::PlayFromScreenPosition(int value, glm::vec3 position)
{
    if (value <= 0)
        return;
    // With neither an interface camera nor a canvas, x and y are taken as pixels unchanged.
    glm::vec2 screen(position);
    if (Engine::Camera* ui = UiCamera())
        screen = glm::vec2(ui->WorldToScreenPoint(position));
    else if (Engine::Canvas* c = CanvasComponent())
        screen = c->WorldToScreenPoint(position);
    Play(value, screen);
}

void AbstractCurrencyEarnView::Play(int value, glm::vec2 screenPosition)
{
    if (value <= 0)
        return;
    Engine::RectTransform* rect = canvas.Get();
    glm::vec2 local(0.0f);
    bool placed = false;
    if (rect && IsFinite(screenPosition))
    {
        Engine::ScreenProjection projection;
        Engine::Canvas* c = CanvasComponent();
        const bool projected = c && c->Projection(projection);
        // A null projection is passed when the canvas has none to give. The result is checked
        // again because a finite screen point can still give a local point that is not finite.
        placed = Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
                     *rect, screenPosition, projected ? &projection : nullptr, local) &&
                 IsFinite(local);
    }
    if (!placed)
    {
        DeliverNow(value);
        return;
    }
    Spawn(value, local);
}

void AbstractCurrencyEarnView::PlayAni(int value, glm::vec2 position)
{
    if (value <= 0)
        return;
    // This path skips the screen conversion and its canvas check, so it makes its own before
    // Spawn.
    if (!IsFinite(position) || !canvas.IsValid())
    {
        DeliverNow(value);
        return;
    }
    Spawn(value, position);
}

void AbstractCurrencyEarnView::DeliverNow(int value)
{
    Engine::Ref<ICoinTarget> target = CoinTarget();
    ICoinTarget* t = target.Get();
    if (!t)
        return;
    // The value goes over as one model, not coin by coin. Without a target or a receiver the call
    // does nothing.
    if (ICurrencyReceivable* receiver = t->CurrencyReceiver())
        receiver->Receive(SimpleCurrencyModel(value, *t));
}

void AbstractCurrencyEarnView::Spawn(int value, glm::vec2 localPoint)
{
    // An award of 120 gives a count of 50 and an extra of 70; the first coin is then set to 71 and
    // the other 49 make up the rest.
    const int count = std::clamp(value, 0, MaxCoins);
    const int extra = value > count ? value - count : 0;
    // The canvas point in this view's own space, where the images live.
    Engine::Transform& self = GetTransform();
    // The canvas is used unchecked here, so callers must have made sure that it is there.
    const glm::vec3 world = canvas->GetTransform().TransformPoint({localPoint.x, localPoint.y, 0.0f});
    const glm::vec3 inView = self.InverseTransformPoint(world);
    const glm::vec2 position(inView.x, inView.y);

    Engine::Ref<ICoinTarget> target = CoinTarget();
    Engine::Ref<AbstractCurrencyEarnView> view(this);
    std::vector<std::shared_ptr<UiCoinModel>> coins;
    for (int i = 0; i < count; ++i)
    {
        Engine::Ref<Engine::RectTransform> image = pool.Take(CoinPrefab(), self, diContainer);
        if (!image)
            break;
        auto coin = std::make_shared<UiCoinModel>(*this, image, position, target);
        if (diContainer)
            diContainer->Inject(*coin);
        UiCoinModel* raw = coin.get();
        // The callback holds a Ref to the view, which can be found empty, and a raw coin pointer:
        // a shared one, kept in the coin's own event, would make the coin keep itself alive.
        Flight flight{coin, coin->Finish.Subscribe(
                                [view, raw]
                                {
                                    if (AbstractCurrencyEarnView* v = view.Get())
                                        v->OnCoinFinish(*raw);
                                })};
        // The flight is listed before the coin starts, so OnCoinFinish can find it however soon
        // the coin lands.
        flights.push_back(std::move(flight));
        coins.push_back(std::move(coin));
    }
    if (coins.empty())
    {
        // No image to fly (no template): the award still counts.
        Engine::Log::Warning("[{}] No coin image to spawn; {} coins delivered at once.", TypeName(), value);
        DeliverNow(value);
        return;
    }
    // Images that could not be made leave their coins to the first one.
    const int missing = count - static_cast<int>(coins.size());
    // Counted before any coin plays; otherwise a coin that finished at once would be subtracted
    // from a count that did not include it yet.
    animatingCoins += static_cast<int>(coins.size());
    // If 5 coins were wanted and 3 images made, the first coin carries 0 + 2 + 1 = 3 and the other
    // two complete the 5.
    coins.front()->SetValue(extra + missing + 1);
    if (coins.size() < 2)
    {
        coins.front()->PlayAsSingle();
        return;
    }
    for (auto& coin : coins)
        coin->PlayAsMultiple();
}

void AbstractCurrencyEarnView::OnCoinFinish(UiCoinModel& coin)
{
    animatingCoins = std::max(0, animatingCoins - 1);
    // The image goes back while the coin still exists. Erasing the flight may drop the last
    // reference to `coin`, so it comes last and nothing after it may use the coin.
    pool.Release(coin.Image(), tweens.get());
    auto it = std::find_if(flights.begin(), flights.end(),
                           [&coin](const Flight& flight) { return flight.coin.get() == &coin; });
    if (it != flights.end())
        flights.erase(it);
}

} // namespace LibraryOrlix::Currency
