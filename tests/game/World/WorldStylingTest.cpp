/*
 * Covers the path from won levels to what a level looks like. WorldController turns wins into a
 * world index and picks a style for it; WorldStylingController holds a level's own materials
 * coloured in that style; views on scene objects take materials, props or sky colours from it. The
 * tests build objects inactive, inject the views and only then activate them, and run frames where
 * a blend or a deferred destruction has to finish. Faulty settings and progress at the limits of
 * int are covered as well, as is what remains of an object once its meshes were merged.
 */
#include "game/Persistence/DataModel.h"
#include "game/Session/Settings.h"
#include "game/Session/Signals/ApplyWorldSignal.h"
#include "game/World/DefaultCombinableMesh.h"
#include "game/World/PropView.h"
#include "game/World/SkyboxView.h"
#include "game/World/SplineWorldMaterialView.h"
#include "game/World/WorldController.h"
#include "game/World/WorldMaterialView.h"
#include "game/World/WorldStylingController.h"
#include "support/LogCapture.h"

#include "engine/app/Runtime.h"
#include "engine/container/Container.h"
#include "engine/content/AssetValidator.h"
#include "engine/host/AppEvents.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/PrefsTestFolder.h"
#include "engine/render/Image.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/spline/SplineMesh.h"
#include "engine/spline/SplinePath.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

namespace
{

using namespace DefaultNamespace::Game::Scripts;
using namespace DefaultNamespace::Game::Scripts::World;
using DefaultNamespace::Settings;

// Styles store colours as glm::vec4 while materials report Engine::Color, so expectations are
// converted before they are compared.
Engine::Color C(const glm::vec4& c)
{
    return Engine::Color(c.r, c.g, c.b, c.a);
}

// The shade goes into a different channel for ground, object and accent, so a material given the
// wrong colour fails the comparison. A shade of 0.3 gives rim limits of 0.03 and 0.97. Without
// quad the backdrop texture stays null, which is the case that hides the quad.
WorldStylingModel Style(const char* title, float shade, bool quad)
{
    WorldStylingModel style;
    style.title = title;
    style.groundColor = {shade, 0.1f, 0.1f, 1};
    style.objectColor = {0.1f, shade, 0.1f, 1};
    style.accentColor = {0.1f, 0.1f, shade, 1};
    style.skyColor = {shade, shade, 1, 1};
    style.waterColor = {0, shade, shade, 1};
    style.waterRimMin = shade * 0.1f;
    style.waterRimMax = 1 - shade * 0.1f;
    style.skylineTexture = std::make_shared<Engine::Texture>(title, Engine::Image{});
    if (quad)
        style.optionalQuadTexture = std::make_shared<Engine::Texture>(title, Engine::Image{});
    return style;
}

// A main context (progress record, world counter) and a level context below
// it with its styling controller, on three shared materials and three styles.
class WorldStylingTest : public testing::Test
{
protected:
    WorldStylingTest()
    {
        // A fixed step makes the number of frames decide how much time passes, so a blend ends
        // after a countable number of them whatever the speed of the machine.
        runtime.GetTime().SetFixedFrameDelta(0.02f);
        settings->worlds = {Style("A", 0.3f, true), Style("B", 0.6f, false), Style("C", 0.9f, true)};
        // The order matters to the tests: entry 0 of this table is Ground, which the restyling
        // test reads by index.
        for (auto [type, name] : {std::pair{WorldMaterialTypes::Ground, "Ground"},
                                  std::pair{WorldMaterialTypes::Object, "Object"},
                                  std::pair{WorldMaterialTypes::Accent, "Accent"}})
            settings->worldMaterialModel.worldMaterials.push_back(
                {type, std::make_shared<Engine::Material>(name), ""});
        main.BindInstance(settings);
        main.BindInstance(std::make_shared<Engine::Preferences>(folder.File()));
        // The events object belongs to the runtime, so the shared pointer gets a deleter that does
        // nothing; the default one would delete a part of the runtime.
        main.BindInstance(std::shared_ptr<Engine::AppEvents>(&runtime.Events(), [](Engine::AppEvents*) {}));
        main.Bind<DefaultNamespace::DataModel>().FromNewComponentOnNewObject().AsSingle();
        main.Bind<WorldController>().FromNewComponentOnNewObject().AsSingle();
        main.InstallSignalBus();
        // Resolved only after the settings, preferences and events are bound, since the record and
        // the counter are created from this container.
        dataModel = main.Resolve<Engine::Ref<DefaultNamespace::DataModel>>();
        worlds = main.Resolve<Engine::Ref<WorldController>>();
        // The level has a signal bus of its own, and the apply signal is declared there. Its
        // subscriber is optional because several tests restyle without anything listening.
        level.InstallSignalBus();
        level.Bus()->DeclareSignal<DefaultNamespace::ApplyWorldSignal>().OptionalSubscriber();
    }

