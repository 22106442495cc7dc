#pragma once

namespace Engine
{

class Resources;

// Makes materials, meshes and textures loadable by path for scene and
// template fields (every Resources gets them; see engine/render/README.md
// for the formats). Paths:
//   Material  "Materials/Crate"        -> assets/Materials/Crate.json
//   Mesh      "Primitives/Box"         -> the unit shape, no file
//             "Meshes/Turret"          -> assets/Meshes/Turret.json (kind "mesh")
//             "Props/Barrel.glb"       -> a glTF 2.0 file (.gltf or .glb)
//   Texture   "Textures/Grid"          -> assets/Textures/Grid.png (or a path with its extension)
void RegisterRenderAssets(Resources& resources);

} // namespace Engine
