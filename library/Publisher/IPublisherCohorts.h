#pragma once

#include <string>

namespace LibraryOrlix::Publisher
{

// The publisher SDK's A/B test: the cohort this install plays in.
class IPublisherCohorts
{
public:
    virtual ~IPublisherCohorts() = default;

    virtual std::string PlayerCohort() = 0;
    virtual void ShowCohortDebugWindow() = 0;
};

} // namespace LibraryOrlix::Publisher
