/*
 * Joins the parser, the synthesis and the WAV encoder: a parameter file is read whole, parsed,
 * rendered as effect or music, and encoded at the sample rate set in that branch. A separate
 * function lists the parameter files of a folder.
 */
#include "SfxRender.h"

#include "SfxMusic.h"
#include "SfxSynth.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Sfx
{

std::vector<std::uint8_t> RenderToWav(const SoundFile& sound)
{
    if (sound.isMusic)
        return EncodeWav16(RenderMusic(sound.music), sound.music.sampleRate);
    return EncodeWav16(RenderEffect(sound.effect), sound.effect.sampleRate);
}

std::vector<std::uint8_t> RenderFileToWav(const std::filesystem::path& parameterFile)
{
    std::ifstream in(parameterFile);
    if (!in)
        throw std::runtime_error("cannot read " + parameterFile.string());
    std::stringstream text;
    text << in.rdbuf();
    // Parse errors carry only the file name, not its folder.
    return RenderToWav(ParseSoundFile(text.str(), parameterFile.filename().string()));
}

std::vector<std::filesystem::path> ListSoundFiles(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    // directory_iterator gives no fixed order, so the sort makes it repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace Sfx
