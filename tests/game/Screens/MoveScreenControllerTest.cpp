/*
 * Loads the real move screen template and steers it through device touches, keys and a gamepad
 * stick. Input passes from the device through the event system to the stick, and the tests read it
 * back at two ends: the touch filter behind the fixture's input, and the stick controller resolved
 * from the screen's own container. Build must run first in each test, since it creates the screen
 * and fills the members. The frame counts are chosen against the fade times of the two stick
 * styles.
 */
#include "tests/game/Player/HumanPlayerFixture.h"

#include "game/Screens/DynamicJoystickController.h"
#include "game/Screens/JoystickView.h"
#include "game/Screens/MoveScreenController.h"
#include "game/Screens/MoveScreenControllerInstaller.h"
#include "game/Screens/OldJoystickView.h"
#include "library/Miscellaneous/Controller/InputFilterController.h"

#include "engine/ui/UiSystem.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/EventSystem.h"
#include "engine/ui/canvas/RectTransform.h"

#include <glm/geometric.hpp>

#include <functional>
#include <memory>

namespace
{

using DefaultNamespace::MoveScreenController;
using LibraryOrlix::FloatingJoystick::IJoystickController;
using LibraryOrlix::Miscellaneous::Controller::InputFilterController;

// The shipped move screen on a 540x960 screen, its touches through an event
// system reading the device as the game's does; the level sees the screen's
// touch filter, as the composition root arranges.
class MoveScreenControllerTest : public PlayerTests::HumanPlayerFixture
{
protected:
    // Instantiates the screen with the old or the new stick. The choice is bound before the
    // template is instantiated, because the installer picks the view during that step.
    MoveScreenController& Build(bool oldControls)
    {
        context.BindValue(oldControls, DefaultNamespace::MoveScreenControllerInstaller::cOldControls);
        auto* events = world.CreateObject("EventSystem").AddComponent<Engine::EventSystem>();
        events->SetPointerSource(std::make_shared<Engine::InputStatePointerSource>(*device));
        Engine::LoadErrors errors;
        Engine::Ref<Engine::GameObject> original = resources->Template("Templates/Level/MoveScreen", errors);
        EXPECT_TRUE(errors.empty()) << errors.front().Text();
        Engine::GameObject* copy = context.Instantiate(*original);
        // The canvas gets the size in which the tests give their touch points, so (270, 900) is
        // the middle near the top.
        copy->GetComponent<Engine::Canvas>()->SetScreenSize({540, 960});
        screen = copy->GetComponent<MoveScreenController>();
        // The screen has a container of its own. The stick, its canvas group and its node are
        // resolved there because they belong to this copy of the screen.
        Engine::Container& own = *screen->Container();
        stickOf = own.Resolve<Engine::Ref<IJoystickController>>();
        group = own.Resolve<Engine::Ref<Engine::CanvasGroup>>();
        node = own.Resolve<Engine::Ref<Engine::GameObject>>("Joystick");
        // The filter lives in the screen's container, so it is bound again in the outer context,
        // where the level looks for it.
        context.Bind<InputFilterController>().FromInstance(
            *own.Resolve<Engine::Ref<InputFilterController>>());
        Frames(2);
        return *screen;
    }

    // Where the ring stands relative to its anchor; tests compare it with the rest position to see
    // whether the stick followed the thumb.
    glm::vec2 RingPosition() const { return node->GetComponent<Engine::RectTransform>()->AnchoredPosition(); }

    MoveScreenController* screen = nullptr;
    Engine::Ref<IJoystickController> stickOf;
    Engine::Ref<Engine::CanvasGroup> group;
    Engine::Ref<Engine::GameObject> node;
};

TEST_F(MoveScreenControllerTest, TheNewStickSitsUnderTheHolderDimsWhileTouchedAndSnapsBack)
{
    MoveScreenController& self = Build(false);
    // The cast tells the two view types apart, which shows that the bound flag really selected the
    // new stick.
    ASSERT_NE(dynamic_cast<DefaultNamespace::JoystickView*>(self.JoystickView()), nullptr);
    Engine::Transform* holder = self.GetTransform().GetChild(0)->GetChild(0);
    ASSERT_EQ(holder->ChildCount(), 1u);
    EXPECT_EQ(&holder->GetChild(0)->Owner(), &group->Owner())
        << "instanced under the first child's first child";
    EXPECT_EQ(node->Name(), "Ring");
    // Taken before any touch, as the reference for both the jump and the return.
    const glm::vec2 rest = RingPosition();
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);

    device->PointerDown(1, {400, 150}); // off the ring: the stick comes to the thumb
    Frames(1);
    // The thumb travels 110 units straight up, enough for nearly full deflection with almost no
    // sideways part.
    device->PointerMove(1, {400, 260});
    Frames(8); // past the 0.1 s fade
    EXPECT_TRUE(input->IsTouching());
    EXPECT_FLOAT_EQ(group->Alpha(), settings->joystickFadeOnTouch);
    EXPECT_GT(glm::distance(RingPosition(), rest), 50.0f) << "the ring came to where the thumb landed";
    EXPECT_NEAR(stickOf->Direction().x, 0.0f, 0.05f);
    EXPECT_GT(stickOf->Direction().y, 0.95f);
    EXPECT_GT(stickOf->Magnitude(), 0.95f);

    // The release gets the same 8 frames, about 0.13 s, to fade back. The position is compared
    // exactly, so the ring must return to its rest place without drift.
    device->PointerUp(1, {400, 260});
    Frames(8);
    EXPECT_FALSE(input->IsTouching());
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_EQ(RingPosition(), rest);
    EXPECT_EQ(stickOf->Magnitude(), 0.0f);
}

