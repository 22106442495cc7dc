/*
 * Registers the menu button component; its class is defined in the header.
 */
#include "game/Screens/ResponsiveButton.h"

#include "engine/content/ComponentRegistry.h"

VL_REGISTER_COMPONENT(DefaultNamespace::ResponsiveButton);
