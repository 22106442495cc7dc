#include "game/Levels/PlaceholderLevel.h"

#include "engine/content/ComponentRegistry.h"

VL_REGISTER_COMPONENT(DefaultNamespace::PlaceholderLevel);
