#pragma once

#include "engine/scene/Component.h"

namespace DefaultNamespace
{

// The feedback dialog of the settings panel: hidden until the panel opens
// it (by switching its object on), hidden again by its cancel button.
class UIFeedback final : public Engine::Component
{
    VL_COMPONENT(UIFeedback)
public:
    void Cancel();

protected:
    void Awake() override;
};

} // namespace DefaultNamespace
