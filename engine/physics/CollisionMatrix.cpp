/*
 * Switches a layer pair on or off in both rows, which keeps the matrix symmetric: SetCollides(2,
 * 5, false) clears bit 5 of row 2 and bit 2 of row 5.
 */
#include "engine/physics/CollisionMatrix.h"

#include "engine/core/Assert.h"

namespace Engine
{

void CollisionMatrix::SetCollides(int layerA, int layerB, bool collides)
{
    if (!VL_VERIFY(layerA >= 0 && layerA < 32 && layerB >= 0 && layerB < 32,
                   "CollisionMatrix: layers are 0..31, got {} and {}", layerA, layerB))
        return;
    const auto a = static_cast<std::size_t>(layerA);
    const auto b = static_cast<std::size_t>(layerB);
    if (collides)
    {
        mRows[a] |= 1u << b;
        mRows[b] |= 1u << a;
    }
    else
    {
        mRows[a] &= ~(1u << b);
        mRows[b] &= ~(1u << a);
    }
}

} // namespace Engine
