/*
 * Runs the retry screen, with an optional morph out of the revive screen's look. OnPreToggle
 * dresses the screen before it appears, in the revive's words or its own depending on
 * transitionFromRevive, so that flag must be set before the screen is toggled on. OnPostToggle
 * then fades texts, button image and scale to the final look and holds back the base step until
 * the morph is over. A tap on the button fires RetrySignal on the bus.
 */
#include "game/Screens/RetryScreenController.h"

#include "game/Session/Signals/RetrySignal.h"
#include "library/Miscellaneous/PromiseTools.h"

#include "engine/container/Container.h"
#include "engine/container/SignalBus.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/localization/Localization.h"
#include "engine/scene/Transform.h"
#include "engine/tween/ObjectTarget.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiTweens.h"

namespace DefaultNamespace
{

void RetryScreenController::Reflect(Engine::FieldVisitor& visitor)
{
    ScreenController::Reflect(visitor);
    Engine::Field(visitor, "title", title);
    Engine::Field(visitor, "nextButtonText", nextButtonText);
    Engine::Field(visitor, "retryButton", retryButton);
    Engine::Field(visitor, "retryButtonImage", retryButtonImage);
    Engine::Field(visitor, "buttonParent", buttonParent);
}

void RetryScreenController::Inject(Engine::Injection& injection)
{
    ScreenController::Inject(injection);
    injection.Get(bus);
    injection.Get(tweens);
    injection.Optional(localization);
    // Records the holder's authored scale before a showing overwrites it. It is the starting size
    // of the morph; read any later, it could already be the 1.0 set by an earlier showing.
    if (buttonParent)
        buttonParentDefaultScale = buttonParent->GetTransform().LocalScale();
}

void RetryScreenController::Awake()
{
    if (retryButton)
        mRetryClicked = retryButton->onClick.Subscribe([this] { OnRetryClicked(); });
}

std::string RetryScreenController::Translate(const char* key)
{
    // Without localization the key itself is shown, for example "RetryScreen/Title".
    return localization ? localization->Translate(key) : std::string(key);
}

std::string RetryScreenController::NewTitle()
{
    return Translate("RetryScreen/Title");
}

std::string RetryScreenController::NewButtonText()
{
    return Translate("RetryScreen/Retry");
}

Engine::Promise<> RetryScreenController::OnPreToggle(bool toggle, bool instantly)
{
    if (toggle)
    {
        const bool fromRevive = transitionFromRevive;
        if (title)
            title->SetText(fromRevive ? Translate("ReviveScreen/Title") : NewTitle());
        if (nextButtonText)
            nextButtonText->SetText(fromRevive ? Translate("RetryScreen/No") : NewButtonText());
        if (buttonParent)
            buttonParent->GetTransform().SetLocalScale(fromRevive ? buttonParentDefaultScale
                                                                  : NewButtonParentScale());
        // After a revive the button's image starts invisible, leaving just its label, and
        // OnPostToggle fades it in.
        if (retryButtonImage)
            retryButtonImage->SetAlpha(fromRevive ? 0.0f : 1.0f);
        // A text fade cut short may have left a label partly transparent, so both start again from
        // full alpha.
        if (title)
            title->SetAlpha(1.0f);
        if (nextButtonText)
            nextButtonText->SetAlpha(1.0f);
    }
    return ScreenController::OnPreToggle(toggle, instantly);
}

Engine::Promise<> RetryScreenController::OnPostToggle(bool toggle, bool instantly)
{
    if (!toggle || !transitionFromRevive)
        return ScreenController::OnPostToggle(toggle, instantly);
    if (title)
        FadeAndUpdateText(*title, NewTitle());
    if (nextButtonText)
        FadeAndUpdateText(*nextButtonText, NewButtonText());
    if (retryButtonImage)
        Engine::TweenAlpha(*tweens, *retryButtonImage, 1.0f, cMorphDuration)
            .SetUnscaled()
            .SetLink(Engine::ObjectTarget(*retryButtonImage));
    if (buttonParent)
        Engine::TweenLocalScale(*tweens, buttonParent->GetTransform(), NewButtonParentScale(), cMorphDuration)
            .SetUnscaled();
    // The screen may be gone when the wait ends, so the callback holds a reference it can test.
    // The qualified call runs the base step; calling the override again would restart the morph.
    Engine::Ref<RetryScreenController> self(this);
    return PromiseTools::Duration(*this, cMorphWait, false)
        .Then(
            [self, toggle, instantly]
            { return self ? self->ScreenController::OnPostToggle(toggle, instantly) : Engine::Resolved(); });
}

void RetryScreenController::FadeAndUpdateText(Engine::Text& text, const std::string& newText)
{
    // The swap happens 0.3 s from now, so the label is held by a reference that can be tested, and
    // newText is captured by value because callers pass a temporary string.
    Engine::Ref<Engine::Text> label(&text);
    Engine::Sequence sequence = tweens->CreateSequence();
    // Fades out for 0.3 s, swaps the words at zero alpha, then fades in for 0.3 s. The total of
    // 0.6 s matches cMorphWait, while image and scale are done after 0.5 s.
    sequence.Append(Engine::TweenAlpha(*tweens, text, 0.0f, cFadeStep))
        .AppendCallback(
            [label, newText]
            {
                if (label)
                    label->SetText(newText);
            })
        .Append(Engine::TweenAlpha(*tweens, text, 1.0f, cFadeStep))
        .SetUnscaled()
        .SetLink(Engine::ObjectTarget(text));
}

void RetryScreenController::OnRetryClicked()
{
    // The session locks the screen at the first tap; a second tap in the
    // same frame finds it locked.
    if (!IsShowing() || !IsInteractable() || !bus)
        return;
    bus->Fire(RetrySignal{});
}

} // namespace DefaultNamespace

VL_REGISTER_COMPONENT(DefaultNamespace::RetryScreenController);
