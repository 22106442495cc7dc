#pragma once

#include "SfxParams.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Sfx
{

// The WAV file a parameter file renders to.
std::vector<std::uint8_t> RenderToWav(const SoundFile& sound);

// Reads and renders one parameter file. Throws std::runtime_error on errors.
std::vector<std::uint8_t> RenderFileToWav(const std::filesystem::path& parameterFile);

// The parameter files of a folder (*.json), sorted by name; each renders to
// <stem>.wav.
std::vector<std::filesystem::path> ListSoundFiles(const std::filesystem::path& folder);

} // namespace Sfx
