/*
 * Looks up career wording in the phrase tables by a key built from the goal's ID, falling back to
 * the text passed in.
 */
#include "game/Career/CareerTexts.h"

#include "engine/localization/Localization.h"

namespace DefaultNamespace
{

std::string CareerTexts::Phrase(Engine::Localization* texts, std::string_view key, std::string_view fallback)
{
    // A null table is allowed and simply yields the fallback.
    if (texts && texts->HasPhrase(key))
        return texts->Translate(key);
    return std::string(fallback);
}

std::string CareerTexts::GoalName(Engine::Localization* texts, int ID, const std::string& authored)
{
    return Phrase(texts, "Career/Name/" + std::to_string(ID), authored);
}

std::string CareerTexts::GoalDesc(Engine::Localization* texts, int ID, const std::string& authored)
{
    return Phrase(texts, "Career/Desc/" + std::to_string(ID), authored);
}

} // namespace DefaultNamespace
