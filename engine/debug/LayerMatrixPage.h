#pragma once

#include <memory>

namespace Engine
{

class DebugPage;
class LayerTable;
class PhysicsSystem;

// The "Layers" tab of the console: for every pair of named layers whether
// they collide, read from and written to the running physics world (a
// change lasts until the next start; the file stays as it is), and each of
// the project's query masks, read-only.
std::shared_ptr<DebugPage> MakeLayerMatrixPage(PhysicsSystem& physics, const LayerTable& layers);

} // namespace Engine
