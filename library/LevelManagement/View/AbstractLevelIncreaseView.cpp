/*
 * Chooses the text before the element toggles in and, when an increase is pending, runs Play
 * afterwards.
 */
#include "library/LevelManagement/View/AbstractLevelIncreaseView.h"

#include "engine/ui/text/Text.h"

namespace LibraryOrlix::LevelManagement::View
{

Engine::Promise<> AbstractLevelIncreaseView::OnPreToggle(bool toggle, bool /*instantly*/)
{
    if (toggle && levelText)
        levelText->SetText(showLevelIncreased ? GetCurrentText() : GetUpdatedText());
    return Engine::Resolved();
}

Engine::Promise<> AbstractLevelIncreaseView::OnPostToggle(bool toggle, bool /*instantly*/)
{
    if (toggle && showLevelIncreased)
    {
        // Cleared before Play, so the next toggle in shows the updated text without popping.
        showLevelIncreased = false;
        return Play();
    }
    return Engine::Resolved();
}

} // namespace LibraryOrlix::LevelManagement::View
