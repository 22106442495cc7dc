/*
 * Replaces a graphic's alpha by reading its colour, changing that channel and writing the whole
 * colour back, without clamping.
 */
#include "library/Miscellaneous/ExtensionMethods/Images.h"

#include "engine/ui/canvas/Graphic.h"

namespace LibraryOrlix::Miscellaneous::ExtensionMethods::Images
{

void SetAlpha(Engine::Graphic& image, float alpha)
{
    glm::vec4 color = image.Color();
    color.a = alpha;
    image.SetColor(color);
}

} // namespace LibraryOrlix::Miscellaneous::ExtensionMethods::Images
