/*
 * Times the per-frame update of a tween manager that holds 2,000 running tweens and gives the
 * median in milliseconds over 400 frames. Each tween reads and writes one slot of a plain vector
 * through a captured pointer, so the cost is that of the manager, the easing and the callbacks.
 * After the last frame the values are summed and the active count is checked, and -1.0 stands for
 * a run that went wrong.
 */
#include "bench/BenchRegistry.h"
#include "bench/FlowBench.h"

#include "engine/tween/TweenManager.h"

#include <glm/glm.hpp>

#include <chrono>
#include <vector>

namespace Bench::Flow
{

double Tweens2000Ms()
{
    // A busy screen's worth of running tweens of the kinds the game uses
    // most: floats (alpha, fill), vectors (positions, scales) and colours,
    // with mixed easings, some looping, some on unscaled time.
    constexpr int cTweens = 2000;
    constexpr int cFrames = 400;
    Engine::TweenManager tweens;
    // The three vectors get their full size here and must not grow later, because the tweens keep
    // pointers into them.
    std::vector<float> floats(cTweens, 0.0f);
    std::vector<glm::vec3> vectors(cTweens, glm::vec3(0.0f));
    std::vector<glm::vec4> colours(cTweens, glm::vec4(1.0f));
    const Engine::EEase eases[] = {Engine::EEase::OutQuad, Engine::EEase::Linear, Engine::EEase::InOutSine,
                                   Engine::EEase::OutBack, Engine::EEase::OutBounce};
    for (int i = 0; i < cTweens; ++i)
    {
        Engine::Tween tween;
        float* f = &floats[static_cast<std::size_t>(i)];
        glm::vec3* v = &vectors[static_cast<std::size_t>(i)];
        glm::vec4* c = &colours[static_cast<std::size_t>(i)];
        // Kind, easing, loop mode and clock each follow from i by a different remainder. Tween 12
        // is a float with InOutSine (12 % 5 = 2), Yoyo and unscaled time; tween 7 is a vec3 with
        // InOutSine, Restart and scaled time.
        switch (i % 3)
        {
        case 0:
            tween = tweens.To<float>([f] { return *f; }, [f](const float& x) { *f = x; }, 1.0f, 1.0f);
            break;
        case 1:
            tween = tweens.To<glm::vec3>([v] { return *v; }, [v](const glm::vec3& x) { *v = x; },
                                         glm::vec3(1.0f, 2.0f, 3.0f), 1.0f);
            break;
        default:
            tween = tweens.To<glm::vec4>([c] { return *c; }, [c](const glm::vec4& x) { *c = x; },
                                         glm::vec4(0.0f, 0.0f, 0.0f, 1.0f), 1.0f);
            break;
        }
        // Endless loops keep the load constant: the tweens last 1 s, but 400 frames of 1/60 s run
        // for about 6.7 s.
        tween.SetEase(eases[i % 5]).SetLoops(-1, i % 2 == 0 ? Engine::ELoop::Yoyo : Engine::ELoop::Restart);
        if (i % 4 == 0)
            tween.SetUnscaled();
    }
    std::vector<double> samples;
    samples.reserve(cFrames);
    for (int frame = 0; frame < cFrames; ++frame)
    {
        const auto start = std::chrono::steady_clock::now();
        tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
        const auto end = std::chrono::steady_clock::now();
        samples.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    // Keeps the work observable so it is not optimised away.
    double checksum = 0.0;
    for (int i = 0; i < cTweens; ++i)
        checksum += floats[static_cast<std::size_t>(i)] + vectors[static_cast<std::size_t>(i)].y +
                    colours[static_cast<std::size_t>(i)].r;
    // A NaN is the one value that differs from itself, so the second test catches one that reached
    // the sum.
    if (tweens.ActiveCount() != static_cast<std::size_t>(cTweens) || checksum != checksum)
        return -1.0;
    return Median(samples);
}

} // namespace Bench::Flow
