#pragma once

#include "library/LevelManagement/Controller/AbstractProgressionHandler.h"

#include <memory>

namespace LibraryOrlix::Publisher
{
class IPublisherServices;
}

namespace LibraryOrlix::LevelManagement::Controller
{

// Sends the progression reports to the publisher's analytics: a start as
// "game started", a completion or failure as "game finished" (score 0), the
// level named by its safe formatted name ("i_004_Level_05").
class QuorbitProgressionHandler final : public AbstractProgressionHandler
{
    VL_COMPONENT(QuorbitProgressionHandler)
public:
    void Inject(Engine::Injection& injection) override;

    void OnLevelProgression(const Model::AbstractLevel& level, EProgressionStatus status) override;
    void OnDesignEvent(const std::string& eventName) override;
    void OnDesignEvent(const std::string& eventName, float value) override;

private:
    std::shared_ptr<Publisher::IPublisherServices> mServices;
};

} // namespace LibraryOrlix::LevelManagement::Controller
