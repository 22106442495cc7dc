#pragma once

#include "engine/core/Event.h"
#include "engine/core/RuntimeOnly.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/canvas/PointerHandlers.h"
#include "game/Career/CareerData.h"
#include "game/Career/CurCareerItemData.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Engine
{
class Button;
class Container;
class GameObject;
class Localization;
class Preferences;
class Resources;
} // namespace Engine

namespace DefaultNamespace
{

class CareerItemScreen;
class CurrencyEarnView;
class DataModel;
class GameDataManager;

// The career panel: one row per goal (at most cMaxRows, in catalogue
// order), reused when it opens again. A tap on a row whose next level is
// reached claims its gift: the gems fly to the wallet and are paid, and the
// claim is stored, as one change (CareerLedger). A tap on any other
// unfinished row opens its detail card; finished rows and the panel's
// background ignore taps.
//
// Dependencies: GameDataManager and DataModel (required for rows and
// claims); Preferences, Resources, Localization, CurrencyEarnView
// (optional).
class CareerScreen final : public Engine::Component, public Engine::IPointerClickHandler
{
    VL_COMPONENT(CareerScreen)

public:
    // A row is addressed by the last digit of its name.
    static constexpr int cMaxRows = 10;

    Engine::Ref<Engine::GameObject> itemParent;
    Engine::Ref<Engine::GameObject> itemRes;
    Engine::Ref<CareerItemScreen> itemScreen;
    Engine::Ref<CurrencyEarnView> currencyEarnView;
    Engine::Ref<Engine::Button> closeButton;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    void Init();
    void OnPointerClick(Engine::PointerEventData& eventData) override;
    // A tap on the row named `name`; what OnPointerClick does with the
    // object under the finger.
    void OnItemTapped(std::string_view name);
    void Close();

    // Raised when the panel was closed, and after each claim.
    Engine::Event<> Closed;
    Engine::Event<> Claimed;

    const std::vector<CurCareerItemData>& CurData() const { return *curData; }

protected:
    CareerScreen(const CareerScreen& other);
    void OnEnable() override;
    void OnDisable() override;

private:
    // The context that injects rows made at run time (their labels).
    Engine::Container* mContext = nullptr;
    std::shared_ptr<Engine::Preferences> mPreferences;
    std::shared_ptr<Engine::Resources> mResources;
    std::shared_ptr<Engine::Localization> mTexts;
    Engine::Ref<GameDataManager> mCareer;
    Engine::Ref<DataModel> mDataModel;
    Engine::RuntimeOnly<std::vector<CurCareerItemData>> curData;
    Engine::RuntimeOnly<std::vector<CareerData>> config;
    Engine::ScopedConnection mClose;

public:
    CareerScreen() = default;
};

} // namespace DefaultNamespace
