#pragma once

#include "library/LevelManagement/View/AbstractIncreaseView.h"

namespace LibraryOrlix::LevelManagement::View
{

// The level number as an element: shown with the current level, or — when
// ShowLevelIncreased was set — with the level before, then popping to the
// current one once the element is in (and the flag cleared).
class AbstractLevelIncreaseView : public AbstractIncreaseView
{
public:
    bool ShowLevelIncreased() const { return showLevelIncreased; }
    void SetShowLevelIncreased(bool value) { showLevelIncreased = value; }

    Engine::Promise<> OnPreToggle(bool toggle, bool instantly) override;
    Engine::Promise<> OnPostToggle(bool toggle, bool instantly) override;

private:
    bool showLevelIncreased = false;
};

} // namespace LibraryOrlix::LevelManagement::View
