/*
 * Clears, in a default CollisionMatrix, each layer pair the table says does not collide.
 */
#include "engine/physics/ProjectCollisionMatrix.h"

#include "engine/scene/LayerTable.h"

namespace Engine
{

CollisionMatrix ProjectCollisionMatrix(const LayerTable& layers)
{
    CollisionMatrix matrix;
    // Starting b at a visits each unordered pair once, a layer with itself included.
    for (int a = 0; a < LayerTable::cCount; ++a)
        for (int b = a; b < LayerTable::cCount; ++b)
            if (!layers.Collides(a, b))
                matrix.SetCollides(a, b, false);
    return matrix;
}

} // namespace Engine
