#pragma once

#include "game/Career/ZKT_QZ_Singleton.h"

#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

#include <glm/vec3.hpp>

#include <memory>
#include <string>

namespace Engine
{
class Text;
class TweenManager;
} // namespace Engine

namespace DefaultNamespace
{

// The shop's floating message line: a text that rises from its authored place
// and vanishes. A new message cuts the running one short and starts over
// from the authored place.
//
// Dependencies: Engine::TweenManager (required for the rise; without it a
// message is shown and stays until the next one). Main thread only.
class UIFloatText final : public ZKT_QZ_Singleton<UIFloatText>
{
    VL_COMPONENT(UIFloatText)
public:
    static constexpr float cRiseHeight = 300.0f;
    static constexpr float cRiseSeconds = 1.2f;

    UIFloatText() = default;
    UIFloatText(const UIFloatText& other) : ZKT_QZ_Singleton<UIFloatText>(other), txt(other.txt) {}

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    Engine::Ref<Engine::Text> txt;

    void ShowFloatTxt(const std::string& str);
    bool IsShowing() const { return tween.IsActive(); }
    const glm::vec3& AuthoredPosition() const { return pos; }

protected:
    void SingletonAwake() override;
    void SingletonDestroy() override;

private:
    void Clear();

    glm::vec3 pos{0.0f};
    Engine::Tween tween;
    std::shared_ptr<Engine::TweenManager> mTweens;
};

} // namespace DefaultNamespace
