/*
 * Runs tweens on a rect, an image and a group, first checking their values midway and then
 * destroying the object while some are unfinished. Time moves only through Advance, which feeds
 * the manager directly instead of running world frames.
 */
#include "UiFixture.h"

#include "engine/tween/EEase.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/UiImage.h"

namespace
{

class UiTweensTest : public UiTest::UiFixture
{
protected:
    Engine::TweenManager tweens;
    // Splits the time into equal steps, so 0.5 seconds becomes ten updates of 0.05.
    void Advance(float seconds, int steps = 10)
    {
        for (int i = 0; i < steps; ++i)
            tweens.Update(seconds / static_cast<float>(steps), seconds / static_cast<float>(steps));
    }
};

TEST_F(UiTweensTest, InterfaceValuesTweenAndDieWithTheirObject)
{
    Engine::RectTransform& panel = Element("panel");
    auto& image = Add<Engine::UiImage>(panel);
    auto& group = Add<Engine::CanvasGroup>(panel);
    image.SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    Engine::TweenAnchoredPositionY(tweens, panel, 300.0f, 1.0f).SetEase(Engine::EEase::Linear);
    Engine::TweenFillAmount(tweens, image, 0.0f, 1.0f).SetEase(Engine::EEase::Linear);
    Engine::TweenAlpha(tweens, image, 0.0f, 1.0f).SetEase(Engine::EEase::Linear);
    // This fade lasts just as long as the first Advance, so it has reached its end value whatever
    // its easing.
    Engine::TweenAlpha(tweens, group, 0.5f, 0.5f);
    Advance(0.5f);
    EXPECT_NEAR(panel.AnchoredPosition().y, 150.0f, 1.0f);
    EXPECT_NEAR(image.FillAmount(), 0.5f, 0.01f);
    EXPECT_NEAR(image.Alpha(), 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(image.Color().g, 0.4f); // alpha keeps the colour
    EXPECT_NEAR(group.alpha, 0.5f, 1e-4f);

    tweens.KillTweensOf(&group); // a new fade stops the old one first
    world.Destroy(panel.Owner());
    // The destruction must be carried out before the next Advance, so that the remaining tweens
    // meet a missing target.
    world.FlushDestroyed();
    Advance(1.0f); // the rest are dropped with the object, nothing dangles
}

} // namespace
