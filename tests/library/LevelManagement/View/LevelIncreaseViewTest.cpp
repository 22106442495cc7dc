/*
 * Checks the level counter's two ways of appearing, plain or with a pop from the previous level,
 * and the bar that shows the current and next level. A view fixed at level 5 is registered on a
 * screen with a scale animator, and toggling the screen on starts its appearance. The tests then
 * run frames and read the text, the scale and the haptics. Haptic calls land in a global list that
 * the fixture clears before each test.
 */
#include "library/LevelManagement/View/LevelIncreaseView.h"
#include "library/LevelManagement/View/LevelProgressView.h"
#include "library/Miscellaneous/Controller/IFeedbackController.h"
#include "library/Screens/Animators/ScaleScreenElementAnimator.h"
#include "tests/library/Screens/ScreenFixture.h"

#include "engine/ui/text/Text.h"

#include <string>
#include <vector>

namespace
{

using LibraryOrlix::LevelManagement::View::LevelIncreaseView;

// Shared by all tests in this file, which is why the fixture's constructor empties it first.
std::vector<std::string> gHaptics;

class RecordingFeedback final : public Engine::Component,
                                public LibraryOrlix::Miscellaneous::Controller::IFeedbackController
{
    VL_COMPONENT(RecordingFeedback)
public:
    // The invoking object is ignored; kind and id become one string, such as "heavy impact -1".
    void Feedback(Engine::Object&, Engine::EHapticKind kind, int id) override
    {
        gHaptics.push_back(std::string(Engine::ToString(kind)) + " " + std::to_string(id));
    }
};

// The level counter as the catalogue would have it: level 5 being played.
class FixedLevelIncreaseView final : public LevelIncreaseView
{
    VL_COMPONENT(FixedLevelIncreaseView)
public:
    // Pins the level so the expected texts are fixed: "level 5" for the current one and "level 4"
    // for the one before.
    int LevelProgression() const override { return 5; }
};

class LevelIncreaseViewTest : public ScreensTest::ScreenFixture
{
protected:
    LevelIncreaseViewTest()
    {
        gHaptics.clear();
        feedback = world.CreateObject("Feedback").AddComponent<RecordingFeedback>();
        // Must be bound before Inject() below, so that the view's feedback calls can reach the
        // recorder.
        context.Bind<LibraryOrlix::Miscellaneous::Controller::IFeedbackController>().FromInstance(*feedback);
        screen = &MakeScreen("Screen", false);
        Engine::GameObject& object = world.CreateObject("Level", &screen->GetTransform());
        object.AddComponent<Engine::RectTransform>()->SetSizeDelta({400, 120});
        view = object.AddComponent<FixedLevelIncreaseView>();
        // Names the animator by type; the component of that type is added to the same object two
        // lines further down.
        view->animatorType = "ScaleScreenElementAnimator";
        view->levelText = Engine::Ref<Engine::Text>(object.AddComponent<Engine::Text>());
        object.AddComponent<LibraryOrlix::Screens::ScaleScreenElementAnimator>();
        // Registering and injecting come last, once the text and animator are on the object.
        screen->Register(*view, true);
        Inject();
        Frames(1);
    }

    RecordingFeedback* feedback = nullptr;
    ScreensTest::ScreenController* screen = nullptr;
    FixedLevelIncreaseView* view = nullptr;
};

TEST_F(LevelIncreaseViewTest, WithoutTheIncreaseItSimplyShowsTheCurrentLevel)
{
    screen->Toggle(true).Done("test");
    Frames(60);
    EXPECT_EQ(view->levelText->GetText(), "level 5");
    EXPECT_TRUE(gHaptics.empty()) << "no pop, no thump";
}

TEST_F(LevelIncreaseViewTest, WithTheIncreaseItPopsFromTheLevelBeforeAndSettlesAtItsOwnScale)
{
    // Taken before the screen is shown, so the final comparison is against the untouched scale and
    // not one from the middle of the pop.
    const glm::vec3 scale = view->GetTransform().LocalScale();
    // Has to be set before the toggle, because the appearance is what uses up the request;
    // afterwards the flag reads false again.
    view->SetShowLevelIncreased(true);
    screen->Toggle(true).Done("test");
    // Two frames are early enough to catch the old number, 5 - 1 = 4; the 150 frames after that
    // let the pop finish and the text change to 5.
    Frames(2);
    EXPECT_EQ(view->levelText->GetText(), "level 4");
    Frames(150);
    EXPECT_EQ(view->levelText->GetText(), "level 5");
    EXPECT_FALSE(view->ShowLevelIncreased()) << "once per request";
    // Comparing the whole list also proves that there was exactly one thump.
    EXPECT_EQ(gHaptics, std::vector<std::string>{"heavy impact -1"});
    EXPECT_EQ(view->GetTransform().LocalScale(), scale) << "exactly its own scale again";
}

TEST_F(LevelIncreaseViewTest, TheLevelBarShowsTheCurrentAndTheNextLevel)
{
    Engine::GameObject& bar = world.CreateObject("Bar", &canvas->Owner().GetTransform());
    bar.AddComponent<Engine::RectTransform>();
    auto* progress = bar.AddComponent<LibraryOrlix::LevelManagement::View::LevelProgressView>();
    progress->currentLevelText = Engine::Ref<Engine::Text>(
        world.CreateObject("Current", &bar.GetTransform()).AddComponent<Engine::Text>());
    progress->nextLevelText = Engine::Ref<Engine::Text>(
        world.CreateObject("Next", &bar.GetTransform()).AddComponent<Engine::Text>());
    progress->SetCurrentLevel(7);
    EXPECT_EQ(progress->currentLevelText->GetText(), "7");
    EXPECT_EQ(progress->nextLevelText->GetText(), "8");
    // Moves the bar on from 7 to 8, so the next level must follow to 8 + 1 = 9.
    progress->UpdateCurrentLevel(8);
    EXPECT_EQ(progress->nextLevelText->GetText(), "9");
}

} // namespace
