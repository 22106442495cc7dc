#pragma once

#include "library/Miscellaneous/View/ProgressView.h"

namespace Engine
{
class Text;
}

namespace LibraryOrlix::LevelManagement::View
{

// A progress bar between the current level's number and the next one's.
class LevelProgressView : public Miscellaneous::View::ProgressView
{
    VL_COMPONENT(LevelProgressView)
public:
    void Reflect(Engine::FieldVisitor& visitor) override;

    void SetCurrentLevel(int level) { OnUpdateCurrentLevel(level); }
    void UpdateCurrentLevel(int level) { OnUpdateCurrentLevel(level); }

    Engine::Ref<Engine::Text> nextLevelText;
    Engine::Ref<Engine::Text> currentLevelText;

protected:
    void OnUpdateCurrentLevel(int level) override;
};

} // namespace LibraryOrlix::LevelManagement::View
