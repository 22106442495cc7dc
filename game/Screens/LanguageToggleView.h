#pragma once

#include "engine/core/Event.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <string>

namespace Engine
{
class Button;
class Localization;
class Preferences;
class Sprite;
class UiImage;
} // namespace Engine

namespace DefaultNamespace
{

// The settings panel's language switch: one button per language, each
// labelled in its own language, the one being spoken lit. A tap switches
// every text of the game at once and keeps the choice for the next launch.
class LanguageToggleView final : public Engine::Component
{
    VL_COMPONENT(LanguageToggleView)

public:
    Engine::Ref<Engine::Button> chineseButton;
    Engine::Ref<Engine::Button> englishButton;
    Engine::Asset<Engine::Sprite> selectedSprite;
    Engine::Asset<Engine::Sprite> unselectedSprite;
    std::string chineseLanguage = "zh-CN";
    std::string englishLanguage = "en";

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    void Choose(const std::string& language);
    void Refresh();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    static void Light(Engine::Button* button, const Engine::Asset<Engine::Sprite>& sprite);

    std::shared_ptr<Engine::Localization> localization;
    std::shared_ptr<Engine::Preferences> preferences;
    Engine::ScopedConnection mChinese;
    Engine::ScopedConnection mEnglish;
    Engine::ScopedConnection mChanged;
};

} // namespace DefaultNamespace