TEST_F(MoveScreenControllerTest, TheOldStickIsInvisibleAtRestAndFadesInUnderTheThumb)
{
    MoveScreenController& self = Build(true);
    ASSERT_NE(dynamic_cast<DefaultNamespace::OldJoystickView*>(self.JoystickView()), nullptr);
    // Unlike the new stick, which rests at full alpha and dims under the thumb, the old one goes
    // from 0 to 1 and back.
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    device->PointerDown(1, {270, 200});
    Frames(1);
    EXPECT_LT(group->Alpha(), 1.0f) << "a fade, not a cut";
    // 21 frames since the press are 0.35 s, just past the fade.
    Frames(20); // past the 0.3 s fade
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    device->PointerUp(1, {270, 200});
    Frames(20);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
}

TEST_F(MoveScreenControllerTest, TouchesAboveTheStickAreaNeverReachTheStick)
{
    Build(false);
    device->PointerDown(1, {270, 900}); // the top of the screen: the level's interface lives there
    Frames(1);
    // The drag goes towards the stick but must not wake it, as neither the filter nor the stick
    // may report a touch that began up here.
    device->PointerMove(1, {270, 700});
    Frames(3);
    EXPECT_FALSE(input->IsTouching());
    EXPECT_EQ(stickOf->Magnitude(), 0.0f);
}

TEST_F(MoveScreenControllerTest, ShowingResetsTheStickAndTheGraphicHidesAtOnceOrFades)
{
    MoveScreenController& self = Build(false);
    device->PointerDown(1, {400, 150});
    Frames(8);
    ASSERT_FLOAT_EQ(group->Alpha(), settings->joystickFadeOnTouch);
    // Both toggles are immediate, so their promises must be resolved on return. The finger is
    // never lifted, so the return to full alpha can come only from showing the screen.
    ASSERT_TRUE(self.Toggle(false, true).IsResolved());
    ASSERT_TRUE(self.Toggle(true, true).IsResolved());
    Frames(8);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f) << "shown in the released look with the finger still down";

    // This group covers the whole graphic and is separate from the one that dims on touch, so
    // hiding does not disturb the touch fade.
    Engine::CanvasGroup* whole = self.parentCanvasGroup.Get();
    ASSERT_NE(whole, nullptr);
    self.SetJoystickGraphicEnabled(false, true);
    EXPECT_EQ(whole->Alpha(), 0.0f) << "in the same frame";
    self.SetJoystickGraphicEnabled(true, false);
    // 6 frames are 0.1 s of the 0.4 s fade, so the alpha must lie strictly between its ends; 36
    // frames are 0.6 s, so it must have arrived.
    Frames(6);
    EXPECT_GT(whole->Alpha(), 0.0f);
    EXPECT_LT(whole->Alpha(), 1.0f) << "fading over 0.4 s";
    Frames(30);
    EXPECT_EQ(whole->Alpha(), 1.0f);
}

} // namespace

namespace
{

TEST_F(MoveScreenControllerTest, ArrowsAndAGamepadStickSteerThroughTheSameStickAsAThumb)
{
    Build(false);
    struct Case
    {
        const char* name;
        // Applies the input when passed true and takes it back when passed false, so one loop
        // serves keys and pad alike.
        std::function<void(Engine::InputState&, bool)> push;
        glm::vec2 direction;
        float magnitude;
    };
    const Case cases[] = {
        {"the right arrow",
         [](Engine::InputState& d, bool on) { d.SetKey(Engine::EKey::Right, on); },
         {1, 0},
         1.0f},
        {"W and D together",
         [](Engine::InputState& d, bool on)
         {
             // Two keys add up to (1, 1), whose length is about 1.41. The expected magnitude is
             // still 1, so a diagonal is no stronger than a single arrow.
             d.SetKey(Engine::EKey::W, on);
             d.SetKey(Engine::EKey::D, on);
         },
         glm::normalize(glm::vec2(1, 1)), 1.0f},
        {"half a pad stick down",
         [](Engine::InputState& d, bool on)
         { d.SetGamepadStick(on ? glm::vec2(0, -0.5f) : glm::vec2(0.0f)); },
         {0, -1},
         0.5f},
    };
    for (const Case& c : cases)
    {
        c.push(*device, true);
        Frames(2);
        EXPECT_TRUE(input->IsTouching()) << c.name;
        // The direction is normalized first because its length carries the deflection: half a pad
        // stick down gives about (0, -0.5), which becomes (0, -1).
        EXPECT_NEAR(glm::distance(glm::normalize(stickOf->Direction()), c.direction), 0.0f, 0.02f) << c.name;
        EXPECT_NEAR(stickOf->Magnitude(), c.magnitude, 0.05f) << c.name;
        c.push(*device, false);
        // Each input is released and seen to read zero before the next case, so no case can pass
        // on what the last one left.
        Frames(2);
        EXPECT_FALSE(input->IsTouching()) << c.name;
        EXPECT_EQ(stickOf->Magnitude(), 0.0f) << c.name;
    }
    // A thumb on the stick wins over a held key.
    device->SetKey(Engine::EKey::Left, true);
    // The held key alone would point to (-1, 0). After the thumb moves 110 units up, the direction
    // must be nearly straight up, with no blend of the two.
    device->PointerDown(1, {270, 150});
    Frames(1);
    device->PointerMove(1, {270, 260});
    Frames(2);
    EXPECT_GT(stickOf->Direction().y, 0.95f);
}

} // namespace
