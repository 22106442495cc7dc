#pragma once

#include "engine/audio/AudioClip.h"

#include <filesystem>
#include <string>

namespace Engine
{

// Decodes a WAV or Ogg Vorbis file (anything libsndfile reads) of one or two
// channels. Returns null, with a warning in the log, when the file is missing,
// unreadable or has more channels. Float files are scaled to full 16-bit range.
AudioClipPtr DecodeAudioFile(const std::filesystem::path& path, std::string clipName);

} // namespace Engine
