#pragma once

#include "engine/audio/AudioClip.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine
{

// Clips by resource name, loaded on first request and kept for the whole run.
// A name that found nothing is remembered too and never looked up again, so a
// missing sound costs one disk probe, not one per play request.
//
// Resource names are relative, '/'-separated, without extension:
// "Audio/hit" is <root>/Audio/hit.wav, else <root>/Audio/hit.ogg. A name that
// already ends in .wav or .ogg is taken as it is. Names that could leave the
// root (absolute, "..", backslashes) are refused as misses.
class AudioClipCache
{
public:
    using Decoder = std::function<AudioClipPtr(const std::filesystem::path& path, std::string name)>;

    // The decoder defaults to DecodeAudioFile.
    explicit AudioClipCache(std::filesystem::path root, Decoder decoder = {});

    AudioClipPtr Get(std::string_view resourceName);

    bool Contains(std::string_view resourceName) const;
    // How many names were looked up on disk (hits and misses).
    std::size_t LoadCount() const { return mLoadCount; }
    const std::filesystem::path& Root() const { return mRoot; }

    static bool IsSafeResourceName(std::string_view resourceName);
    // The files tried for a name, in order.
    std::vector<std::filesystem::path> Candidates(std::string_view resourceName) const;

private:
    std::filesystem::path mRoot;
    Decoder mDecoder;
    std::unordered_map<std::string, AudioClipPtr> mEntries;
    std::size_t mLoadCount = 0;
};

} // namespace Engine
