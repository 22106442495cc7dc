/*
 * Turns an extra into the text announced for it. The localized lookup builds a phrase key, asks
 * the localization tables for it, and falls back on the built-in text when they have no such
 * phrase. Both switches go without a default, so an extra added to the enum needs a case in each
 * or it yields an empty string.
 */
#include "game/Opponents/ExtraStr.h"

#include "engine/localization/Localization.h"

namespace DefaultNamespace
{

std::string ExtraStr::GetStrByType(ExtraType extraType)
{
    switch (extraType)
    {
    case ExtraType::quietkill:
        return std::string(quietKill);
    case ExtraType::multiKill:
        return std::string(multiKill);
    case ExtraType::avoidBullet:
        return std::string(avoidBullet);
    case ExtraType::boomKill:
        return std::string(boomKill);
    case ExtraType::defend:
        return std::string(defend);
    case ExtraType::speedUp:
        return std::string(speedUp);
    case ExtraType::atkSpeed:
        return std::string(atkSpeed);
    case ExtraType::normal:
        break;
    }
    return {};
}

std::string ExtraStr::PhraseKey(ExtraType extraType)
{
    switch (extraType)
    {
    // The key has a capital K where the enumerator has none, so keys cannot be derived from the
    // enumerator names.
    case ExtraType::quietkill:
        return "Extras/quietKill";
    case ExtraType::multiKill:
        return "Extras/multiKill";
    case ExtraType::avoidBullet:
        return "Extras/avoidBullet";
    case ExtraType::boomKill:
        return "Extras/boomKill";
    case ExtraType::defend:
        return "Extras/defend";
    case ExtraType::speedUp:
        return "Extras/speedUp";
    case ExtraType::atkSpeed:
        return "Extras/atkSpeed";
    case ExtraType::normal:
        break;
    }
    return {};
}

std::string ExtraStr::GetLocalizedStrByType(ExtraType extraType, Engine::Localization& localization)
{
    const std::string key = PhraseKey(extraType);
    // An extra without a key, such as normal, ends here before the tables are asked.
    if (key.empty())
        return {};
    return localization.HasPhrase(key) ? localization.Translate(key) : GetStrByType(extraType);
}

} // namespace DefaultNamespace
