/*
 * Checks how a chain of two tutorial hints starts, hands over and stays finished. The constructor
 * builds both hints and the footprints, links the first hint to the second, and injects them
 * before activation. The start signal on the context's bus brings in the first hint; Finish fades
 * it out and shows the next one. Visibility is judged both by the hint's own state and by the
 * alpha of its canvas group.
 */
#include "tests/game/Player/HumanPlayerFixture.h"

#include "game/Presentation/FootstepsView.h"
#include "game/Screens/TutorialView.h"
#include "library/LevelManagement/Signals/LevelStartSignal.h"

#include "engine/container/SignalBus.h"
#include "engine/ui/canvas/CanvasGroup.h"

namespace
{

using DefaultNamespace::TutorialView;
using LibraryOrlix::LevelManagement::Signals::LevelStartSignal;

// Level 1's two hints as a level authors them: "move" shown at the start
// with its footprints, then "punch" once the first lesson is done.
class TutorialViewTest : public PlayerTests::HumanPlayerFixture
{
protected:
    TutorialViewTest()
    {
        // The bus is installed only if the base fixture has not done so, and the signal is
        // declared before the hints are injected, so they can subscribe to it.
        if (!context.Bus())
            context.InstallSignalBus();
        context.Bus()->DeclareSignal<LevelStartSignal>().OptionalSubscriber();
        Engine::GameObject& root = world.CreateObject("Hints");
        // The root stays inactive until references and injection are complete, so neither hint
        // starts half set up.
        root.SetActive(false);
        move = Hint(root, "Move", true);
        punch = Hint(root, "Punch", false);
        move->nextTutorial = Engine::Ref<TutorialView>(punch);
        Engine::GameObject& trail = world.CreateObject("Footsteps", &move->GetTransform());
        // A distinct position, so that the test can tell whether the prints stay put when they
        // change parent.
        trail.GetTransform().SetPosition({1, 0, 4});
        move->footstepsView = Engine::Ref<DefaultNamespace::Assets::Game::Scripts::FootstepsView>(
            trail.AddComponent<DefaultNamespace::Assets::Game::Scripts::FootstepsView>());
        for (Engine::Component* component : root.GetComponentsInChildren<Engine::Component>(true))
            context.InjectComponent(*component);
        root.SetActive(true);
        Frames(1);
    }
    TutorialView* Hint(Engine::GameObject& root, const char* name, bool shownAtStart)
    {
        Engine::GameObject& node = world.CreateObject(name, &root.GetTransform());
        // Every hint carries a canvas group, which Alpha below reads without a check.
        node.AddComponent<Engine::CanvasGroup>();
        auto* hint = node.AddComponent<TutorialView>();
        hint->show = shownAtStart;
        return hint;
    }
    static float Alpha(const TutorialView* hint)
    {
        return hint->Owner().GetComponent<Engine::CanvasGroup>()->Alpha();
    }

    TutorialView* move = nullptr;
    TutorialView* punch = nullptr;
};

TEST_F(TutorialViewTest, TheFirstHintFadesInAtTheStartAndHandsOverToTheNextWhenItsLessonIsDone)
{
    // The prints were created under the hint, and start-up has moved them to the level's root with
    // their world position kept. They therefore do not hang on the hint's transform any more.
    EXPECT_EQ(move->footstepsView->GetTransform().Parent(), &level->RuntimeGeneratedRootTransform())
        << "the prints lie with the level";
    EXPECT_EQ(move->footstepsView->GetTransform().Position(), glm::vec3(1, 0, 4)) << "where they were laid";
    EXPECT_FALSE(move->IsShowing());
    EXPECT_FLOAT_EQ(Alpha(move), 0.0f) << "hidden until the level starts";

    context.Bus()->Fire(LevelStartSignal{});
    // 20 frames are enough for a fade to finish, so the alphas can be compared with their end
    // values.
    Frames(20);
    EXPECT_TRUE(move->IsShowing());
    EXPECT_FLOAT_EQ(Alpha(move), 1.0f);
    EXPECT_TRUE(move->footstepsView->IsPlaying());
    EXPECT_FALSE(punch->IsShowing()) << "the second hint waits its turn";
    EXPECT_FLOAT_EQ(Alpha(punch), 0.0f);

    // Finishing does three things: the hint fades out, its footprints stop, and the linked hint
    // appears without a second start signal.
    move->Finish();
    Frames(20);
    EXPECT_FLOAT_EQ(Alpha(move), 0.0f);
    EXPECT_FALSE(move->footstepsView->IsPlaying());
    EXPECT_TRUE(punch->IsShowing());
    EXPECT_FLOAT_EQ(Alpha(punch), 1.0f);

    // A restart of the level does not bring the first hint back.
    context.Bus()->Fire(LevelStartSignal{});
    Frames(20);
    EXPECT_FALSE(move->IsShowing());
    // The second argument skips the fade, so the alpha is checked with no frame in between.
    punch->ToggleShow(false, true);
    EXPECT_FLOAT_EQ(Alpha(punch), 0.0f) << "at once";
}

} // namespace
