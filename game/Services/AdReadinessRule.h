#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace DefaultNamespace
{

// When the simulated channel has an ad of a tag ready, written as text so
// the command line, the settings asset and the debug page share one form:
//   "always"          every request finds an ad
//   "never"           no ad ever loads (a device without fill)
//   "after:N"         N seconds of game time after start, and again N
//                     seconds after each ad of that tag was shown
//   "random:SEED"     each load succeeds with probability 1/2, drawn from a
//   "random:SEED:P"   source seeded with SEED (probability P in [0, 1])
struct AdReadinessRule
{
    enum class EKind
    {
        Always,
        Never,
        AfterSeconds,
        Random,
    };

    EKind kind = EKind::Always;
    double seconds = 0.0;
    std::uint64_t seed = 0;
    double chance = 0.5;

    // Refuses anything else with a message naming the accepted forms.
    static std::optional<AdReadinessRule> Parse(std::string_view text, std::string& error);
    std::string Text() const;
};

} // namespace DefaultNamespace
