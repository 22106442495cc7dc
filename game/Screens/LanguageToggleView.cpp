/*
 * Turns taps on two buttons into a language change and keeps the button sprites in step with the
 * language in use. Awake connects the buttons to Choose and the localization's change event to
 * Refresh, so a switch made elsewhere also moves the highlight. Choose hands the switch and the
 * saving to LanguagePreference, and Refresh repaints both buttons from the localization's current
 * language.
 */
#include "game/Screens/LanguageToggleView.h"

#include "game/Screens/LanguagePreference.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/localization/Localization.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/UiImage.h"
#include "engine/ui/controls/Button.h"

namespace DefaultNamespace
{

void LanguageToggleView::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "chineseButton", chineseButton);
    Engine::Field(visitor, "englishButton", englishButton);
    Engine::Field(visitor, "selectedSprite", selectedSprite);
    Engine::Field(visitor, "unselectedSprite", unselectedSprite);
    Engine::Field(visitor, "chineseLanguage", chineseLanguage);
    Engine::Field(visitor, "englishLanguage", englishLanguage);
}

void LanguageToggleView::Inject(Engine::Injection& injection)
{
    injection.Optional(localization);
    injection.Optional(preferences);
}

void LanguageToggleView::Awake()
{
    if (chineseButton)
        mChinese = chineseButton->onClick.Subscribe([this] { Choose(chineseLanguage); });
    if (englishButton)
        mEnglish = englishButton->onClick.Subscribe([this] { Choose(englishLanguage); });
    if (localization)
        mChanged = localization->Changed.Subscribe([this] { Refresh(); });
}

void LanguageToggleView::OnEnable()
{
    // Repaints on each enable, since the buttons may still show the sprites they were authored
    // with.
    Refresh();
}

void LanguageToggleView::Choose(const std::string& language)
{
    if (!localization || !preferences)
        return;
    // A tap on the language already in use ends here and saves nothing.
    if (localization->Language() == language)
        return;
    LanguagePreference::Choose(*preferences, *localization, language);
    // Also runs when the switch was refused, leaving the highlight on the language still in use.
    Refresh();
}

void LanguageToggleView::Light(Engine::Button* button, const Engine::Asset<Engine::Sprite>& sprite)
{
    if (!button || !sprite)
        return;
    if (Engine::UiImage* image = button->Owner().GetComponent<Engine::UiImage>())
        image->SetSprite(sprite);
}

void LanguageToggleView::Refresh()
{
    // Without a localization the Chinese button is lit. A current language that matches neither
    // code leaves both unlit.
    const std::string current = localization ? localization->Language() : chineseLanguage;
    Light(chineseButton.Get(), current == chineseLanguage ? selectedSprite : unselectedSprite);
    Light(englishButton.Get(), current == englishLanguage ? selectedSprite : unselectedSprite);
}

} // namespace DefaultNamespace

VL_REGISTER_COMPONENT(DefaultNamespace::LanguageToggleView);
