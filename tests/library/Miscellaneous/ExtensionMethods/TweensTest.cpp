/*
 * Checks turning a tween into a promise that resolves when the tween completes. The promise
 * depends on the tween's completion callback: one set earlier still runs, and runs first, but one
 * set later takes the promise's place. Ask for the promise after setting the tween's own callback.
 */
#include "library/Miscellaneous/ExtensionMethods/Tweens.h"

#include "engine/tween/TweenTestSupport.h"

#include <string>
#include <vector>

namespace
{

namespace Tweens = LibraryOrlix::Miscellaneous::ExtensionMethods::Tweens;

class TweensTest : public TweenTest::TweenFixture
{
protected:
    float value = 0.0f;
    std::vector<std::string> order;
};

TEST_F(TweensTest, ResolvesOnCompletionAfterTheTweensOwnCallback)
{
    Engine::Tween tween = Linear(value, 1.0f, 0.5f).OnComplete([this] { order.push_back("own"); });
    Engine::Promise<> done = Tweens::GetPromise(tween);
    done.Then([this] { order.push_back("promise"); });
    Frames(20);
    EXPECT_TRUE(done.IsPending());
    Frames(20);
    EXPECT_TRUE(done.IsResolved());
    EXPECT_EQ(order, (std::vector<std::string>{"own", "promise"}));
}

TEST_F(TweensTest, AKilledTweenNeverResolvesButACompletedKillDoes)
{
    Engine::Tween killed = Linear(value, 1.0f, 0.5f);
    Engine::Promise<> never = Tweens::GetPromise(killed);
    killed.Kill();
    Frames(60);
    EXPECT_TRUE(never.IsPending());

    Engine::Tween completed = Linear(value, 1.0f, 0.5f);
    Engine::Promise<> soon = Tweens::GetPromise(completed);
    // Killing with true completes the tween first, so the promise resolves inside this call, with
    // no frame run.
    completed.Kill(true);
    EXPECT_TRUE(soon.IsResolved());
}

TEST_F(TweensTest, ALaterCompletionCallbackReplacesThePromises)
{
    Engine::Tween tween = Linear(value, 1.0f, 0.2f);
    Engine::Promise<> replaced = Tweens::GetPromise(tween);
    tween.OnComplete([this] { order.push_back("later"); });
    Frames(30);
    // Nothing is left to settle the replaced promise, so steps chained on it would wait forever.
    EXPECT_TRUE(replaced.IsPending());
    EXPECT_EQ(order, std::vector<std::string>{"later"});
}

TEST_F(TweensTest, SequencesWorkToo)
{
    Engine::Sequence sequence = tweens.CreateSequence();
    // The trailing interval counts: 0.2 s of tween plus 0.2 s of waiting must pass before the
    // promise resolves.
    sequence.Append(Linear(value, 1.0f, 0.2f)).AppendInterval(0.2f);
    Engine::Promise<> done = Tweens::GetPromise(sequence);
    Frames(20);
    EXPECT_TRUE(done.IsPending());
    Frames(10);
    EXPECT_TRUE(done.IsResolved());
}

TEST_F(TweensTest, ANullTweenRejects)
{
    std::string message;
    // The handler is attached after the rejection and still receives it, without a frame.
    Tweens::GetPromise(Engine::Tween()).Catch([&](const Engine::PromiseError& e) { message = e.Message(); });
    EXPECT_EQ(message, "Tween is null");
}

} // namespace
