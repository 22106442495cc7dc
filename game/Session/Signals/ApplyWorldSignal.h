#pragma once

#include "game/World/WorldStylingModel.h"

#include "engine/container/TypeName.h"

namespace DefaultNamespace
{

// A level took on a world's style (its props restyle); declared in the
// level's context, nobody has to listen.
class ApplyWorldSignal
{
public:
    VL_TYPE_NAME(ApplyWorldSignal);

    explicit ApplyWorldSignal(Game::Scripts::World::WorldStylingModel model) : mModel(std::move(model)) {}

    const Game::Scripts::World::WorldStylingModel& WorldStylingModel() const { return mModel; }

private:
    Game::Scripts::World::WorldStylingModel mModel;
};

} // namespace DefaultNamespace
