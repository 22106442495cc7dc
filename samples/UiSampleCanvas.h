#pragma once

#include "engine/scene/Ref.h"

namespace Engine
{

class Button;
class Canvas;
class EventSystem;
class GameObject;
class Joystick;
class Localization;
class Resources;
class ScrollRect;
class Text;
class UiImage;
class World;

// The interface toolkit's demo and test fixture: a portrait canvas with a
// title, a button labelled in Chinese that counts its taps, a countdown
// ring (radial fill), a horizontal scroll list of rewards, and the thumb
// stick with a read-out of its direction. `vaultline --scene ui-sample`.
struct UiSampleCanvas
{
    Ref<Canvas> canvas;
    Ref<EventSystem> events;
    Ref<Button> button;
    Ref<Text> buttonLabel;
    Ref<Text> title;
    Ref<UiImage> ring;
    Ref<ScrollRect> list;
    Ref<Joystick> joystick;
    Ref<Text> readout;

    // Sprites come from the UI atlas through `resources` (plain colours
    // without it); texts from `localization` when given.
    static UiSampleCanvas Build(World& world, Resources* resources, Localization* localization);
};

} // namespace Engine
