#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipCache.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSourceId.h"
#include "engine/host/IAudioSystem.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace Engine
{

namespace Detail
{
class IAudioBackend;
}

// The game's one audio device: clips, sources, one-shots, the listener and
// pausing everything. It opens the best output it can (see EAudioOutput) and
// never fails to start: with no usable device it runs silent, and the game
// cannot tell except through Output().
//
// Main thread only. Update() once per frame with the unscaled frame time: the
// service is the runtime's audio stage (Runtime::SetAudio).
// Using a destroyed source handle is reported as a misuse and ignored.
class AudioService : public IAudioSystem
{
public:
    explicit AudioService(const AudioSettings& settings = {});
    // For tests and tools: an already opened backend.
    AudioService(const AudioSettings& settings, std::unique_ptr<Detail::IAudioBackend> backend);
    ~AudioService() override;
    AudioService(const AudioService&) = delete;
    AudioService& operator=(const AudioService&) = delete;

    EAudioOutput Output() const;
    // Human-readable name of the output ("OpenAL Soft", "silent", ...).
    std::string OutputName() const;

    // Cached by name, misses included (see AudioClipCache). Null when missing.
    AudioClipPtr LoadClip(std::string_view resourceName);
    const AudioClipCache& Clips() const { return mClips; }

    // Sources: a source plays one clip at a time, 2D (centred) unless given a
    // position. Defaults: no clip, volume 1, pitch 1, no loop.
    [[nodiscard]] AudioSourceId CreateSource();
    void DestroySource(AudioSourceId source);
    bool IsValid(AudioSourceId source) const;
    std::size_t SourceCount() const { return mLiveSources; }

    // Changing the clip stops the source.
    void SetClip(AudioSourceId source, AudioClipPtr clip);
    AudioClipPtr Clip(AudioSourceId source) const;
    // Clamped to [0, 1].
    void SetVolume(AudioSourceId source, float volume);
    float Volume(AudioSourceId source) const;
    // Playback speed (and so pitch) factor, clamped to [cMinPitch, cMaxPitch].
    void SetPitch(AudioSourceId source, float pitch);
    float Pitch(AudioSourceId source) const;
    void SetLoop(AudioSourceId source, bool loop);
    bool Loop(AudioSourceId source) const;
    // Makes the source spatial at a world position; SetSpatial(false) makes
    // it 2D again.
    void SetPosition(AudioSourceId source, const glm::vec3& position);
    void SetSpatial(AudioSourceId source, bool spatial);

    // Starts the clip from its beginning (also when paused or already
    // playing). Nothing happens without a clip.
    void Play(AudioSourceId source);
    void Stop(AudioSourceId source);
    // Pause keeps the position; Resume continues a paused source and does
    // nothing to one that is not paused.
    void Pause(AudioSourceId source);
    void Resume(AudioSourceId source);
    // False while paused.
    bool IsPlaying(AudioSourceId source) const;
    bool IsPaused(AudioSourceId source) const;

    // Fire and forget, 2D. Returns false when there is no clip or no voice
    // could be had. Beyond maxOneShots the oldest one-shot is cut.
    bool PlayOneShot(const AudioClipPtr& clip, float volume = 1.0f, float pitch = 1.0f);
    std::size_t ActiveOneShotCount() const { return mOneShots.size(); }

    void SetListener(const AudioListener& listener);
    const AudioListener& Listener() const { return mListener; }

    // Pauses everything that is playing now (sources and one-shots) and
    // remembers what it paused; ResumeAll continues exactly those that are
    // still paused. Anything played in between plays normally. Repeated
    // PauseAll calls keep the first set.
    void PauseAll();
    void ResumeAll();
    bool IsAllPaused() const { return mAllPaused; }

    // Once per frame: reclaims finished one-shots, releases clip data nobody
    // uses, and for the loopback and silent outputs lets their clock advance.
    void Update(float unscaledDeltaSeconds) override;

    // Expires when the service is destroyed: components that keep a pointer
    // to the service check it before every use.
    std::weak_ptr<const void> LifetimeToken() const { return mAlive; }

    static constexpr float cMinPitch = 0.01f;
    static constexpr float cMaxPitch = 8.0f;

private:
    struct Source
    {
        std::uint32_t generation = 1;
        bool alive = false;
        std::uint32_t voice = 0;
        AudioClipPtr clip;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool spatial = false;
        glm::vec3 position{0.0f};
        bool pausedByPauseAll = false;
    };
    struct OneShot
    {
        std::uint32_t voice = 0;
        bool pausedByPauseAll = false;
    };

    Source* Find(AudioSourceId source, const char* operation);
    const Source* Find(AudioSourceId source, const char* operation) const;
    void CheckThread() const;
    std::uint32_t TakeOneShotVoice();

    std::unique_ptr<Detail::IAudioBackend> mBackend;
    AudioClipCache mClips;
    int mMaxOneShots;
    std::vector<Source> mSources;
    std::vector<std::uint32_t> mFreeSlots;
    std::size_t mLiveSources = 0;
    std::vector<OneShot> mOneShots;
    std::vector<std::uint32_t> mIdleOneShotVoices;
    AudioListener mListener;
    bool mAllPaused = false;
    std::thread::id mThread;
    std::shared_ptr<const int> mAlive = std::make_shared<const int>(0);
};

} // namespace Engine
