/*
 * Registers the component that holds the two screen references.
 */
#include "game/Screens/MainSceneScreens.h"

#include "engine/content/ComponentRegistry.h"

VL_REGISTER_COMPONENT(DefaultNamespace::MainSceneScreens);
