#pragma once

namespace Engine
{
class Graphic;
}

namespace LibraryOrlix::Miscellaneous::ExtensionMethods::Images
{

// Keeps the image's colour and replaces its alpha (0..1).
void SetAlpha(Engine::Graphic& image, float alpha);

} // namespace LibraryOrlix::Miscellaneous::ExtensionMethods::Images
