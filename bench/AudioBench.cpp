// Figures of the audio service: what loading the game's clips costs at
// start-up, and what a frame of audio costs on the main thread with a busy
// mix (the mixing itself runs on OpenAL's thread, except on the loopback
// output, which mixes inside Update and is measured here).

#include "bench/BenchRegistry.h"
#include "engine/audio/AudioClipCache.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/detail/IAudioBackend.h"

#include <chrono>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

VL_BENCH(audio, "audio: decoding the game's clips; one frame of a busy mix on the loopback output")
{
    {
        Engine::AudioClipCache cache("assets");
        const auto start = Clock::now();
        for (const char* name : {"Audio/bgm", "Audio/hit", "Audio/boom", "Audio/time"})
            if (!cache.Get(name))
                return 1;
        out.Add("load_clips_ms", MsSince(start));
    }

    Engine::AudioService audio(Engine::AudioSettings{}, Engine::Detail::CreateOpenAlBackend(
                                                            Engine::Detail::EOpenAlMode::Loopback, {}));
    if (audio.Output() != Engine::EAudioOutput::Loopback)
        return 1;
    const Engine::AudioClipPtr music = audio.LoadClip("Audio/bgm");
    const Engine::AudioClipPtr hit = audio.LoadClip("Audio/hit");
    const Engine::AudioClipPtr boom = audio.LoadClip("Audio/boom");
    Engine::AudioSourceId bgm = audio.CreateSource();
    audio.SetClip(bgm, music);
    audio.SetLoop(bgm, true);
    audio.Play(bgm);

    // A fight at its busiest: a hit every other frame, a bomb every second,
    // plus 16 pooled sources restarting.
    std::vector<Engine::AudioSourceId> pool;
    for (int i = 0; i < 16; ++i)
    {
        pool.push_back(audio.CreateSource());
        audio.SetClip(pool.back(), i % 2 ? hit : boom);
    }
    std::vector<double> frames;
    for (int frame = 0; frame < 600; ++frame)
    {
        const auto start = Clock::now();
        if (frame % 2 == 0)
            audio.PlayOneShot(hit, 1.0f, 0.9f + 0.01f * (frame % 20));
        if (frame % 60 == 0)
            audio.PlayOneShot(boom);
        audio.Play(pool[static_cast<std::size_t>(frame) % pool.size()]);
        audio.Update(1.0f / 60.0f);
        frames.push_back(MsSince(start));
    }
    out.Add("frame_median_ms", Bench::Median(frames));
    out.Add("frame_p95_ms", Bench::Percentile(frames, 0.95));
    out.Add("one_shots_at_end", static_cast<double>(audio.ActiveOneShotCount()));
    return 0;
}
