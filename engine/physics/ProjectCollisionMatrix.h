#pragma once

#include "engine/physics/CollisionMatrix.h"

namespace Engine
{

class LayerTable;

// The collision matrix the project's layer table authors, in the form the
// physics world takes.
CollisionMatrix ProjectCollisionMatrix(const LayerTable& layers);

} // namespace Engine
