/*
 * Checks that setting an image's alpha changes the fourth colour component and leaves red, green
 * and blue exactly as they were.
 */
#include "library/Miscellaneous/ExtensionMethods/Images.h"
#include "engine/scene/World.h"
#include "engine/ui/canvas/UiImage.h"

#include <gtest/gtest.h>

namespace
{

TEST(ImagesTest, SetAlphaKeepsTheColour)
{
    Engine::World world;
    auto* image = world.CreateObject("Image").AddComponent<Engine::UiImage>();
    image->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    LibraryOrlix::Miscellaneous::ExtensionMethods::Images::SetAlpha(*image, 0.25f);
    EXPECT_EQ(image->Color(), glm::vec4(0.2f, 0.4f, 0.6f, 0.25f));
}

} // namespace
