/*
 * Fills in the two texts of the level pop from one progression number.
 */
#pragma once

#include "library/LevelManagement/View/AbstractLevelIncreaseView.h"

namespace LibraryOrlix::LevelManagement::Controller
{
class DefaultLevelManagementController;
}

namespace LibraryOrlix::LevelManagement::View
{

// "level {0}": the level before the current one, then the current one.
class LevelIncreaseView : public AbstractLevelIncreaseView
{
    VL_COMPONENT(LevelIncreaseView)
public:
    // Parsed by fmt at run time, so a malformed pattern throws on use instead of failing to
    // compile.
    static constexpr const char* cFormat = "level {0}";

    void Inject(Engine::Injection& injection) override;
    // Both texts are built from this, so an override changes them together.
    virtual int LevelProgression() const;
    std::string GetCurrentText() override;
    std::string GetUpdatedText() override;

private:
    Engine::Ref<Controller::DefaultLevelManagementController> levels;
};

} // namespace LibraryOrlix::LevelManagement::View
