#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <vector>

namespace Engine
{
class Button;
class GameObject;
class Preferences;
} // namespace Engine
namespace LibraryOrlix::LevelManagement::Controller
{
class AbstractLevelManagementController;
}

namespace DefaultNamespace
{

class CareerScreen;
class DataModel;
class GameDataManager;
class UIChangeSkin;

// The main menu's career and shop buttons, each with a red dot: the
// career's while a goal waits to be claimed, the shop's while the wallet
// can pay for a character not yet owned. The dots follow the wallet, a
// claim and a purchase at once. While the menu shows, the career's level
// goal is the number of levels passed; when it first shows, a claim or
// purchase the game stopped in the middle of is completed.
//
// Dependencies: GameDataManager, DataModel, Preferences,
// AbstractLevelManagementController (all optional: without the career
// the buttons stay hidden).
class CareerMenuButtons final : public Engine::Component
{
    VL_COMPONENT(CareerMenuButtons)

public:
    Engine::Ref<Engine::Button> careerButton;
    Engine::Ref<Engine::Button> shopButton;
    Engine::Ref<Engine::GameObject> careerRedDot;
    Engine::Ref<Engine::GameObject> shopRedDot;
    Engine::Ref<CareerScreen> careerScreen;
    Engine::Ref<UIChangeSkin> skinShop;
    // The menu's own labels, put away while a panel is open (they would sit
    // over the shop's character).
    std::vector<Engine::Ref<Engine::GameObject>> pushItems;
    // The character the shop shows its looks on, in front of the camera.
    Engine::Ref<Engine::GameObject> skinPreview;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    void OpenCareer();
    void OpenShop();
    void RefreshDots();
    void ShowPushItem(bool show);

    static bool AnyClaimable(const GameDataManager& career);

protected:
    CareerMenuButtons(const CareerMenuButtons& other);
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Engine::Preferences> mPreferences;
    Engine::Ref<GameDataManager> mCareer;
    Engine::Ref<DataModel> mDataModel;
    Engine::Ref<LibraryOrlix::LevelManagement::Controller::AbstractLevelManagementController> mLevels;
    bool mRecovered = false;
    Engine::ScopedConnection mCareerClick;
    Engine::ScopedConnection mShopClick;
    Engine::ScopedConnection mCurrency;
    Engine::ScopedConnection mClaimed;
    Engine::ScopedConnection mCareerClosed;
    Engine::ScopedConnection mBought;
    Engine::ScopedConnection mShopClosed;

public:
    CareerMenuButtons() = default;
};

} // namespace DefaultNamespace
