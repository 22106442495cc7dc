#pragma once

#include "engine/render/Mesh.h"
#include "engine/scenes/LoadError.h"

#include <string>
#include <string_view>

namespace Engine
{

// Mesh assets made from the built-in shapes: "Primitives/<Name>" needs no
// file (the unit shapes of Primitives), and a JSON file of kind "mesh"
// either sizes one shape or puts several together with the mesh builder
// (format in engine/render/README.md). glTF props are read by GltfFile.
namespace MeshFile
{
// The unit shape named by a "Primitives/<Name>" path; null for other paths.
MeshPtr Primitive(std::string_view path);

// Null with every problem in `errors` when the text is not a valid mesh file.
MeshPtr Read(std::string_view text, const std::string& file, LoadErrors& errors);

// What a mesh that cannot be read draws as: a unit box in magenta vertex
// colours, so the mistake shows where the prop should be.
MeshPtr Missing();
} // namespace MeshFile

} // namespace Engine