    // Left to each test instead of the constructor, because the controller takes the current
    // world's style when it is created: world index and prop lists have to be set before this
    // call. Binding the instance into the level lets views injected from there receive this same
    // controller.
    WorldStylingController& MakeStyling()
    {
        styling = level.NewComponentOnNewObject<WorldStylingController>("Styling");
        level.Bind<WorldStylingController>().FromInstance(*styling);
        return *styling;
    }

    // The 0 passed here is not the length of a step; the fixed delta set in the constructor is.
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            runtime.RunFrame(0.0f);
    }

    // Members are built from top to bottom and destroyed in reverse. The world reference needs the
    // runtime above it, the level container needs its parent, and the preferences folder outlives
    // everything that may use its file.
    PrefsTest::Folder folder;
    Engine::Runtime runtime;
    Engine::World& world = runtime.GetWorld();
    std::shared_ptr<Settings> settings = std::make_shared<Settings>();
    Engine::Container main{world, "Main"};
    Engine::Container level{main, "Level"};
    Engine::Ref<DefaultNamespace::DataModel> dataModel;
    Engine::Ref<WorldController> worlds;
    // Null until MakeStyling has run.
    WorldStylingController* styling = nullptr;
};

TEST_F(WorldStylingTest, WinsAreCountedIntoWorldsAndTheStylesRepeat)
{
    settings->levelsPerWorld = {5, 8};
    // 4 wins into world 0, the 5th starts world 1; world 1 and later last 8.
    for (int win = 0; win < 4; ++win)
        worlds->IncreaseProgress();
    EXPECT_EQ(worlds->WorldIndex(), 0);
    EXPECT_TRUE(worlds->IsLastLevelOfWorld());
    worlds->IncreaseProgress();
    EXPECT_EQ(worlds->WorldIndex(), 1);
    EXPECT_EQ(worlds->LevelsCompletedSinceNewWorld(), 0);
    EXPECT_EQ(worlds->LevelsInCurrentWorld(), 8);
    // From the start of world 1, sixteen wins fill two worlds of 8 and lead to world 3. That world
    // has no entry in levelsPerWorld and still lasts 8.
    for (int win = 0; win < 16; ++win)
        worlds->IncreaseProgress();
    EXPECT_EQ(worlds->WorldIndex(), 3);
    EXPECT_EQ(worlds->LevelsInCurrentWorld(), 8) << "the last entry holds for every later world";

    // Indices wrap over the three styles in both directions: 7 leaves 1, which is B, and -1 counts
    // back to the last style, C. A plain remainder in C++ would give -1 there and index outside
    // the list.
    for (auto [index, title] : {std::pair{0, "A"}, std::pair{2, "C"}, std::pair{3, "A"}, std::pair{5, "C"},
                                std::pair{7, "B"}, std::pair{-1, "C"}})
        EXPECT_EQ(WorldController::StyleOf(*settings, index).title, title) << index;
}

// Progress read from an edited or corrupt file may sit at the end of the
// int range: a win moves on without wrapping round into a negative world.
TEST_F(WorldStylingTest, ProgressAtTheEndOfTheRangeStopsThere)
{
    settings->levelsPerWorld = {5};
    constexpr int cMax = std::numeric_limits<int>::max();
    struct Case
    {
        int world;
        int completed;
        int worldAfter;
        int completedAfter;
        bool lastBefore;
    };
    // A world lasts 5 levels here, so a count of 4 means the next win completes it. Adding 1 to
    // either number at its maximum would be signed overflow, which is undefined, hence the rows
    // that start at cMax.
    const Case cases[] = {
        {cMax, 0, cMax, 1, false}, // the last world still counts its wins
        {cMax, 4, cMax, 0, true},  // and starts over at its end
        {3, cMax, 4, 0, true},     // a count past the world's length ends it
        {0, -7, 0, -6, false},     // a negative count climbs back
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.world) + " / " + std::to_string(c.completed));
        dataModel->SetWorldIndex(c.world);
        dataModel->SetLevelsCompletedSinceNewWorld(c.completed);
        EXPECT_EQ(worlds->IsLastLevelOfWorld(), c.lastBefore);
        worlds->IncreaseProgress();
        EXPECT_EQ(worlds->WorldIndex(), c.worldAfter);
        EXPECT_EQ(worlds->LevelsCompletedSinceNewWorld(), c.completedAfter);
    }
}

