/*
 * Checks that a click on a button starts a scale punch and sends one haptic request to the
 * feedback controller. A recording controller is bound in the container before injection, so the
 * button under test receives it and its requests end up in a list. The tests then step frames and
 * watch the scale swell and return to 1.
 */
#include "library/Miscellaneous/View/AbstractResponsiveButton.h"
#include "library/Miscellaneous/Controller/IFeedbackController.h"
#include "tests/library/Screens/ScreenFixture.h"

#include "engine/ui/canvas/UiImage.h"
#include "engine/ui/controls/Button.h"

#include <string>
#include <vector>

namespace
{

// The list is global so that tests can read it without a pointer to the recorder. It outlives a
// single test, so the fixture clears it first.
std::vector<std::string> gHaptics;

class RecordingFeedback final : public Engine::Component,
                                public LibraryOrlix::Miscellaneous::Controller::IFeedbackController
{
    VL_COMPONENT(RecordingFeedback)
public:
    void Feedback(Engine::Object& invoker, Engine::EHapticKind kind, int id) override
    {
        // An invoker that isn't an IFeedbackObject gets a " ?" after its entry, so the comparison
        // with "light impact 3" checks the invoker's type as well.
        const bool marked =
            dynamic_cast<LibraryOrlix::Miscellaneous::Feedback::IFeedbackObject*>(&invoker) != nullptr;
        gHaptics.push_back(std::string(Engine::ToString(kind)) + " " + std::to_string(id) +
                           (marked ? "" : " ?"));
    }
};

class PunchButton final : public LibraryOrlix::Miscellaneous::View::AbstractResponsiveButton
{
    VL_COMPONENT(PunchButton)
public:
    int FeedbackId() const override { return 3; }
};

class AbstractResponsiveButtonTest : public ScreensTest::ScreenFixture
{
protected:
    AbstractResponsiveButtonTest()
    {
        gHaptics.clear();
        context.Bind<LibraryOrlix::Miscellaneous::Controller::IFeedbackController>().FromInstance(
            *world.CreateObject("Feedback").AddComponent<RecordingFeedback>());
        Engine::GameObject& object = world.CreateObject("Button", &canvas->Owner().GetTransform());
        object.AddComponent<Engine::RectTransform>()->SetSizeDelta({300, 120});
        object.AddComponent<Engine::UiImage>();
        button = object.AddComponent<Engine::Button>();
        // The button's own transition is switched off to leave the punch as the effect being
        // measured.
        button->transition = Engine::ETransition::None;
        punch = object.AddComponent<PunchButton>();
        Inject();
        Frames(1);
    }
    float Scale() const { return punch->GetTransform().LocalScale().x; }

    Engine::Button* button = nullptr;
    PunchButton* punch = nullptr;
};

TEST_F(AbstractResponsiveButtonTest, AClickPunchesTheScaleAndAsksForALightHaptic)
{
    button->Click();
    EXPECT_TRUE(punch->IsPunching());
    EXPECT_EQ(gHaptics, std::vector<std::string>{"light impact 3"});
    float largest = 1.0f;
    for (int i = 0; i < 10; ++i)
    {
        Frames(1);
        // The swell passes within a few frames, so the largest value is kept instead of a reading
        // at one fixed frame.
        largest = std::max(largest, Scale());
    }
    EXPECT_GT(largest, 1.05f) << "the button swells";
    Frames(30);
    EXPECT_FALSE(punch->IsPunching());
    EXPECT_FLOAT_EQ(Scale(), 1.0f) << "and settles back";
}

// A fast second tap restarts the punch from the rest scale: the button never
// grows from tap to tap.
TEST_F(AbstractResponsiveButtonTest, TappingTwiceQuicklyRestartsFromTheRestScale)
{
    for (int tap = 0; tap < 5; ++tap)
    {
        button->Click();
        // Three frames leave the last punch unfinished at the next tap. If each punch started from
        // the current scale, five taps would add up and pass the limit.
        Frames(3);
        EXPECT_LT(Scale(), 1.35f) << "tap " << tap;
    }
    Frames(30);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_EQ(gHaptics.size(), 5u);
}

} // namespace
