/*
 * Supplies the old and new level labels by formatting LevelProgression, read afresh on each call.
 */
#include "library/LevelManagement/View/LevelIncreaseView.h"

#include "library/LevelManagement/Controller/DefaultLevelManagementController.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"

#include <fmt/format.h>

namespace LibraryOrlix::LevelManagement::View
{

void LevelIncreaseView::Inject(Engine::Injection& injection)
{
    AbstractLevelIncreaseView::Inject(injection);
    injection.Optional(levels);
}

int LevelIncreaseView::LevelProgression() const
{
    // With no controller bound the progression counts as 1, giving "level 0" and then "level 1".
    return levels ? levels->LevelProgression() : 1;
}

std::string LevelIncreaseView::GetCurrentText()
{
    // One less than the current level: at progression 5 this is "level 4".
    return fmt::format(fmt::runtime(cFormat), LevelProgression() - 1);
}

std::string LevelIncreaseView::GetUpdatedText()
{
    return fmt::format(fmt::runtime(cFormat), LevelProgression());
}

} // namespace LibraryOrlix::LevelManagement::View

VL_REGISTER_COMPONENT(LibraryOrlix::LevelManagement::View::LevelIncreaseView);
