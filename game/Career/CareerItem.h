#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine
{
class GameObject;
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

// One row of the career panel: the goal's icon, name and level, its
// progress bar and "N/M", the gift, and the claim marker when a reached
// level waits to be claimed. The row's own object name ("item" + index)
// is how the panel tells which row a tap landed on.
class CareerItem final : public Engine::Component
{
    VL_COMPONENT(CareerItem)

public:
    Engine::Ref<Engine::UiImage> icon;
    // Dims the row while nothing is earned yet or a gift waits.
    Engine::Ref<Engine::GameObject> mask;
    Engine::Ref<Engine::GameObject> getBtn;
    Engine::Ref<Engine::UiImage> sliderImg;
    Engine::Ref<Engine::Text> sliderTxt;
    // Not in every layout: left empty, they are skipped.
    Engine::Ref<Engine::Text> nameTxt;
    Engine::Ref<Engine::Text> giftTxt;
    Engine::Ref<Engine::GameObject> maxMark;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Init(const CareerData& data, const CurCareerItemData& tempData, const GameDataManager& career,
              Engine::Resources* resources, Engine::Localization* texts = nullptr);

    // The bar's share for a row: CurTimes / MaxTimes within 0 ... 1 (a
    // goal without a threshold counts as full).
    static float Fill(const CurCareerItemData& tempData);
};

} // namespace DefaultNamespace