// A level's place in the catalogue gives the world a first pass plays it
// in: the boundaries fall where the wins would move the counter on.
TEST_F(WorldStylingTest, ALevelsCataloguePlaceGivesTheWorldItIsPlayedIn)
{
    settings->levelsPerWorld = {5, 10, 15};
    // Worlds of 5, 10 and 15 levels cover the places 0 to 4, 5 to 14 and 15 to 29. The last length
    // then repeats, so 30 to 44 is world 3 and 45 opens world 4. A negative place belongs to world
    // 0.
    for (auto [index, world] :
         {std::pair{0, 0}, std::pair{4, 0}, std::pair{5, 1}, std::pair{14, 1}, std::pair{15, 2},
          std::pair{29, 2}, std::pair{30, 3}, std::pair{45, 4}, std::pair{-3, 0}})
        EXPECT_EQ(WorldController::WorldOfLevel(*settings, index), world) << index;
    // A slip in the counts never loops: an entry below 1 is a world of one.
    settings->levelsPerWorld = {0};
    EXPECT_EQ(WorldController::WorldOfLevel(*settings, 3), 3);
}

// Both lookups must return something usable when their list is empty, and log an error that names
// the setting. An entry of 0 is raised to 1 instead of being replaced by the fallback.
TEST_F(WorldStylingTest, EmptyOrZeroWorldSettingsFallBackWithAMessageNamingTheSetting)
{
    TestSupport::LogCapture log;
    Settings broken;
    broken.worlds.clear();
    broken.levelsPerWorld.clear();
    EXPECT_EQ(WorldController::StyleOf(broken, 4).title, "Neutral");
    EXPECT_EQ(WorldController::LevelsIn(broken, 0), WorldController::cFallbackLevelsPerWorld);
    broken.levelsPerWorld = {0};
    EXPECT_EQ(WorldController::LevelsIn(broken, 2), 1) << "never a world of no levels";
    // The logged lines are joined so that each search covers them all and a failed one prints the
    // whole log.
    std::string all;
    for (const std::string& line : log.Texts(Engine::Log::ELevel::Error))
        all += line + "\n";
    EXPECT_NE(all.find("Settings.worlds is empty"), std::string::npos) << all;
    EXPECT_NE(all.find("Settings.levelsPerWorld is empty"), std::string::npos) << all;
    EXPECT_NE(all.find("below 1"), std::string::npos) << all;
}

TEST_F(WorldStylingTest, ValidationNamesTheSettingsFileAndTheKeyOfEachWorldSlip)
{
    const Engine::LoadErrors errors =
        Engine::AssetValidator::Validate(VL_SOURCE_DIR "/tests/game/World/fixtures/BrokenWorlds", {});
    struct Expected
    {
        const char* path;
        const char* words;
    };
    // Path, wording and file must all match within one error; spread over several errors they
    // would not show that the message points to the right key.
    for (const Expected& e :
         {Expected{"$.fields.settings.worlds", "no world styles"},
          Expected{"$.fields.settings.levelsPerWorld[1]", "at least 1 won level, not 0"},
          Expected{"$.fields.settings.worldMaterialModel.worldMaterials[0].material", "no material"},
          Expected{"$.fields.settings.worldMaterialModel.worldMaterials", "no Accent material"}})
    {
        const bool found = std::any_of(errors.begin(), errors.end(),
                                       [&](const Engine::LoadError& error)
                                       {
                                           return error.path == e.path &&
                                                  error.message.find(e.words) != std::string::npos &&
                                                  error.file.find("Settings.json") != std::string::npos;
                                       });
        EXPECT_TRUE(found) << e.path;
    }
    for (const Engine::LoadError& error : errors)
        EXPECT_EQ(error.path.find("levelsPerWorld[0]"), std::string::npos) << "5 is a fine count";

    // The fixture's own settings have three styles and a material for each of the three types, so
    // the same check must find nothing. The failure text may call front() because it is evaluated
    // only if the list is not empty.
    Engine::LoadErrors shipped;
    Settings fine = *settings;
    WorldController::CheckSettings(fine, "Settings.json", shipped);
    EXPECT_TRUE(shipped.empty()) << shipped.front().Text();
}

