#pragma once

#include "engine/app/Runtime.h"
#include "engine/container/Container.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/PrefsTestFolder.h"
#include "game/Persistence/DataModel.h"

#include <gtest/gtest.h>

#include <memory>

namespace DataModelTest
{

// A headless runtime at 0.02 s frames with a main context that holds the
// preferences of a fresh folder, the runtime's app events and the model.
class DataModelFixture : public testing::Test
{
protected:
    DataModelFixture() { runtime.GetTime().SetFixedFrameDelta(0.02f); }

    // The composition root's part for the progress store.
    DefaultNamespace::DataModel& Open()
    {
        prefs = std::make_shared<Engine::Preferences>(folder.File());
        context = std::make_unique<Engine::Container>(runtime.GetWorld(), "Main");
        context->BindInstance(prefs);
        context->BindInstance(
            std::shared_ptr<Engine::AppEvents>(&runtime.Events(), [](Engine::AppEvents*) {}));
        context->Bind<DefaultNamespace::DataModel>().FromNewComponentOnNewObject().AsSingle().NonLazy();
        context->Start();
        model = context->Resolve<Engine::Ref<DefaultNamespace::DataModel>>();
        return *model;
    }

    // What is on the disk now, read by an independent store.
    std::unique_ptr<Engine::Preferences> OnDisk() const
    {
        return std::make_unique<Engine::Preferences>(folder.File());
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            runtime.RunFrame(0.0f);
    }

    PrefsTest::Folder folder;
    Engine::Runtime runtime;
    std::shared_ptr<Engine::Preferences> prefs;
    std::unique_ptr<Engine::Container> context;
    Engine::Ref<DefaultNamespace::DataModel> model;
};

} // namespace DataModelTest
