#pragma once

#include "engine/container/TypeName.h"
#include "engine/scene/Ref.h"

namespace LibraryOrlix::LevelManagement::Model
{
class AbstractLevel;
}

namespace LibraryOrlix::LevelManagement::Signals
{

// A level ended, won or lost; declared in the main context.
class LevelFinishedSignal
{
public:
    VL_TYPE_NAME(LevelFinishedSignal);

    LevelFinishedSignal(Engine::Ref<Model::AbstractLevel> level, bool success)
        : mLevel(level), mSuccess(success)
    {
    }

    const Engine::Ref<Model::AbstractLevel>& Level() const { return mLevel; }
    bool Success() const { return mSuccess; }

private:
    Engine::Ref<Model::AbstractLevel> mLevel;
    bool mSuccess;
};

} // namespace LibraryOrlix::LevelManagement::Signals