TEST_F(WorldStylingTest, ALevelStylesItsOwnCopiesOfTheMaterialsAndGeometryFollowsARestyle)
{
    // Set before the controller exists: index 1 selects style B at creation, and the later Apply
    // then changes to C.
    dataModel->SetWorldIndex(1);
    WorldStylingController& styler = MakeStyling();
    EXPECT_EQ(styler.GetWorldStylingModel().title, "B") << "the current world's style at creation";

    Engine::GameObject& wall = world.CreateObject("Wall");
    // The object stays inactive until the view has its types and its injected controller, so that
    // both are in place when activation brings the view to life.
    wall.SetActive(false);
    auto* renderer = wall.AddComponent<Engine::MeshRenderer>();
    renderer->SetSharedMaterials(
        {std::make_shared<Engine::Material>("a"), std::make_shared<Engine::Material>("b")});
    auto* view = wall.AddComponent<WorldMaterialView>();
    view->materialTypes = {WorldMaterialTypes::Accent, WorldMaterialTypes::Ground};
    level.InjectComponent(*view);
    wall.SetActive(true);
    Frames(1);

    const WorldStylingModel& c = settings->worlds[2];
    styler.Apply(c);
    ASSERT_EQ(renderer->SharedMaterials().size(), 2u);
    // Material slots follow the order of materialTypes, so slot 0 is the accent and slot 1 the
    // ground.
    EXPECT_EQ(renderer->SharedMaterials()[0]->GetColor(), C(c.accentColor));
    EXPECT_EQ(renderer->SharedMaterials()[1]->GetColor(), C(c.groundColor));
    EXPECT_EQ(styler.GetSharedMaterialArray({WorldMaterialTypes::Object})[0]->GetColor(), C(c.objectColor));
    // The settings' materials serve every level, so colouring them directly would carry one
    // level's style into the next. The renderer must hold a different object, and the shared
    // ground material must still be white.
    for (const WorldMaterial& shared : settings->worldMaterialModel.worldMaterials)
        EXPECT_NE(shared.material, renderer->SharedMaterials()[0]) << "the shared table stays untouched";
    EXPECT_EQ(settings->worldMaterialModel.worldMaterials[0].material->GetColor(), Engine::Color::White());
}

