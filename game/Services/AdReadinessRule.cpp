/*
 * Converts an ad readiness rule from text to fields and back. Parse splits the text at the first
 * colon into a head and a rest; a form that fails its test falls through to the one error message
 * at the end.
 */
#include "game/Services/AdReadinessRule.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace DefaultNamespace
{

namespace
{
template <class T>
bool ParseNumber(std::string_view text, T& value)
{
    if (text.empty())
        return false;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "5s" parses as 5 but stops at the s, so it is refused.
    return status == std::errc() && end == text.data() + text.size();
}
} // namespace

std::optional<AdReadinessRule> AdReadinessRule::Parse(std::string_view text, std::string& error)
{
    AdReadinessRule rule;
    const std::size_t colon = text.find(':');
    const std::string_view head = text.substr(0, colon);
    const std::string_view rest =
        colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1);
    // "always:" is refused too, since its colon was found.
    if (head == "always" && colon == std::string_view::npos)
        return rule;
    if (head == "never" && colon == std::string_view::npos)
    {
        rule.kind = EKind::Never;
        return rule;
    }
    // from_chars accepts "inf" and "nan", hence the isfinite test.
    if (head == "after" && ParseNumber(rest, rule.seconds) && std::isfinite(rule.seconds) &&
        rule.seconds >= 0.0)
    {
        rule.kind = EKind::AfterSeconds;
        return rule;
    }
    if (head == "random")
    {
        rule.kind = EKind::Random;
        const std::size_t second = rest.find(':');
        // For "random:42:0.25" the rest is "42:0.25" and second is 2, giving seed 42 and chance
        // 0.25. Without a second colon the whole rest is the seed and chance stays 0.5.
        const std::string_view seed = rest.substr(0, second);
        const bool seedOk = ParseNumber(seed, rule.seed);
        const bool chanceOk =
            second == std::string_view::npos ||
            (ParseNumber(rest.substr(second + 1), rule.chance) && rule.chance >= 0.0 && rule.chance <= 1.0);
        if (seedOk && chanceOk)
            return rule;
    }
    error = fmt::format("unknown ad readiness \"{}\" (use always, never, after:SECONDS, random:SEED or "
                        "random:SEED:CHANCE)",
                        text);
    return std::nullopt;
}

std::string AdReadinessRule::Text() const
{
    switch (kind)
    {
    case EKind::Always:
        return "always";
    case EKind::Never:
        return "never";
    case EKind::AfterSeconds:
        return fmt::format("after:{}", seconds);
    case EKind::Random:
        // The chance is written even when the input left it out: "random:7" comes back as
        // "random:7:0.5".
        return fmt::format("random:{}:{}", seed, chance);
    }
    return "always";
}

} // namespace DefaultNamespace
