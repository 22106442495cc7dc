#include "game/Levels/PlaceholderLevel.h"

#include "engine/scenes/ComponentRegistry.h"

VL_REGISTER_COMPONENT(DefaultNamespace::PlaceholderLevel);
