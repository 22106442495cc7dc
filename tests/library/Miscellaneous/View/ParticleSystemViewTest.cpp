/*
 * Builds small particle effects, spawns copies of them and counts frames until the copies are
 * destroyed. Template() makes the source object, ParticleSystemView::Spawn turns it into a live
 * copy, and Engine::Ref handles show when that copy is gone. Time moves only through RunFrame, so
 * a duration in seconds becomes a number of 0.02 s steps. The cases cover one-shot and looping
 * effects, the two flags that decide whether a copy destroys itself, and views that lose their
 * owner or have no system.
 */
#include "library/Miscellaneous/View/ParticleSystemView.h"

#include "engine/app/Runtime.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

namespace
{

using LibraryOrlix::Miscellaneous::View::ParticleSystemView;

// With rateOverTime at zero the burst is the only source of particles, so the end of a one-shot
// effect can be computed as duration plus lifetime.
Engine::ParticleSettings Burst(float duration, float lifetime, bool looping)
{
    Engine::ParticleSettings settings;
    settings.duration = duration;
    settings.looping = looping;
    settings.startLifetime = Engine::MinMaxFloat(lifetime);
    settings.rateOverTime = 0.0f;
    settings.bursts = {Engine::ParticleBurst{0.0f, 20, 1, 0.01f}};
    return settings;
}

// A headless runtime at 0.02 s frames; effect templates are built inactive
// and copied the way the game spawns them.
class ParticleSystemViewTest : public testing::Test
{
protected:
    // With the step fixed here, each RunFrame(0.0f) below still advances the effects by 0.02 s.
    ParticleSystemViewTest() { runtime.GetTime().SetFixedFrameDelta(0.02f); }

    // An inactive effect template: a view over a system, and optionally a
    // child system with its own timing.
    Engine::GameObject& Template(const Engine::ParticleSettings& root,
                                 const Engine::ParticleSettings* child = nullptr, bool withView = true)
    {
        // The object is switched off before any component is added, so the system and the view are
        // never part of an active template.
        Engine::GameObject& effect = world.CreateObject("Effect");
        effect.SetActive(false);
        effect.AddComponent<Engine::ParticleSystem>(root);
        if (child)
            world.CreateObject("Sparks", &effect.GetTransform()).AddComponent<Engine::ParticleSystem>(*child);
        // Leaving the view out gives the template that Spawn has to refuse in the last test.
        if (withView)
            effect.AddComponent<ParticleSystemView>();
        return effect;
    }

    // Frames until `ref` is gone, at most `limit`; how many ran.
    template <class T>
    int FramesUntilGone(const Engine::Ref<T>& ref, int limit = 2000)
    {
        // Reaching the limit is not reported as a failure, so callers check the Ref again
        // afterwards. The default of 2000 frames is 40 s of effect time.
        int frames = 0;
        while (ref.IsValid() && frames < limit)
        {
            runtime.RunFrame(0.0f);
            ++frames;
        }
        return frames;
    }

