/*
 * Reflects the filter's mesh together with its asset path as one field.
 */
#include "engine/render/MeshFilter.h"

#include "engine/render/AssetField.h"

namespace Engine
{

void MeshFilter::Reflect(FieldVisitor& visitor)
{
    AssetField(visitor, "mesh", mMesh, mPath);
}

} // namespace Engine
