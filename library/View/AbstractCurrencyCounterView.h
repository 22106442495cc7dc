#pragma once

#include "library/View/AbstractCounterView.h"

#include <glm/vec3.hpp>

namespace Engine
{
class RectTransform;
}

namespace LibraryOrlix::View
{

// A counter with a coin icon beside the number: each step also pops the
// icon to twice its size and back, and the step waits for both.
class AbstractCurrencyCounterView : public AbstractCounterView
{
public:
    static constexpr float cCoinPopScale = 2.0f;

    void Reflect(Engine::FieldVisitor& visitor) override;
    std::vector<Engine::Promise<>> OnIncrease(float animationDuration) override;

    Engine::Ref<Engine::RectTransform> coinImage;

protected:
    void Awake() override;

private:
    glm::vec3 coinRestScale{1.0f};
};

} // namespace LibraryOrlix::View
