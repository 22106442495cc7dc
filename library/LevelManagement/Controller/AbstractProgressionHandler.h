#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "library/LevelManagement/Controller/EProgressionStatus.h"

#include <string>
#include <string_view>

namespace LibraryOrlix::LevelManagement::Model
{
class AbstractLevel;
}

namespace LibraryOrlix::LevelManagement::Controller
{

class AbstractLevelManagementController;

// Reports level starts, completions and failures, and design events, to an
// analytics back end. The level management controller introduces itself
// when it is created.
class AbstractProgressionHandler : public Engine::Component
{
public:
    Engine::Ref<AbstractLevelManagementController> LevelManagementController() const
    {
        return mLevelManagementController;
    }
    void SetLevelManagementController(Engine::Ref<AbstractLevelManagementController> controller)
    {
        mLevelManagementController = controller;
    }

    virtual void OnLevelProgression(const Model::AbstractLevel& level, EProgressionStatus status) = 0;
    virtual void OnDesignEvent(const std::string& eventName) = 0;
    virtual void OnDesignEvent(const std::string& eventName, float value) = 0;

    // Every run of characters other than ASCII letters and digits becomes
    // one "_": "i_012_Boss #3!" -> "i_012_Boss_3_". Analytics level names
    // must be plain.
    static std::string GetSafeLevelName(std::string_view levelName);

private:
    Engine::Ref<AbstractLevelManagementController> mLevelManagementController;
};

} // namespace LibraryOrlix::LevelManagement::Controller