TEST_F(WorldStylingTest, TheSkyWaterAndBackdropTakeTheStyleAtOnceOrBlended)
{
    // One manager goes both to the runtime and to the container the sky is injected from, so that
    // a blend the view starts moves on with the frames run here.
    auto tweens = std::make_shared<Engine::TweenManager>();
    runtime.SetTweens(tweens.get());
    main.BindInstance(tweens);
    Engine::GameObject& root = world.CreateObject("Skybox");
    root.SetActive(false);
    auto make = [&](const char* name)
    {
        Engine::GameObject& object = world.CreateObject(name, &root.GetTransform());
        auto* renderer = object.AddComponent<Engine::MeshRenderer>();
        renderer->SetSharedMaterial(std::make_shared<Engine::Material>(name));
        return Engine::Ref<Engine::MeshRenderer>(renderer);
    };
    auto* sky = root.AddComponent<SkyboxView>();
    sky->sky = make("Sky");
    sky->skyline = make("Skyline");
    sky->water = make("Water");
    sky->quad = make("Quad");
    main.InjectComponent(*sky);
    root.SetActive(true);

    const WorldStylingModel& a = settings->worlds[0];
    // With true the colours are in place when the call returns, without a frame; with false,
    // further down, only textures and the quad's visibility change at once.
    sky->Apply(a, true);
    EXPECT_EQ(sky->sky->SharedMaterial()->GetColor(), C(a.skyColor));
    EXPECT_EQ(sky->skyline->SharedMaterial()->MainTexture(), a.skylineTexture);
    EXPECT_EQ(sky->water->SharedMaterial()->GetColor(), C(a.waterColor));
    EXPECT_FLOAT_EQ(sky->water->SharedMaterial()->GetFloat("_RimMin"), a.waterRimMin);
    EXPECT_FLOAT_EQ(sky->water->SharedMaterial()->GetFloat("_RimMax"), a.waterRimMax);
    EXPECT_TRUE(sky->quad->Owner().ActiveSelf());

    const WorldStylingModel& b = settings->worlds[1];
    sky->Apply(b, false);
    EXPECT_EQ(sky->skyline->SharedMaterial()->MainTexture(), b.skylineTexture)
        << "the skyline switches at once";
    EXPECT_FALSE(sky->quad->Owner().ActiveSelf()) << "no backdrop texture hides the quad";
    EXPECT_EQ(sky->sky->SharedMaterial()->GetColor(), C(a.skyColor)) << "the colours blend";
    // The division gives the number of steps in the blend and the cast cuts off any fraction; the
    // two extra frames make up for that and for the start. A duration of 0.5 seconds, say, would
    // give 25 + 2 frames.
    Frames(static_cast<int>(settings->worldTransitionDuration / 0.02f) + 2);
    EXPECT_EQ(sky->sky->SharedMaterial()->GetColor(), C(b.skyColor));
    EXPECT_EQ(sky->water->SharedMaterial()->GetColor(), C(b.waterColor));
    EXPECT_FLOAT_EQ(sky->water->SharedMaterial()->GetFloat("_RimMax"), b.waterRimMax);

    Engine::GameObject& camera = world.CreateObject("Camera");
    // All three coordinates differ from the sky's own, so copying x or y as well would show in the
    // result.
    camera.GetTransform().SetPosition({3, 9, 42});
    sky->SetTarget(&camera);
    Frames(1);
    EXPECT_EQ(sky->sky->Owner().GetTransform().Position(), glm::vec3(0, 0, 42)) << "follows along z only";
}

TEST_F(WorldStylingTest, APropIsReplacedOnARestyleNeverDoubled)
{
    // The inactive parent keeps the template itself out of the running scene; only its copies at
    // the prop spot are live.
    Engine::GameObject& holder = world.CreateObject("Templates");
    holder.SetActive(false);
    Engine::GameObject& tree = world.CreateObject("Tree", &holder.GetTransform());
    // The offset belongs to the template and has to survive when the copy is placed under the
    // spot.
    tree.GetTransform().SetLocalPosition({0, 0.5f, 0});
    settings->worlds[0].propPrefabs = {tree.GetRef()};
    settings->worlds[1].propPrefabs.clear();
    settings->worlds[2].propPrefabs = {tree.GetRef()};
    WorldStylingController& styler = MakeStyling();

    Engine::GameObject& spot = world.CreateObject("Prop Spot");
    spot.SetActive(false);
    world.CreateObject("Placeholder", &spot.GetTransform());
    auto* prop = spot.AddComponent<PropView>();
    level.InjectComponent(*prop);
    spot.SetActive(true);
    Frames(2);
    // Destroyed objects remain among the children until the frame finishes them off, so those
    // already marked are left out of the count.
    auto live = [&]
    {
        int n = 0;
        for (Engine::Transform* child : spot.GetTransform().Children())
            n += child->Owner().IsDestroyPending() ? 0 : 1;
        return n;
    };
    ASSERT_NE(prop->CurrentProp(), nullptr);
    EXPECT_EQ(prop->CurrentProp()->Name(), "Tree");
    EXPECT_EQ(live(), 1) << "the placeholder gives way to the prop";
    EXPECT_FLOAT_EQ(prop->CurrentProp()->GetTransform().LocalPosition().y, 0.5f);

    // No frame runs between the two calls, so the first replacement is still fresh when the second
    // arrives and has to be removed in turn.
    styler.Apply(settings->worlds[2]);
    styler.Apply(settings->worlds[2]);
    EXPECT_EQ(live(), 1) << "two restyles in a frame still leave one prop";
    styler.Apply(settings->worlds[1]);
    Frames(1);
    EXPECT_EQ(live(), 0) << "a world without props clears the spot";
}

