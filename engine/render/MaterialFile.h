#pragma once

#include "engine/render/Material.h"
#include "engine/scenes/LoadError.h"

#include <functional>
#include <string>
#include <string_view>

namespace Engine
{

// Material assets: JSON files of kind "material" naming a shader and its
// properties (format in engine/render/README.md). Each file is one shared
// Material; renderers that want their own copy ask for it as before.
namespace MaterialFile
{
// Resolves a texture path a material names: null with `error` when it
// cannot be had.
using TextureLookup = std::function<TexturePtr(const std::string& path, std::string& error)>;

// Null with every problem in `errors` (file and JSON path) when the text is
// not a valid material: an unknown shader, a property the shader does not
// read, a value of the wrong kind, a texture that cannot be read.
MaterialPtr Read(std::string_view text, const std::string& file, const TextureLookup& textures,
                 LoadErrors& errors);

// What a broken material draws with: plain magenta, so it shows.
MaterialPtr Missing();
} // namespace MaterialFile

} // namespace Engine
