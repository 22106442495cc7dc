/*
 * Fills the two level labels of a progress bar; both come from one number, so each update leaves
 * them one apart.
 */
#include "library/LevelManagement/View/LevelProgressView.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/ui/text/Text.h"

#include <string>

namespace LibraryOrlix::LevelManagement::View
{

void LevelProgressView::Reflect(Engine::FieldVisitor& visitor)
{
    ProgressView::Reflect(visitor);
    Engine::Field(visitor, "nextLevelText", nextLevelText);
    Engine::Field(visitor, "currentLevelText", currentLevelText);
}

void LevelProgressView::OnUpdateCurrentLevel(int level)
{
    // Each label is checked on its own, so a bar may have just one; level 4 gives "4" and "5".
    if (currentLevelText)
        currentLevelText->SetText(std::to_string(level));
    if (nextLevelText)
        nextLevelText->SetText(std::to_string(level + 1));
}

} // namespace LibraryOrlix::LevelManagement::View

VL_REGISTER_COMPONENT(LibraryOrlix::LevelManagement::View::LevelProgressView);
