/*
 * Registers the scene tests' components and installers with the engine, so that fixture files can
 * author them.
 */
#include "SceneTestComponents.h"

#include "engine/scenes/ComponentRegistry.h"
#include "engine/scenes/InstallerRegistry.h"

VL_REGISTER_COMPONENT(SceneTest::Everything);
VL_REGISTER_COMPONENT(SceneTest::Beacon);
VL_REGISTER_COMPONENT(SceneTest::Listener);
VL_REGISTER_COMPONENT(SceneTest::Hook);
VL_REGISTER_INSTALLER(SceneTest::TuningInstaller);
VL_REGISTER_INSTALLER(SceneTest::BusInstaller);
