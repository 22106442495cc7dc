#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine
{
class Button;
class Localization;
class Resources;
class Text;
class UiImage;
} // namespace Engine

namespace DefaultNamespace
{

struct CareerData;
struct CurCareerItemData;
class GameDataManager;

// The detail card of a goal that has nothing to claim: its name,
// description, the gift of the level in progress, and the count as rich
// text, the current number in the highlight colour.
class CareerItemScreen final : public Engine::Component
{
    VL_COMPONENT(CareerItemScreen)

public:
    static constexpr const char* cCountColor = "#fffd6e";

    Engine::Ref<Engine::Text> title;
    Engine::Ref<Engine::Text> desc;
    Engine::Ref<Engine::Text> gift;
    Engine::Ref<Engine::UiImage> icon;
    Engine::Ref<Engine::Text> sliderTxt;
    Engine::Ref<Engine::Button> closeButton;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Init(const CareerData& data, const CurCareerItemData& tempData, const GameDataManager& career,
              Engine::Resources* resources, Engine::Localization* texts = nullptr);
    void Close();

    static std::string Counter(const CurCareerItemData& tempData);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::ScopedConnection mClose;
};

} // namespace DefaultNamespace
