/*
 * Runs the in-game HUD: the fever bar, the queue of extra reports and the bomb hint. Fever values
 * set a target, Update glides the drawn fill towards it, and a nearly full bar triggers the
 * animator once until the latch is cleared. Events subscribed in OnEnable feed ShowExtra, whose
 * queue Update empties one report at a time into pooled popups, which come back through
 * ReturnItemToPool. Opening the screen resets the bar in OnPreToggle, and OnPostToggle then lights
 * it without a pop if it is already full.
 */
#include "game/Screens/GameplayScreenController.h"

#include "game/Bonus/BonusController.h"
#include "game/Career/GameDataManager.h"
#include "game/Levels/LevelController.h"
#include "game/Opponents/Bomb/BombCountdownView.h"
#include "game/Opponents/Bomb/RemoteController.h"
#include "game/Opponents/ComputerPlayerController.h"
#include "game/Opponents/ExtraStr.h"
#include "game/Opponents/Items/HandClothController.h"
#include "game/Opponents/Items/ShieldController.h"
#include "game/Opponents/Items/ShoesController.h"
#include "game/Screens/FeverBarAnimator.h"
#include "game/Screens/InfoReport.h"
#include "game/Screens/ScreenAnchor.h"
#include "library/LevelManagement/Controller/AbstractLevelManagementController.h"
#include "library/Miscellaneous/PromiseTools.h"
#include "library/Screens/Controller/ScreenElementController.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/localization/Localization.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/canvas/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace DefaultNamespace
{

namespace
{
// Critically damped approach of `target` in about `smoothTime` seconds; the
// velocity is carried between frames.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt)
{
    // Written as a negated test so that a NaN step is refused as well as zero or a negative one;
    // the velocity is kept for the next frame.
    if (!(dt > 0.0f))
        return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float next = target + (change + temp) * decay;
    // Never past the target.
    if ((target - current > 0.0f) == (next > target))
    {
        next = target;
        velocity = 0.0f;
    }
    return next;
}

float CleanFever(float value)
{
    // The finite test comes first because clamp would let NaN through. Infinity also gives 0, not
    // a full bar.
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}
} // namespace

void GameplayScreenController::Reflect(Engine::FieldVisitor& visitor)
{
    ScreenController::Reflect(visitor);
    Engine::Field(visitor, "levelText", levelText);
    Engine::Field(visitor, "bombTextGuide", bombTextGuide);
    Engine::Field(visitor, "bombGuidePointer", bombGuidePointer);
    Engine::Field(visitor, "feverBarDefaultScale", feverBarDefaultScale);
    Engine::Field(visitor, "feverBarActivatedScale", feverBarActivatedScale);
    Engine::Field(visitor, "feverFillImage", feverFillImage);
    Engine::Field(visitor, "feverScreenElementController", feverScreenElementController);
    Engine::Field(visitor, "feverBar", feverBar);
    Engine::Field(visitor, "feverContainer", feverContainer);
    Engine::Field(visitor, "feverAnimator", feverAnimator);
    Engine::Field(visitor, "reportRoot", reportRoot);
    Engine::Field(visitor, "reportItem", reportItem);
    Engine::Field(visitor, "timeInterval", timeInterval);
}

void GameplayScreenController::Inject(Engine::Injection& injection)
{
    ScreenController::Inject(injection);
    injection.Get(tweens);
    injection.Optional(preferences);
    injection.Optional(localization);
    injection.Optional(settings);
    injection.Optional(levelManagementController);
    injection.Optional(gameDataManager);
    // Kept so that CurrentLevel can look the level up at each call instead of holding on to one.
    diContainer = &injection.GetContainer();
}

LevelController* GameplayScreenController::CurrentLevel() const
{
    if (!diContainer || !diContainer->CanResolve<Engine::Ref<LevelController>>())
        return nullptr;
    return diContainer->Resolve<Engine::Ref<LevelController>>().Get();
}

Engine::Promise<> GameplayScreenController::OnPreToggle(bool toggle, bool instantly)
{
    if (toggle)
    {
        LevelController* level = CurrentLevel();
        auto* bonus = level ? level->GetBonusController() : nullptr;
        if (auto* element = feverScreenElementController.Get())
            element->SetIsActive(bonus && bonus->IsEnabled());
        if (levelText && levelManagementController)
            levelText->SetToken("CURRENT_LEVEL",
                                std::to_string(levelManagementController->LevelProgression()));
        // The latch is cleared before the fill is set, so that OnPostToggle can light a bar that
        // opens full.
        wasCompletedInLastFrame = false;
        if (feverAnimator)
            feverAnimator->SetTrigger("stop");
        SetFeverBarActivated(false, true);
        // Set instantly, so the bar opens at its value instead of gliding there from what the last
        // level left.
        UpdateFeverValue(bonus ? bonus->Value() : 0.0f, true);
    }
    return ScreenController::OnPreToggle(toggle, instantly);
}

Engine::Promise<> GameplayScreenController::OnPostToggle(bool toggle, bool instantly)
{
    if (toggle)
        TryPlayFeverBarCompleted(true);
    return ScreenController::OnPostToggle(toggle, instantly);
}

void GameplayScreenController::OnEnable()
{
    // Drops old subscriptions first; a second set would queue and count each extra twice.
    extraConnections.clear();
    auto show = [this](ExtraType type) { ShowExtra(type); };
    extraConnections.push_back(ComputerPlayerController::ComputerPlayerExtra.Subscribe(show));
    extraConnections.push_back(HandClothController::GetHandCloth.Subscribe(show));
    extraConnections.push_back(ShoesController::GetShoes.Subscribe(show));
    extraConnections.push_back(ShieldController::GetShield.Subscribe(show));
    timerFinished = BombCountdownView::FinishTimer.Subscribe(
        [this]
        {
            if (bombTextGuide)
                bombTextGuide->SetActive(false);
        });
    bool guide = false;
    // The flag is stored as soon as the hint is chosen, not when it goes away, so leaving the
    // level early still uses up the one showing. Without preferences nothing is remembered and the
    // hint shows at each enable on that level.
    if (levelManagementController && levelManagementController->LevelProgression() == cBombGuideProgression &&
        (!preferences || preferences->GetInt(cBombGuidePreference, 0) == 0))
    {
        guide = true;
        if (preferences)
            preferences->SetInt(cBombGuidePreference, 1);
    }
    if (bombTextGuide)
        bombTextGuide->SetActive(guide);
}

void GameplayScreenController::OnDisable()
{
    extraConnections.clear();
    timerFinished.Disconnect();
    // Reports of a finished level are not shown over the next one.
    reportMsg.clear();
    if (Engine::GameObject* root = reportRoot.Get())
        for (InfoReport* item : root->GetComponentsInChildren<InfoReport>())
            if (item != reportItem.Get() && item->IsPlaying())
            {
                // Stop drops the finished callback, so the popup has to be returned to the pool by
                // hand here. The template is passed over because it is only copied, never pooled.
                item->Stop();
                ReturnItemToPool(*item);
            }
}

void GameplayScreenController::OnFeverChanged(float value)
{
    value = CleanFever(value);
    // Compared with the drawn fill, not the target. With the fill at 0.5 on its way to 0.8, a new
    // value of 0.6 still glides, while 0.4 jumps.
    UpdateFeverValue(value, value < fill);
}

void GameplayScreenController::UpdateFeverValue(float value, bool instantly)
{
    feverTargetValue = CleanFever(value);
    if (instantly)
    {
        ApplyFill(feverTargetValue);
        // Speed left from an earlier rise would otherwise carry into the next glide.
        smoothDampVelocity = 0.0f;
    }
}

void GameplayScreenController::ApplyFill(float value)
{
    fill = value;
    if (feverFillImage)
        feverFillImage->SetFillAmount(fill);
}

void GameplayScreenController::TryPlayFeverBarCompleted(bool instantly)
{
    // The latch outlasts a single frame: it holds until OnPreToggle opens the screen or
    // SetFeverBarStopPounding clears it. Until then Update can call this each frame without
    // restarting the pop.
    if (fill < cCompleteThreshold || wasCompletedInLastFrame)
        return;
    wasCompletedInLastFrame = true;
    if (feverAnimator)
        feverAnimator->SetTrigger(instantly ? "completeInstantly" : "complete");
}

Engine::Promise<> GameplayScreenController::SetFeverBarActivated(bool isActive, bool instantly)
{
    // Ending the earlier sequence also releases whoever waits on its promise, through the OnKill
    // handler below.
    feverSequence.Kill();
    Engine::GameObject* container = feverContainer.Get();
    Engine::GameObject* bar = feverBar.Get();
    if (!container || !tweens)
        return Engine::Resolved();
    Engine::Transform& box = container->GetTransform();
    const float scale = isActive ? feverBarActivatedScale : feverBarDefaultScale;
    if (instantly)
    {
        box.SetLocalScale(glm::vec3(scale));
        return Engine::Resolved();
    }
    Engine::Promise<> done;
    feverSequence = tweens->CreateSequence();
    if (isActive)
    {
        feverSequence.Append(
            Engine::TweenLocalScale(*tweens, box, scale, 0.3f).SetEase(Engine::EEase::OutExpo));
        if (bar)
        {
            Engine::Transform& t = bar->GetTransform();
            const glm::vec3 rest = t.LocalScale();
            // The bar swells to 1.4 times its scale while the container grows for 0.3 s. After a
            // 0.05 s hold the bar bounces back over 0.3 s, beside a 0.4 s container tween to the
            // scale it already has, which sets the length: the promise resolves after 0.75 s.
            feverSequence
                .Join(Engine::TweenLocalScale(*tweens, t, rest * 1.4f, 0.3f).SetEase(Engine::EEase::OutExpo))
                .AppendInterval(0.05f)
                .Append(Engine::TweenLocalScale(*tweens, box, scale, 0.4f))
                .Join(Engine::TweenLocalScale(*tweens, t, rest, 0.3f).SetEase(Engine::EEase::OutBounce));
        }
    }
    else
        feverSequence.Append(Engine::TweenLocalScale(*tweens, box, scale, 0.1f));
    feverSequence.SetUnscaled()
        .OnComplete([done]() mutable { done.Resolve(); })
        // Killed by the next call, or with the HUD: whoever waits goes on.
        .OnKill(
            [done]() mutable
            {
                // A promise already resolved by OnComplete is left alone.
                if (done.IsPending())
                    done.Resolve();
            });
    return done;
}

Engine::Promise<> GameplayScreenController::ShakeFeverBar()
{
    if (feverAnimator)
        feverAnimator->SetTrigger("reject");
    // The wait is 0.05 s longer than the animator's 0.45 s shake, so the bar is still again when
    // the caller goes on. It runs its length even without an animator.
    return PromiseTools::Duration(*this, cShakeDuration, false);
}

void GameplayScreenController::PlayFeverBarPoundQuick()
{
    if (feverAnimator)
        feverAnimator->SetTrigger("quickPound");
}

// The "stop" trigger also puts the glow out. With the latch cleared, the next Update outside a
// screen animation plays "complete" again if the fill is still at least 0.98.
void GameplayScreenController::SetFeverBarStopPounding()
{
    if (feverAnimator)
        feverAnimator->SetTrigger("stop");
    // Stopping leaves a full bar lit as it was before the bonus.
    wasCompletedInLastFrame = false;
}

// The career count is made here and not when the popup shows, so clearing the queue in OnDisable
// loses only the display.
void GameplayScreenController::ShowExtra(ExtraType type)
{
    reportMsg.push_back(type);
    if (GameDataManager* career = gameDataManager.Get())
        career->AddTimes(type);
}

void GameplayScreenController::Update()
{
    const Engine::Time& time = GetWorld().GetTime();
    // The glide waits while the screen animates, which also keeps the popping "complete" from
    // starting during that time.
    if (!IsAnimating())
    {
        ApplyFill(SmoothDamp(fill, feverTargetValue, smoothDampVelocity, cFeverSmoothTime, time.DeltaTime()));
        TryPlayFeverBarCompleted(false);
    }
    const double now = time.GameTime();
    // Three extras queued at 10 s show at 10 s, then on the first frames more than 0.25 s after
    // the one before. The far negative start of lastShowTime lets the first report through at
    // once.
    if (!reportMsg.empty() && now - lastShowTime > timeInterval)
    {
        lastShowTime = now;
        const ExtraType type = reportMsg.front();
        reportMsg.pop_front();
        ShowReport(type);
    }
}

void GameplayScreenController::LateUpdate()
{
    PlaceBombGuidePointer();
}

void GameplayScreenController::ShowReport(ExtraType type)
{
    std::string text =
        localization ? ExtraStr::GetLocalizedStrByType(type, *localization) : ExtraStr::GetStrByType(type);
    if (text.empty())
        return;
    text += cReportSuffix;
    Engine::GameObject* root = reportRoot.Get();
    InfoReport* item = nullptr;
    // Entries whose popup no longer exists come back null and are thrown away until a live one
    // turns up.
    while (!item && !reportPool.empty())
    {
        item = reportPool.back().Get();
        reportPool.pop_back();
    }
    if (!item)
    {
        InfoReport* original = reportItem.Get();
        if (!original || !root)
            return;
        Engine::GameObject* copy = GetWorld().Instantiate(original->Owner(), &root->GetTransform());
        item = copy ? copy->GetComponent<InfoReport>() : nullptr;
        if (!item)
            return;
        ++reportsCreated;
    }
    Engine::GameObject& node = item->Owner();
    node.SetActive(true);
    if (root)
        node.GetTransform().SetParent(&root->GetTransform(), false);
    // A reused popup still stands where its last rise ended, and Init starts from the current
    // position.
    node.GetTransform().SetLocalPosition(glm::vec3(0.0f));
    // The callback may come after the HUD is gone, so it holds a checked reference and not a bare
    // this.
    Engine::Ref<GameplayScreenController> self(this);
    item->Init(text,
               [self](InfoReport& done)
               {
                   if (self)
                       self->ReturnItemToPool(done);
               });
}

void GameplayScreenController::ReturnItemToPool(InfoReport& item)
{
    item.Owner().SetActive(false);
    // A popup pooled twice could be handed to two reports at once, and ReportsInUse, which
    // subtracts the pool size from the number created, would come out wrong.
    for (const Engine::Ref<InfoReport>& pooled : reportPool)
        if (pooled.Get() == &item)
            return;
    reportPool.emplace_back(&item);
}

// Runs each LateUpdate, so the pointer follows a moving pad or camera. The first active pad under
// the level is used.
void GameplayScreenController::PlaceBombGuidePointer()
{
    Engine::RectTransform* pointer = bombGuidePointer.Get();
    if (!pointer || !bombTextGuide || !bombTextGuide->IsActiveInHierarchy())
        return;
    auto* parent = pointer->GetTransform().Parent()
                       ? pointer->GetTransform().Parent()->Owner().GetComponent<Engine::RectTransform>()
                       : nullptr;
    LevelController* level = CurrentLevel();
    RemoteController* pad = nullptr;
    if (level)
        for (RemoteController* candidate : level->Owner().GetComponentsInChildren<RemoteController>())
            if (candidate->IsActiveAndEnabled())
            {
                pad = candidate;
                break;
            }
    glm::vec2 local;
    // The order of the tests matters: parent is dereferenced only once known to exist, and local
    // is read below only if the conversion succeeded. Otherwise the pointer is hidden rather than
    // left at an old spot.
    const bool placed =
        pad && parent &&
        ScreenAnchor::WorldToLocal(GetWorld(), pad->GetTransform().Position(), *parent, local);
    pointer->Owner().SetActive(placed);
    if (placed)
        pointer->SetAnchoredPosition(local);
}

} // namespace DefaultNamespace

VL_REGISTER_COMPONENT(DefaultNamespace::GameplayScreenController);
