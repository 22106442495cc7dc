/*
 * Turns an interface element into its screen rectangle; one without a RectTransform fails the
 * running test and yields a default rect instead of dereferencing null.
 */
#include "tests/game/Playground/UiScreenPoint.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/RectTransformUtility.h"

#include <gtest/gtest.h>

namespace TestSupport
{

Engine::UiRect UiScreenRect(const Engine::GameObject& element)
{
    const auto* rect = element.GetComponent<Engine::RectTransform>();
    EXPECT_NE(rect, nullptr);
    return rect ? Engine::RectTransformUtility::ScreenRect(*rect) : Engine::UiRect{};
}

} // namespace TestSupport
