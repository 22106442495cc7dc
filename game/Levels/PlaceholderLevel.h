#pragma once

#include "library/LevelManagement/Model/AbstractLevel.h"

namespace DefaultNamespace
{

// The root of the placeholder level scenes: a level with no behaviour of its
// own beyond the catalogue's (start, finish, reports). It lets the catalogue,
// loading and progression run end to end until the real level runtime takes
// its place in the level scenes.
class PlaceholderLevel final : public LibraryOrlix::LevelManagement::Model::AbstractLevel
{
    VL_COMPONENT(PlaceholderLevel)
};

} // namespace DefaultNamespace
