#pragma once

#include "library/Screens/Controller/ScreenController.h"

#include "engine/scene/Component.h"

namespace DefaultNamespace
{

// The main scene's two plain screens, which have no type of their own to
// be found by: the composition root hands them out by name ("FadeScreen",
// "CurrencyScreen").
class MainSceneScreens final : public Engine::Component
{
    VL_COMPONENT(MainSceneScreens)

public:
    Engine::Ref<LibraryOrlix::Screens::Controller::ScreenController> fadeScreen;
    Engine::Ref<LibraryOrlix::Screens::Controller::ScreenController> currencyScreen;

    void Reflect(Engine::FieldVisitor& visitor) override
    {
        Engine::Field(visitor, "fadeScreen", fadeScreen);
        Engine::Field(visitor, "currencyScreen", currencyScreen);
    }
};

} // namespace DefaultNamespace
