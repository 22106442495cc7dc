/*
 * Stands in for a sound device by tracking, for each voice, a state and a position in its clip.
 * Play() starts the position at zero, Update() moves it on by the time it is given, and State()
 * reports when the clip has run out. No clock or thread is involved, so without calls to Update()
 * a playing voice never ends. Except in DestroyVoice(), looking up an unknown voice id throws.
 */
#include "engine/audio/detail/IAudioBackend.h"

#include <cmath>
#include <unordered_map>

namespace Engine::Detail
{
namespace
{

// Plays to nowhere but keeps time: a voice plays for its clip's length
// divided by its pitch, measured in the deltas given to Update. That keeps
// the game's "wait until the sound has ended" logic working, deterministically.
class SilentBackend final : public IAudioBackend
{
public:
    EAudioOutput Output() const override { return EAudioOutput::Silent; }
    std::string Name() const override { return "silent"; }

    std::uint32_t CreateVoice() override
    {
        // Incremented before use, so the first id is 1 and 0 stays free to mean failure.
        const std::uint32_t id = ++mLastId;
        mVoices.emplace(id, Voice{});
        return id;
    }
    void DestroyVoice(std::uint32_t voice) override { mVoices.erase(voice); }

    void SetClip(std::uint32_t voice, const AudioClipPtr& clip) override
    {
        Voice& v = mVoices.at(voice);
        v.state = EVoiceState::Stopped;
        v.clip = clip;
        v.frame = 0.0;
    }
    void SetGain(std::uint32_t, float) override {}
    void SetPitch(std::uint32_t voice, float pitch) override
    {
        // A NaN pitch would end the clip at once; keep the last good one.
        if (std::isfinite(pitch))
            mVoices.at(voice).pitch = pitch;
    }
    void SetLoop(std::uint32_t voice, bool loop) override { mVoices.at(voice).loop = loop; }
    void SetSpatial(std::uint32_t, bool, const glm::vec3&) override {}

    void Play(std::uint32_t voice) override
    {
        Voice& v = mVoices.at(voice);
        v.frame = 0.0;
        // A missing or empty clip never enters Playing. Update() relies on this when it reads the
        // clip and divides by its length.
        v.state = v.clip && v.clip->FrameCount() > 0 ? EVoiceState::Playing : EVoiceState::Stopped;
    }
    void Stop(std::uint32_t voice) override
    {
        Voice& v = mVoices.at(voice);
        v.state = EVoiceState::Stopped;
        v.frame = 0.0;
    }
    void Pause(std::uint32_t voice) override
    {
        Voice& v = mVoices.at(voice);
        // Only a playing voice can be paused, and the position is kept for Resume().
        if (v.state == EVoiceState::Playing)
            v.state = EVoiceState::Paused;
    }
    void Resume(std::uint32_t voice) override
    {
        Voice& v = mVoices.at(voice);
        if (v.state == EVoiceState::Paused)
            v.state = EVoiceState::Playing;
    }
    EVoiceState State(std::uint32_t voice) const override { return mVoices.at(voice).state; }

    void SetListener(const AudioListener&) override {}

    void Update(float dt) override
    {
        if (dt <= 0.0f)
            return;
        for (auto& [id, v] : mVoices)
        {
            if (v.state != EVoiceState::Playing)
                continue;
            const double frames = static_cast<double>(v.clip->FrameCount());
            // Seconds times pitch times sample rate gives frames: 0.25 s at pitch 2 and 44100 Hz
            // adds 22050, so a one-second clip ends after two such steps. A pitch change affects
            // only the steps that follow it.
            v.frame += static_cast<double>(dt) * v.pitch * v.clip->SampleRate();
            if (v.frame < frames)
                continue;
            if (v.loop)
                v.frame = std::fmod(v.frame, frames);
            else
            {
                v.frame = 0.0;
                v.state = EVoiceState::Stopped;
            }
        }
    }

private:
    struct Voice
    {
        AudioClipPtr clip;
        float pitch = 1.0f;
        bool loop = false;
        EVoiceState state = EVoiceState::Stopped;
        // Position in the clip, in frames; fractional, so that small steps add up without
        // rounding.
        double frame = 0.0;
    };

    std::unordered_map<std::uint32_t, Voice> mVoices;
    std::uint32_t mLastId = 0;
};

} // namespace

std::unique_ptr<IAudioBackend> CreateSilentBackend()
{
    return std::make_unique<SilentBackend>();
}

} // namespace Engine::Detail
