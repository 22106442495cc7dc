/*
 * Turns resource names into shared clips. Get answers from the map when it can; otherwise it
 * refuses unsafe names, probes the paths from Candidates and hands the first existing file to the
 * decoder. Whatever comes out, null included, is stored under the requested name, so later
 * requests skip the disk.
 */
#include "engine/audio/AudioClipCache.h"

#include "engine/content/ResourcePath.h"

#include "engine/audio/AudioFile.h"
#include "engine/log/Log.h"

#include <system_error>

namespace Engine
{
namespace
{
bool EndsWith(std::string_view text, std::string_view tail)
{
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool HasKnownExtension(std::string_view name)
{
    // The match is case-sensitive: "hit.WAV" counts as having no extension and is tried as
    // "hit.WAV.wav".
    return EndsWith(name, ".wav") || EndsWith(name, ".ogg");
}
} // namespace

AudioClipCache::AudioClipCache(std::filesystem::path root, Decoder decoder)
    : mRoot(std::move(root)), mDecoder(decoder ? std::move(decoder) : Decoder(&DecodeAudioFile))
{
}

bool AudioClipCache::IsSafeResourceName(std::string_view name)
{
    return IsSafeResourcePath(name);
}

std::vector<std::filesystem::path> AudioClipCache::Candidates(std::string_view name) const
{
    if (!IsSafeResourceName(name))
        return {};
    const std::filesystem::path base = mRoot / std::filesystem::path(std::string(name));
    if (HasKnownExtension(name))
        return {base};
    // Appends to the whole string instead of replacing an extension, so "hit.v2" becomes
    // "hit.v2.wav" and keeps its dot.
    return {std::filesystem::path(base.string() + ".wav"), std::filesystem::path(base.string() + ".ogg")};
}

bool AudioClipCache::Contains(std::string_view name) const
{
    return mEntries.find(std::string(name)) != mEntries.end();
}

AudioClipPtr AudioClipCache::Get(std::string_view name)
{
    const std::string key(name);
    if (auto found = mEntries.find(key); found != mEntries.end())
        return found->second;

    ++mLoadCount;
    AudioClipPtr clip;
    if (!IsSafeResourceName(name))
    {
        Log::WarningFrom("AudioClipCache",
                         "refusing clip name '{}': use a relative name such as \"Audio/hit\"", key);
    }
    else
    {
        const std::vector<std::filesystem::path> candidates = Candidates(name);
        for (const auto& path : candidates)
        {
            // With the error_code overload a failed probe counts as "not a file" instead of
            // throwing.
            std::error_code error;
            if (std::filesystem::is_regular_file(path, error))
            {
                clip = mDecoder(path, key);
                // The first existing file decides: if the .wav does not decode, the .ogg is not
                // tried.
                break;
            }
        }
        if (!clip)
            Log::WarningFrom("AudioClipCache", "no clip '{}' (looked for {}.wav and .ogg); it stays silent",
                             key, (mRoot / key).string());
    }
    mEntries.emplace(key, clip);
    return clip;
}

} // namespace Engine
