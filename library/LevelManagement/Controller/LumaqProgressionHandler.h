#pragma once

#include "library/LevelManagement/Controller/AbstractProgressionHandler.h"

namespace LibraryOrlix::LevelManagement::Controller
{

// A progression handler for builds without that analytics back end: every
// report is dropped.
class LumaqProgressionHandler final : public AbstractProgressionHandler
{
    VL_COMPONENT(LumaqProgressionHandler)
public:
    void OnLevelProgression(const Model::AbstractLevel& /*level*/, EProgressionStatus /*status*/) override {}
    void OnDesignEvent(const std::string& /*eventName*/) override {}
    void OnDesignEvent(const std::string& /*eventName*/, float /*value*/) override {}
};

} // namespace LibraryOrlix::LevelManagement::Controller
