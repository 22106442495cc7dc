/*
 * Follows one settings record from its built-in defaults, through the asset loader, to the check
 * of its templates. The asset tests load the project's layer table first, then ask Resources for
 * the installer stored under "Settings/Settings". One of them lets that installer bind the record
 * into a container and reads it back from there. The other takes the record straight out of the
 * installer and blanks one template at a time, expecting the check to name the field that was
 * blanked.
 */
#include "engine/container/Container.h"
#include "engine/content/InstallerRegistry.h"
#include "engine/content/Resources.h"
#include "game/Session/SettingsInstaller.h"
#include "game/Session/SettingsTemplateCheck.h"

#include <gtest/gtest.h>

namespace
{

using DefaultNamespace::Settings;

TEST(SettingsTest, AFreshRecordHoldsTheDocumentedDefaults)
{
    const Settings fresh;
    EXPECT_EQ(fresh.levelsPerWorld, std::vector<int>{10}) << "exactly one element, 10";
    EXPECT_FLOAT_EQ(fresh.coverColliderHeightMultiplier, 0.7f);
    EXPECT_FLOAT_EQ(fresh.throwWeaponOnDeathForce, 500.0f);
    EXPECT_FLOAT_EQ(fresh.computerSightDistance, 100.0f);
    EXPECT_EQ(fresh.finishDefaultGemReward, 10);
    EXPECT_EQ(fresh.bonusEnabledFromLevel, 4);
    EXPECT_FLOAT_EQ(fresh.reviveRvDuration, 6.0f);
}

TEST(SettingsTest, TheShippedAssetBindsOneRecordWithItsValuesOverTheDefaults)
{
    std::string layerError;
    ASSERT_TRUE(
        Engine::LayerTable::Project().LoadFromFile(VL_SOURCE_DIR "/assets/Project/Layers.json", layerError))
        << layerError;
    Engine::World world;
    Engine::Resources resources(world, VL_SOURCE_DIR "/assets");
    Engine::LoadErrors errors;
    // A null installer ends the test at the next line. Its message reads the first load error only
    // when there is one, since calling front() on an empty list is undefined.
    std::unique_ptr<Engine::Installer> installer = resources.InstallerAsset("Settings/Settings", errors);
    ASSERT_TRUE(installer) << (errors.empty() ? "" : errors.front().Text());
    Engine::Container context(world, "Main Scene");
    installer->InstallBindings(context);
    auto settings = context.Resolve<std::shared_ptr<Settings>>();
    // Comparing two shared pointers compares addresses, so a second record with equal values would
    // fail here. Code that keeps its own pointer relies on this to see the same settings as
    // everyone else.
    EXPECT_EQ(settings, context.Resolve<std::shared_ptr<Settings>>()) << "one instance for the run";
    EXPECT_FLOAT_EQ(settings->playerSpeed, 5.5f);
    EXPECT_FLOAT_EQ(settings->upgradeBase, 1.5f);
    EXPECT_EQ(settings->feverSettings.CurrencyPerPunch, 2);
    EXPECT_FLOAT_EQ(settings->punchLevelForceCurve.Evaluate(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(settings->coverColliderHeightMultiplier, 0.7f) << "not in the asset: the default stays";
    // The masks name the layer the player's template is on, or no shot and
    // no sight ray would ever see him.
    const int player = Engine::LayerTable::Project().FindLayer("Human Player");
    // The two masks are checked against the layer's index in the project table rather than a fixed
    // number, so reordering Layers.json alone does not invalidate the expectation. Layer 0 must
    // stay out of the human-only mask.
    EXPECT_TRUE(settings->shootOnlyHumanMask.Contains(player));
    EXPECT_FALSE(settings->shootOnlyHumanMask.Contains(0));
    EXPECT_TRUE(settings->ShootLayerMask.Contains(player));
    EXPECT_TRUE(settings->ShootLayerMask.Contains(Engine::LayerTable::Project().FindLayer("Ground")));
    EXPECT_FALSE(
        settings->ShootLayerMask.Contains(Engine::LayerTable::Project().FindLayer("Dead Player Collider")))
        << "the body that follows the player would blind every opponent";
}

TEST(SettingsTest, TheShippedAssetNamesEveryTemplateAndEachOneLeftOutIsNamed)
{
    std::string layerError;
    ASSERT_TRUE(
        Engine::LayerTable::Project().LoadFromFile(VL_SOURCE_DIR "/assets/Project/Layers.json", layerError))
        << layerError;
    Engine::World world;
    Engine::Resources resources(world, VL_SOURCE_DIR "/assets");
    Engine::LoadErrors errors;
    std::unique_ptr<Engine::Installer> installer = resources.InstallerAsset("Settings/Settings", errors);
    ASSERT_TRUE(installer) << (errors.empty() ? "" : errors.front().Text());
    // The record is copied out so that the cases below can damage it without touching the
    // installer. Casting to a reference throws std::bad_cast if the asset produced another kind of
    // installer, which fails the test at this line.
    const Settings shipped = dynamic_cast<DefaultNamespace::SettingsInstaller&>(*installer).settings;
    Engine::LoadErrors shippedErrors;
    DefaultNamespace::SettingsTemplateCheck::Check(shipped, "Settings.json", shippedErrors);
    // ADD_FAILURE does not stop the test, so one run lists each template the shipped asset leaves
    // out.
    for (const Engine::LoadError& error : shippedErrors)
        ADD_FAILURE() << error.Text();

    // Each case pairs the tail of the expected error path with a lambda that blanks that field.
    // The lambdas capture nothing, which is what lets them convert to plain function pointers. An
    // emptied meleeImpactParticles list is reported at the list itself, a blank element at its
    // index; blanking index 1 needs at least two entries in the shipped list.
    const struct
    {
        const char* field;
        void (*clear)(Settings&);
    } cases[] = {
        {"bulletControllerPrefab", [](Settings& s) { s.bulletControllerPrefab = {}; }},
        {"bulletImpactParticles", [](Settings& s) { s.bulletImpactParticles = {}; }},
        {"currencyUiPrefab", [](Settings& s) { s.currencyUiPrefab = {}; }},
        {"gemPrefab", [](Settings& s) { s.gemPrefab = {}; }},
        {"reviveParticles", [](Settings& s) { s.reviveParticles = {}; }},
        {"meleeImpactParticles", [](Settings& s) { s.meleeImpactParticles.clear(); }},
        {"meleeImpactParticles[1]", [](Settings& s) { s.meleeImpactParticles[1] = {}; }},
    };
    for (const auto& c : cases)
    {
        // Starting again from the intact record keeps the damage of earlier cases out, so exactly
        // one error is expected. The ASSERT on the count also protects the front() call after it.
        Settings broken = shipped;
        c.clear(broken);
        Engine::LoadErrors found;
        DefaultNamespace::SettingsTemplateCheck::Check(broken, "Settings.json", found);
        ASSERT_EQ(found.size(), 1u) << c.field;
        EXPECT_EQ(found.front().path, std::string("$.fields.settings.") + c.field);
    }
}

} // namespace
