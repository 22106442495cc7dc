/*
 * Reads, applies and saves the chosen language, checking a stored code against the localization's
 * phrase tables before it is used.
 */
#include "game/Screens/LanguagePreference.h"

#include "engine/localization/Localization.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"

namespace DefaultNamespace
{

std::string LanguagePreference::Stored(const Engine::Preferences& preferences,
                                       const Engine::Localization& localization)
{
    const std::string stored = preferences.GetString(cKey, cDefaultLanguage);
    if (localization.Table(stored))
        return stored;
    // With no stored value GetString already returned the default, so only a differing stored code
    // is worth a warning.
    if (stored != cDefaultLanguage)
        Engine::Log::Warning("[LanguagePreference] No phrase table for the stored language \"{}\"", stored);
    return std::string(cDefaultLanguage);
}

void LanguagePreference::Apply(const Engine::Preferences& preferences, Engine::Localization& localization)
{
    const std::string language = Stored(preferences, localization);
    if (localization.Language() != language)
        localization.SetLanguage(language);
}

bool LanguagePreference::Choose(Engine::Preferences& preferences, Engine::Localization& localization,
                                std::string_view language)
{
    // The switch comes first, so a language that SetLanguage refuses is never written to the
    // preferences.
    if (!localization.SetLanguage(language))
        return false;
    preferences.SetString(cKey, language);
    preferences.Save();
    return true;
}

} // namespace DefaultNamespace