// The accent material is first taken on activation. The renderer is then given another one by hand
// and the mesh is refreshed; no frame runs before the last check, so the view has to respond
// within Refresh itself.
TEST_F(WorldStylingTest, SplineGeometryTakesTheLevelsMaterialsAgainAfterEachRebuild)
{
    WorldStylingController& styler = MakeStyling();
    Engine::GameObject& rail = world.CreateObject("Rail");
    rail.SetActive(false);
    rail.AddComponent<Engine::SplinePath>()->SetPoints({{0, 0, 0}, {0, 1, 4}, {0, 0, 8}});
    auto* generator = rail.AddComponent<Engine::SplineMesh>();
    rail.AddComponent<Engine::MeshFilter>();
    auto* renderer = rail.AddComponent<Engine::MeshRenderer>(std::make_shared<Engine::Material>("authored"));
    auto* view = rail.AddComponent<SplineWorldMaterialView>();
    view->materialTypes = {WorldMaterialTypes::Accent};
    level.InjectComponent(*view);
    rail.SetActive(true);
    Frames(1);
    const Engine::MaterialPtr accent = styler.GetSharedMaterialArray({WorldMaterialTypes::Accent})[0];
    EXPECT_EQ(renderer->SharedMaterial(), accent);
    renderer->SetSharedMaterial(std::make_shared<Engine::Material>("rebuilt by someone"));
    generator->Refresh();
    EXPECT_EQ(renderer->SharedMaterial(), accent);
}

TEST_F(WorldStylingTest, AfterAMergeStaticSourcesGoAndTheRestStays)
{
    struct Case
    {
        const char* name;
        bool isStatic;
        bool extraComponent;
        bool objectGoes;
        bool viewGoes;
    };
    // The three rows follow one rule: a static source made only of mesh parts goes entirely, one
    // with another component loses just its view, and one that moves is left alone.
    for (const Case& c :
         {Case{"only meshes", true, false, true, true}, Case{"with behaviour", true, true, false, true},
          Case{"moving", false, false, false, false}})
    {
        Engine::GameObject& object = world.CreateObject(c.name);
        object.AddComponent<Engine::MeshFilter>();
        object.AddComponent<Engine::MeshRenderer>();
        if (c.extraComponent)
            object.AddComponent<PropView>();
        auto* view = object.AddComponent<WorldMaterialView>();
        view->isStatic = c.isStatic;
        EXPECT_EQ(view->IsCombinable(), c.isStatic);
        EXPECT_TRUE(view->CombinableMeshes().empty());
        // Raw pointers could dangle after the merge, so the outcome is read through refs, whose
        // IsValid can still be asked once the target is gone. The frame after OnPostCombine gives
        // the destruction time to happen.
        const Engine::Ref<Engine::GameObject> objectRef = object.GetRef();
        const Engine::Ref<WorldMaterialView> viewRef(view);
        view->OnPostCombine();
        Frames(1);
        EXPECT_EQ(!objectRef.IsValid(), c.objectGoes) << c.name;
        EXPECT_EQ(!viewRef.IsValid(), c.viewGoes) << c.name;
    }

    Engine::GameObject& crate = world.CreateObject("Crate");
    auto* filter = crate.AddComponent<Engine::MeshFilter>();
    crate.AddComponent<Engine::MeshRenderer>()->SetSharedMaterials(
        {std::make_shared<Engine::Material>("Wood"), std::make_shared<Engine::Material>("Metal")});
    auto* marker = crate.AddComponent<DefaultCombinableMesh>();
    // One model is expected for each material slot, carrying the material's name as its Id and the
    // slot as its submesh index: Metal is the second material, so it has index 1. Both refer to
    // the crate's single mesh filter.
    const std::vector<CombinableMeshModel> meshes = marker->CombinableMeshes();
    ASSERT_EQ(meshes.size(), 2u);
    EXPECT_EQ(meshes[1].Id, "Metal");
    EXPECT_EQ(meshes[1].SubMeshIndex, 1);
    EXPECT_EQ(meshes[1].MeshFilter.Get(), filter);
    const Engine::Ref<Engine::GameObject> crateRef = crate.GetRef();
    marker->OnPostCombine();
    Frames(1);
    EXPECT_TRUE(crateRef.IsValid()) << "kept unless asked";
    // Destruction has to be requested on this marker; the call before, with the flag at its
    // default, left the crate alive after a full frame.
    marker->destroyObjectAfterCombine = true;
    marker->OnPostCombine();
    Frames(1);
    EXPECT_FALSE(crateRef.IsValid());
}

} // namespace
