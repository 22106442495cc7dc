/*
 * Gives each career test a private folder tree and a world, so that a GameDataManager can start,
 * stop and start again on real files. SetUp fills the tree first, because Launch points the
 * manager at the copied asset root and at the save folder before waking it. A test may prepare a
 * save with Store, launch, act, and then look at the manager, at the file through Saved, or at the
 * captured log.
 */
#pragma once

#include "engine/content/Resources.h"
#include "engine/scene/World.h"
#include "game/Career/CareerSave.h"
#include "game/Career/GameDataManager.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace CareerTest
{

using DefaultNamespace::CareerSaveRecord;
using DefaultNamespace::PlayerCharacterRecord;
using DefaultNamespace::ReadCareerSave;
using DefaultNamespace::WriteCareerSave;

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector, not an error, so a missing file shows up as
// a failed comparison in the test.
inline std::vector<std::byte> FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto* data = reinterpret_cast<const std::byte*>(text.data());
    return {data, data + text.size()};
}

inline void WriteBytes(const fs::path& path, const std::vector<std::byte>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void WriteText(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// A file the save codec's tests made with the .NET formatter's peer.
inline std::vector<std::byte> CodecFixture(const std::string& name)
{
    return FileBytes(fs::path(VL_SOURCE_DIR) / "tests/game/Career/fixtures" / name);
}

inline fs::path ShippedAssets()
{
    return fs::path(VL_SOURCE_DIR) / "assets";
}

// One test's folders (save folder, own asset root) and a world in which the
// career manager is launched, quit and launched again the way the game does.
class CareerFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("vl-career.") + std::to_string(getpid()) + "." +
                           test->test_suite_name() + "." + test->name();
        // A slash left in "Claims/CheckStateClampTest" would make nested folders, and TearDown
        // would remove only the innermost one.
        for (char& c : name)
            c = c == '/' ? '_' : c; // parameterised tests
        mRoot = fs::temp_directory_path() / name;
        // Clears what an aborted run may have left under the same name; copy_file below throws
        // when its target already exists.
        fs::remove_all(mRoot);
        fs::create_directories(SaveFolder());
        fs::create_directories(mRoot / "assets" / "Career");
        fs::copy_file(ShippedAssets() / "Career/CharactersData.xml",
                      OwnAssets() / "Career/CharactersData.xml");
        fs::copy_file(ShippedAssets() / "Career/CareerData.xml", OwnAssets() / "Career/CareerData.xml");
    }

    void TearDown() override
    {
        // Objects go before their folder does, so the save folder still exists while components
        // are being destroyed.
        mWorld.DestroyAllImmediately();
        fs::remove_all(mRoot);
    }

    fs::path SaveFolder() const { return mRoot / "data"; }
    fs::path SavePath() const { return SaveFolder() / "CareerData.ZKT"; }
    // A copy of the shipped catalogues that a test may rewrite.
    fs::path OwnAssets() const { return mRoot / "assets"; }

    DefaultNamespace::GameDataManager&
    Launch(const std::function<void(DefaultNamespace::GameDataManager&)>& configure = {})
    {
        Engine::GameObject& object = mWorld.CreateObject("Career Data");
        // Kept inactive so that adding the component does not wake it before its resources and
        // save folder are set.
        object.SetActive(false);
        auto* manager = object.AddComponent<DefaultNamespace::GameDataManager>();
        mResources = std::make_shared<Engine::Resources>(mWorld, OwnAssets().string());
        manager->SetResources(mResources);
        manager->SetSaveFolder(SaveFolder().string());
        // Runs last before waking, so a test can replace the resources or folder set above.
        if (configure)
            configure(*manager);
        object.SetActive(true); // wakes it: Init
        mManager = manager;
        return *manager;
    }

    void Quit()
    {
        if (mManager)
            mWorld.Destroy(mManager->Owner());
        mWorld.FlushDestroyed();
        mManager = nullptr;
    }

    // Passes no configure function: whatever the first launch configured by hand does not carry
    // over.
    DefaultNamespace::GameDataManager& Relaunch()
    {
        Quit();
        return Launch();
    }

    // An unreadable save is recorded as a failure, but the test goes on with an empty record.
    CareerSaveRecord Saved() const
    {
        auto read = ReadCareerSave(FileBytes(SavePath()));
        EXPECT_TRUE(read.IsOk()) << read.Error();
        return read ? read.Value() : CareerSaveRecord{};
    }

    void Store(const CareerSaveRecord& record) const { WriteBytes(SavePath(), WriteCareerSave(record)); }

    // Files beside the save file that hold unreadable saves kept aside.
    std::vector<fs::path> KeptAside() const
    {
        // rfind from position 0 is a prefix test. The directory order is unspecified, so callers
        // should not rely on the order of the result.
        std::vector<fs::path> kept;
        for (const auto& entry : fs::directory_iterator(SaveFolder()))
            if (entry.path().filename().string().rfind("CareerData.ZKT.unreadable-", 0) == 0)
                kept.push_back(entry.path());
        return kept;
    }

    bool Logged(Engine::Log::ELevel level, const std::string& fragment) const
    {
        for (const std::string& text : mLog.Texts(level))
            if (text.find(fragment) != std::string::npos)
                return true;
        return false;
    }

    // Members are destroyed in reverse order: mResources, built on mWorld, is released before the
    // world, and the log capture outlives both.
    TestSupport::LogCapture mLog;
    fs::path mRoot;
    Engine::World mWorld;
    std::shared_ptr<Engine::Resources> mResources;
    DefaultNamespace::GameDataManager* mManager = nullptr;
};

// Characters 0..3, the first one owned and selected: a new player.
inline PlayerCharacterRecord DefaultCharacters()
{
    return {0, {{0, true}, {1, false}, {2, false}, {3, false}}};
}

} // namespace CareerTest