    // Has to stay above world, which is bound to a reference taken from it.
    Engine::Runtime runtime;
    Engine::World& world = runtime.GetWorld();
};

// The scheduled time must cover the slowest system in the whole effect, not just the one on the
// root.
TEST_F(ParticleSystemViewTest, AOneShotEffectPlaysAndIsGoneAfterItsLongestParticle)
{
    struct Case
    {
        const char* what;
        Engine::ParticleSettings root;
        bool hasChild;
        Engine::ParticleSettings child;
        float expectedSeconds;
    };
    // Expected seconds are duration plus lifetime of the longest system: 0.5 + 1.0 = 1.5 for the
    // root alone, and 1.0 + 1.5 = 2.5 once the child outlasts it.
    const Case cases[] = {
        {"one system", Burst(0.5f, 1.0f, false), false, {}, 1.5f},
        {"a child that lives longer", Burst(0.5f, 1.0f, false), true, Burst(1.0f, 1.5f, false), 2.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Engine::GameObject& effect = Template(c.root, c.hasChild ? &c.child : nullptr);
        Engine::Transform& runtimeRoot = world.CreateObject("Runtime Generated").GetTransform();
        Engine::Ref<ParticleSystemView> view =
            ParticleSystemView::Spawn(effect, &runtimeRoot, {1.0f, 2.0f, 3.0f});
        ASSERT_TRUE(view.IsValid());
        EXPECT_EQ(view->GetTransform().Parent(), &runtimeRoot);
        EXPECT_TRUE(view->ParticleSystem()->IsPlaying());
        EXPECT_TRUE(view->IsDestroyScheduled());
        EXPECT_FLOAT_EQ(view->LongestLifetime(), c.expectedSeconds);
        // The owner is held by its own Ref because the view disappears together with it and can't
        // be asked later.
        Engine::Ref<Engine::GameObject> object = &view->Owner();
        runtime.RunFrame(0.0f);
        EXPECT_GT(view->ParticleSystem()->ParticleCount(), 0u) << "the burst was emitted";
        // The extra 1 is the frame already run above to see the burst.
        const int frames = 1 + FramesUntilGone(object);
        EXPECT_FALSE(object.IsValid());
        // A tolerance of 0.05 s allows two frames either way: 1.5 s is 75 frames, and 73 to 77
        // pass.
        EXPECT_NEAR(frames * 0.02f, c.expectedSeconds, 0.05f);
        EXPECT_FALSE(effect.ActiveSelf()) << "the template itself stays as it was";
    }
}

// Only the child loops here; the root is a one-shot. One looping system anywhere in the effect is
// enough to keep it from being scheduled.
TEST_F(ParticleSystemViewTest, ALoopingEffectIsNeverDestroyedByItsPlay)
{
    Engine::ParticleSettings sparks = Burst(0.3f, 0.3f, true);
    Engine::GameObject& effect = Template(Burst(0.3f, 0.3f, false), &sparks);
    Engine::Ref<ParticleSystemView> view = ParticleSystemView::Spawn(effect, nullptr, {});
    ASSERT_TRUE(view.IsValid());
    EXPECT_FALSE(view->IsDestroyScheduled());
    // 200 frames are 4 s, well past the 0.6 s after which the one-shot root alone would have
    // ended.
    for (int i = 0; i < 200; ++i)
        runtime.RunFrame(0.0f);
    ASSERT_TRUE(view.IsValid());

    // Its owner ends it: emission off, the living particles finish, then it goes.
    view->StopAndDestroySmoothly();
    EXPECT_FALSE(view->ParticleSystem()->IsEmitting());
    Engine::Ref<Engine::GameObject> object = &view->Owner();
    FramesUntilGone(object);
    EXPECT_FALSE(object.IsValid());
}

// Self-destruction needs both flags: the system's playOnAwake and the view's
// destroyAfterPlayOnAwake. Either one being false leaves the copy unscheduled.
TEST_F(ParticleSystemViewTest, OnlyAViewOverASystemThatPlaysOnCreationDestroysItself)
{
    struct Case
    {
        const char* what;
        bool playOnAwake;
        bool destroyAfterPlayOnAwake;
        bool scheduled;
    };
    const Case cases[] = {
        {"plays on creation", true, true, true},
        {"waits to be played", false, true, false},
        {"kept by its template", true, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Engine::ParticleSettings settings = Burst(0.2f, 0.2f, false);
        settings.playOnAwake = c.playOnAwake;
        Engine::GameObject& effect = Template(settings);
        // Set on the template before Spawn, because the copy takes its value from there.
        effect.GetComponent<ParticleSystemView>()->destroyAfterPlayOnAwake = c.destroyAfterPlayOnAwake;
        Engine::Ref<ParticleSystemView> view = ParticleSystemView::Spawn(effect, nullptr, {});
        ASSERT_TRUE(view.IsValid());
        EXPECT_EQ(view->PlayOnAwake(), c.playOnAwake);
        EXPECT_EQ(view->IsDestroyScheduled(), c.scheduled);
        if (!c.scheduled)
        {
            view->PlayAndDestroySmoothly();
            EXPECT_TRUE(view->IsDestroyScheduled()) << "played by hand, it still cleans up";
        }
    }
}

TEST_F(ParticleSystemViewTest, AViewGoesWithItsOwnerAndWithoutASystemDoesNothing)
{
    // Destroyed with the object that carries it before its time is up: the
    // delayed destruction goes with it and touches nothing.
    Engine::GameObject& owner = world.CreateObject("Bullet");
    Engine::GameObject& effect = Template(Burst(1.0f, 1.0f, false));
    Engine::Ref<ParticleSystemView> view = ParticleSystemView::Spawn(effect, &owner.GetTransform(), {});
    ASSERT_TRUE(view.IsValid());
    runtime.RunFrame(0.0f);
    world.Destroy(owner);
    runtime.RunFrame(0.0f);
    EXPECT_FALSE(view.IsValid());
    // 120 frames are 2.4 s, beyond the effect's 1.0 + 1.0 = 2 s, so a destruction still pending
    // would come due inside this loop.
    for (int i = 0; i < 120; ++i)
        runtime.RunFrame(0.0f);

    Engine::GameObject& empty = world.CreateObject("Empty");
    // With no system on the object, the view answers with null, false and zero, and Play returns
    // without effect.
    ParticleSystemView& bare = *empty.AddComponent<ParticleSystemView>();
    EXPECT_EQ(bare.ParticleSystem(), nullptr);
    EXPECT_FALSE(bare.PlayOnAwake());
    bare.Play();
    EXPECT_FLOAT_EQ(bare.LongestLifetime(), 0.0f);

    // This template has a system but no view, and Spawn reports that with an invalid Ref.
    Engine::GameObject& noView = Template(Burst(0.2f, 0.2f, false), nullptr, false);
    EXPECT_FALSE(ParticleSystemView::Spawn(noView, nullptr, {}).IsValid());
}

} // namespace
