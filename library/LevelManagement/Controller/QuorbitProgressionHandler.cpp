/*
 * Translates level progression and design events into calls on the publisher services. Inject has
 * to run before the first report, since the service pointer is used without a check.
 */
#include "library/LevelManagement/Controller/QuorbitProgressionHandler.h"

#include "engine/container/Container.h"
#include "library/LevelManagement/Model/AbstractLevel.h"
#include "library/Publisher/IPublisherServices.h"

namespace LibraryOrlix::LevelManagement::Controller
{

void QuorbitProgressionHandler::Inject(Engine::Injection& injection)
{
    injection.Get(mServices);
}

void QuorbitProgressionHandler::OnLevelProgression(const Model::AbstractLevel& level,
                                                   EProgressionStatus status)
{
    const std::string name = GetSafeLevelName(level.LevelNameAndIndexFormatted());
    switch (status)
    {
    // Both endings share one call; the first argument alone tells a win from a loss.
    case EProgressionStatus::Complete:
    case EProgressionStatus::Fail:
        mServices->GameFinished(status == EProgressionStatus::Complete, 0.0f, name, {});
        break;
    case EProgressionStatus::Start:
        mServices->GameStarted(name);
        break;
    // An undefined status sends nothing.
    case EProgressionStatus::Undefined:
        break;
    }
}

void QuorbitProgressionHandler::OnDesignEvent(const std::string& eventName)
{
    mServices->TrackCustomEvent(eventName, {});
}

void QuorbitProgressionHandler::OnDesignEvent(const std::string& eventName, float value)
{
    // The number travels as a parameter named "value", and the event name is passed on unchanged,
    // unlike level names.
    mServices->TrackCustomEvent(eventName, {{"value", value}});
}

} // namespace LibraryOrlix::LevelManagement::Controller
