#pragma once

#include "game/Career/CareerData.h"
#include "game/Career/CareerSaveData.h"
#include "game/Career/CurCareerItemData.h"
#include "game/Career/GameItem.h"
#include "game/Career/PlayerCharacterData.h"
#include "game/Career/ZKT_QZ_Singleton.h"
#include "game/Opponents/ExtraType.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine
{
class Resources;
}

namespace DefaultNamespace
{

// The career: goals with thresholds and gem gifts (read from the goal
// catalogue), a counter and the highest claimed level per goal, and the
// owned and selected characters of the skin shop (read from the character
// catalogue). Counters, claimed levels and characters persist in one file,
// SaveFileName in the persistent data folder, rewritten whole (atomically)
// after every change.
//
// Start-up (Init, when the component wakes): both catalogues are read, then
// the file: a missing file is written fresh; an unreadable one is kept aside
// under a new name ("CareerData.ZKT.unreadable-<time>") and a fresh one
// written, so a damaged file costs the player nothing that cannot be
// recovered. A broken catalogue stops start-up: every later call is refused
// and the file is never touched.
//
// If the file disappears while the game runs (the player cleared the app's
// data), the next save starts again from empty counters and the default
// characters, then applies the change that saved (a shield picked up then
// is the new file's only count).
//
// Reached through ZKT_QZ_Singleton<GameDataManager>::Instance(world).
// Main thread only.
class GameDataManager final : public ZKT_QZ_Singleton<GameDataManager>
{
    VL_COMPONENT(GameDataManager)
public:
    static constexpr bool cDisallowMultiple = true;
    static constexpr const char* SaveFileName = "/CareerData.ZKT";

    // Authored. Development switch: delete the save file before loading.
    bool deleteFile = false;
    // Resource paths of the two catalogues (XML text assets).
    std::string CareerXML = "Career/CareerData";
    std::string CharactersXML = "Career/CharactersData";
    // Sprite resource paths: goal icons (goal ID n at position n - 1) and
    // character icons (indexed by the character ID itself).
    std::vector<std::string> allIcon;
    std::vector<std::string> skinIcon;

    GameDataManager() = default;
    GameDataManager(const GameDataManager& other);

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    // Configuration before the component wakes (tests, tools). Without a
    // folder the save file lives in Engine::Platform::PersistentDataPath().
    void SetResources(std::shared_ptr<Engine::Resources> resources) { mResources = std::move(resources); }
    void SetSaveFolder(std::string folder) { mSaveFolder = std::move(folder); }
    std::string SaveFilePath() const;

    // False when start-up stopped on a broken catalogue.
    bool IsReady() const { return mReady; }

    bool Init();
    void InitCharactersData();
    void Load();
    void LoadSaveData(const CareerSaveData& cdata);
    void Save();

    // Counting. Each writes the file at once.
    void AddTimes(int ID);
    void AddTimes(int ID, int val);
    // Only quietkill (goal quietKill) and multiKill (goal multiKill) count.
    void AddTimes(ExtraType extraType);
    void SetLevel(int val);
    void RefreshGot(int ID, int val);

    // The state of goal ID (1 ... number of goals) as its row shows it.
    CurCareerItemData CheckState(int ID) const;

    const std::vector<CareerData>& CareerList() const { return careerList; }
    const std::map<int, int>& GetCareerTimes() const { return CareerTimes; }
    const std::map<int, int>& GetCareerGotLevel() const { return CareerGotLevel; }

    // Icons as sprite resource paths; none when the id has no icon.
    std::optional<std::string> GetSpriteByID(int ID) const;
    std::optional<std::string> GetSkinIcon(int index) const;

    const PlayerCharacterData& GetPlayerCharacterData() const { return _playerCharacterData; }
    // Replaces the character data and saves.
    void SetPlayerCharacterData(PlayerCharacterData pcd);
    // Marks a catalogue character owned, in memory only (the shop saves with
    // the selection that follows).
    void SetCharacterBought(int cid);
    int GetCurrentSelectedCharacter() const { return _playerCharacterData.CurrSelected; }
    const std::vector<GameItem>& GetAllCharactersData() const { return characterList; }

protected:
    void SingletonAwake() override;

private:
    bool ReadCatalogue(const std::string& resource, std::string& text);
    void KeepUnreadableFile();
    // A file that disappeared while the game ran (the player cleared the
    // app's data) means starting over from a new player's career. Runs
    // before the change that saves, so that change is the first thing the
    // new file holds.
    void StartOverIfFileGone();
    void Write();
    void RepairSelection();

    std::shared_ptr<Engine::Resources> mResources;
    std::string mSaveFolder;
    bool mReady = false;
    // The save file went missing and the career started over; cleared once
    // a file is written or seen again.
    bool mStartedOver = false;

    std::vector<CareerData> careerList;
    std::vector<GameItem> characterList;
    std::map<int, int> CareerTimes;
    std::map<int, int> CareerGotLevel;
    PlayerCharacterData _playerCharacterData;
};

} // namespace DefaultNamespace
