#pragma once

#include "engine/render/Bounds.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"

namespace Engine
{

// Soft round shadows laid flat under characters where the quality level
// trades their real shadows for them: a blended quad of a few pixels'
// worth of fill each instead of every body drawn again into the shadow map.
class BlobShadows
{
public:
    BlobShadows();

    // A blob under `bounds` (the caster's posed box in world space), on the
    // plane of its lowest point, as dark as the light's shadows.
    void Add(const Bounds& bounds, int layer, float shadowStrength, std::vector<SpriteDraw>& sprites) const;

    const MaterialPtr& GetMaterial() const { return mMaterial; }

private:
    MaterialPtr mMaterial;
};

} // namespace Engine
