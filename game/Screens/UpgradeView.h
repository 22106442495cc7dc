#pragma once

#include "engine/core/Event.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace Engine
{
class Button;
class Font;
class LocalizedText;
class ParticleSystem;
class Text;
} // namespace Engine
namespace LibraryOrlix::Miscellaneous::View
{
class ExclamationMarkView;
}

namespace DefaultNamespace
{

class DataModel;
namespace Game::Scripts
{
class UpgradeController;
}

// The menu's punch-power button: the price of the next level, the power
// level ("Upgrade/Power" with POWER_LEVEL), greyed out with the disabled
// font while the wallet cannot pay, an attention mark while it can, and a
// burst when a level is bought. Its state always follows the price that a
// tap would pay now: it is worked out again after every purchase, because
// the wallet's change arrives while the old price still stands.
class UpgradeView final : public Engine::Component
{
    VL_COMPONENT(UpgradeView)

public:
    std::vector<Engine::Ref<Engine::Text>> fontSwitchTexts;
    Engine::Asset<Engine::Font> enabledFont;
    Engine::Asset<Engine::Font> disabledFont;
    Engine::Ref<Engine::Text> costText;
    Engine::Ref<Engine::LocalizedText> titleText;
    Engine::Ref<Engine::ParticleSystem> upgradeParticles;
    Engine::Ref<Engine::Button> button;
    Engine::Ref<LibraryOrlix::Miscellaneous::View::ExclamationMarkView> exclamationMarkView;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    void UpdateCost();
    void UpdateTitle();
    void UpdateIsUpgradable();
    void OnUpgradeClicked();
    void OnCurrencyChange(int currency);
    void OnLevelChange(int level);

protected:
    void Start() override;

private:
    Engine::Ref<DataModel> dataModel;
    Engine::Ref<Game::Scripts::UpgradeController> upgradeController;
    Engine::ScopedConnection mCurrency;
    Engine::ScopedConnection mLevel;
    Engine::ScopedConnection mClick;
};

} // namespace DefaultNamespace
