/*
 * Opens a level management controller inside a real runtime and container, so tests can drive it
 * and look at two results: the progress reports it sends and the integers it leaves in the
 * preferences file. A test may first store values or swap the settings, then opens the controller,
 * which binds preferences, settings and a recording handler before the container starts. Reports
 * collect as strings in the handler, while stored values are read back from disk through the same
 * folder. Derived fixtures add bindings through a virtual hook that runs before the controller is
 * bound.
 */
#pragma once

#include "engine/app/Runtime.h"
#include "engine/container/Container.h"
#include "engine/host/Platform.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/PrefsTestFolder.h"
#include "library/LevelManagement/Controller/AbstractProgressionHandler.h"
#include "library/LevelManagement/Controller/DefaultLevelManagementController.h"
#include "library/LevelManagement/Model/AbstractGeneratedLevel.h"
#include "library/LevelManagement/Model/AbstractLevel.h"
#include "library/LevelManagement/Model/LevelManagementSettings.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace LevelManagementTest
{

using LibraryOrlix::LevelManagement::Controller::AbstractProgressionHandler;
using LibraryOrlix::LevelManagement::Controller::DefaultLevelManagementController;
using LibraryOrlix::LevelManagement::Controller::EProgressionStatus;
using LibraryOrlix::LevelManagement::Model::AbstractLevel;
using LibraryOrlix::LevelManagement::Model::LevelManagementSettings;
using LibraryOrlix::LevelManagement::Model::LevelWrapper;

// Writes every report as "start i_000_Level 01" / "complete ..." / "fail ...".
class RecordingProgressionHandler final : public AbstractProgressionHandler
{
    VL_COMPONENT(RecordingProgressionHandler)
public:
    std::vector<std::string> reports;
    void OnLevelProgression(const AbstractLevel& level, EProgressionStatus status) override
    {
        // A status outside the three named ones falls through to "undefined", so an unexpected
        // report shows up in the list instead of being lost.
        const char* kind = status == EProgressionStatus::Start      ? "start"
                           : status == EProgressionStatus::Complete ? "complete"
                           : status == EProgressionStatus::Fail     ? "fail"
                                                                    : "undefined";
        reports.push_back(std::string(kind) + " " + level.LevelNameAndIndexFormatted());
    }
    void OnDesignEvent(const std::string& eventName) override { reports.push_back("design " + eventName); }
    void OnDesignEvent(const std::string& eventName, float value) override
    {
        reports.push_back("design " + eventName + " " + std::to_string(value));
    }
};

// A main context with preferences in a fresh folder, a catalogue of `count`
// scene entries ("Level 01"...) and the level manager, created as the
// composition root creates it (eager, read at creation).
class LevelManagementFixture : public testing::Test
{
protected:
    LevelManagementFixture() { runtime.GetTime().SetFixedFrameDelta(0.02f); }
    // Puts back the process-wide flag saved in mWasDevelopmentHost, so a test that switches it
    // does not affect the tests after it.
    ~LevelManagementFixture() override { Engine::Platform::SetDevelopmentHost(mWasDevelopmentHost); }

    // Numbers start at 1 while list positions start at 0: Catalogue(3) gives "Scenes/Levels/Level
    // 01" at position 0 and "Scenes/Levels/Level 03" at position 2. A count of 0 gives an empty
    // list.
    static std::shared_ptr<LevelManagementSettings> Catalogue(int count)
    {
        auto settings = std::make_shared<LevelManagementSettings>();
        for (int i = 1; i <= count; ++i)
            settings->orderedLevels.emplace_back(fmt::format("Scenes/Levels/Level {:02}", i));
        return settings;
    }

    // Stores values before the controller reads them.
    void Store(std::string_view key, int value)
    {
        // Uses a short-lived Preferences on the same file that Open() later reads, so the value
        // must be saved to disk here; setting it in memory alone would not carry over.
        Engine::Preferences stored(folder.File());
        stored.SetInt(key, value);
        ASSERT_TRUE(stored.Save());
    }

    // Call this after Store() and after any change to settings, since the controller is created
    // during Start(). The handler and controller members are empty until it has run.
    DefaultLevelManagementController& Open()
    {
        prefs = std::make_shared<Engine::Preferences>(folder.File());
        context = std::make_unique<Engine::Container>(runtime.GetWorld(), "Main");
        context->BindInstance(prefs);
        context->BindInstance(settings);
        context->Bind<AbstractProgressionHandler>()
            .FromNewComponentOnNewObject<RecordingProgressionHandler>()
            .AsSingle();
        // Runs before Start(), so whatever a derived fixture binds is already there when the
        // non-lazy controller is created.
        BindMore(*context);
        context
            ->Bind<LibraryOrlix::LevelManagement::Controller::AbstractLevelManagementController,
                   DefaultLevelManagementController>()
            .FromNewComponentOnNewObject<DefaultLevelManagementController>("Default Controllers")
            .AsSingle()
            .NonLazy();
        context->Start();
        controller = context->Resolve<Engine::Ref<DefaultLevelManagementController>>();
        // The handler is bound under its abstract type only, so it is resolved as that and then
        // re-typed through its id to reach the reports list.
        handler = Engine::Ref<RecordingProgressionHandler>::FromId(
            context->Resolve<Engine::Ref<AbstractProgressionHandler>>().Id());
        return *controller;
    }

    virtual void BindMore(Engine::Container& /*main*/) {}

    // Opens the file afresh rather than asking prefs, so a value the controller set but did not
    // save is not seen. A missing key gives -100 unless the caller passes another fallback.
    int StoredInt(std::string_view key, int missing = -100) const
    {
        return Engine::Preferences(folder.File()).GetInt(key, missing);
    }

    // Initialised before the constructor body and any test code run, so it holds the value from
    // before the test.
    bool mWasDevelopmentHost = Engine::Platform::IsDevelopmentHost();
    PrefsTest::Folder folder;
    TestSupport::LogCapture log;
    Engine::Runtime runtime;
    std::shared_ptr<LevelManagementSettings> settings = Catalogue(30);
    std::shared_ptr<Engine::Preferences> prefs;
    std::unique_ptr<Engine::Container> context;
    Engine::Ref<DefaultLevelManagementController> controller;
    Engine::Ref<RecordingProgressionHandler> handler;
};

} // namespace LevelManagementTest
