#pragma once

#include <string>
#include <string_view>

namespace Engine
{
class Localization;
}

namespace DefaultNamespace
{

// The career catalogue's names and descriptions are authored in Chinese;
// the phrase tables may carry them in the player's language under
// "Career/Name/<ID>" and "Career/Desc/<ID>". Without a phrase the
// catalogue's own text shows. The shop's messages are phrases too.
struct CareerTexts
{
    static std::string GoalName(Engine::Localization* texts, int ID, const std::string& authored);
    static std::string GoalDesc(Engine::Localization* texts, int ID, const std::string& authored);
    // The phrase for `key`, or `fallback` when there is none.
    static std::string Phrase(Engine::Localization* texts, std::string_view key, std::string_view fallback);
};

} // namespace DefaultNamespace
