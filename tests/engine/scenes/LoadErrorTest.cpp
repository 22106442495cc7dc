/*
 * Checks how a load error reads as text: file, JSON path and problem joined by ": ", with an empty
 * path left out together with its separator. Hand-made errors come first, then one returned by the
 * validator for a path that does not exist.
 */
#include "engine/scenes/LoadError.h"
#include "engine/scenes/AssetValidator.h"

#include <gtest/gtest.h>

namespace
{

TEST(LoadErrorTest, TextNamesTheFileThePathWhenThereIsOneAndTheProblem)
{
    struct Case
    {
        Engine::LoadError error;
        const char* text;
    };
    const Case cases[] = {
        {{"Scenes/A.json", "$.objects[2].name", "expected a string"},
         "Scenes/A.json: $.objects[2].name: expected a string"},
        {{"Scenes/A.json", "", "no such file or folder"}, "Scenes/A.json: no such file or folder"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.error.Text(), c.text);
}

TEST(LoadErrorTest, AMissingFileToValidateIsReportedOnceWithoutAnEmptyPath)
{
    const Engine::LoadErrors errors =
        Engine::AssetValidator::Validate(VL_SOURCE_DIR "/assets", {VL_SOURCE_DIR "/assets/nonexistent"});
    // Stops the test here on a wrong count, since errors[0] would be out of range in an empty
    // list.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Text(), VL_SOURCE_DIR "/assets/nonexistent: no such file or folder");
}

} // namespace
