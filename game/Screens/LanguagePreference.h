#pragma once

#include <string>
#include <string_view>

namespace Engine
{
class Localization;
class Preferences;
} // namespace Engine

namespace DefaultNamespace
{

// The language the player picked in the settings panel, kept in the
// preferences so the next launch — its loader included — speaks it. With
// nothing stored, or a language this build has no table for, the game
// speaks Chinese.
class LanguagePreference
{
public:
    static constexpr std::string_view cKey = "language";
    static constexpr std::string_view cDefaultLanguage = "zh-CN";

    // The stored choice, or the default (never a language without a table).
    static std::string Stored(const Engine::Preferences& preferences,
                              const Engine::Localization& localization);
    // Switches the running game to the stored choice.
    static void Apply(const Engine::Preferences& preferences, Engine::Localization& localization);
    // Switches to `language` and stores it at once; false (nothing changes,
    // nothing stored) for a language without a table.
    static bool Choose(Engine::Preferences& preferences, Engine::Localization& localization,
                       std::string_view language);
};

} // namespace DefaultNamespace
