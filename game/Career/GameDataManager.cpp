/*
 * Holds the player's career counters, claimed levels and characters, reads them against two XML
 * catalogues and keeps them in one save file. Init reads the catalogues, sets the character
 * defaults and then loads the save or writes a first one; until the catalogues are in, mReady
 * makes the calls that load or save do nothing. Changes to counters and claims follow one order:
 * StartOverIfFileGone, change the member, Write. CheckState derives a goal's row state from these
 * members on demand, so no second copy is kept here that could disagree with them.
 */
#include "game/Career/GameDataManager.h"

#include "engine/app/Platform.h"
#include "engine/container/Container.h"
#include "engine/core/Assert.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/BoundedFile.h"
#include "engine/log/Log.h"
#include "engine/scenes/ComponentRegistry.h"
#include "engine/scenes/Resources.h"
#include "engine/serialization/nrbf/CareerSave.h"
#include "game/Career/CareerID.h"
#include "game/Career/CareerXmlReader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(GameDataManager);

namespace
{

namespace fs = std::filesystem;

constexpr const char* cLogName = "GameDataManager";

// Callers act on Missing alone. Unknown is kept apart from it because Missing makes
// StartOverIfFileGone wipe the progress, which a folder that merely cannot be read must not cause.
enum class EFileState
{
    Missing,
    Present,
    Unknown, // the folder could not be looked into
};

EFileState StateOf(const fs::path& path)
{
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found)
        return EFileState::Missing;
    if (status.type() == fs::file_type::none || status.type() == fs::file_type::unknown)
        return EFileState::Unknown;
    return EFileState::Present;
}

// The whole file, refusing anything that is not a plain file of a size a
// career file can have: a pipe or device left in its place would block or
// never end.
bool ReadSaveFile(const fs::path& path, std::vector<std::byte>& bytes, std::string& error)
{
    std::string text;
    const Engine::BoundedReadResult read =
        Engine::BoundedFile::Read(path, Engine::Nrbf::ReadLimits{}.mMaxInputBytes, text);
    if (read.mOutcome != Engine::EBoundedRead::Read)
    {
        error = read.mOutcome == Engine::EBoundedRead::Missing ? "it is gone" : read.mError;
        return false;
    }
    bytes.resize(text.size());
    // An empty vector may return a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!text.empty())
        std::memcpy(bytes.data(), text.data(), text.size());
    return true;
}

CareerSaveData FromRecord(const Engine::Nrbf::CareerSaveRecord& record)
{
    CareerSaveData data;
    data.CareerTimes.insert(record.mCareerTimes.begin(), record.mCareerTimes.end());
    data.CareerGotLevel.insert(record.mCareerGotLevel.begin(), record.mCareerGotLevel.end());
    if (record.mPlayerCharacterData)
    {
        PlayerCharacterData characters;
        characters.CurrSelected = record.mPlayerCharacterData->mCurrSelected;
        characters.UnlockDict.insert(record.mPlayerCharacterData->mUnlockDict.begin(),
                                     record.mPlayerCharacterData->mUnlockDict.end());
        data.playerCharacterData = std::move(characters);
    }
    return data;
}

Engine::Nrbf::CareerSaveRecord ToRecord(const CareerSaveData& data)
{
    Engine::Nrbf::CareerSaveRecord record;
    record.mCareerTimes.insert(data.CareerTimes.begin(), data.CareerTimes.end());
    record.mCareerGotLevel.insert(data.CareerGotLevel.begin(), data.CareerGotLevel.end());
    if (data.playerCharacterData)
    {
        Engine::Nrbf::PlayerCharacterRecord characters;
        characters.mCurrSelected = data.playerCharacterData->CurrSelected;
        characters.mUnlockDict.insert(data.playerCharacterData->UnlockDict.begin(),
                                      data.playerCharacterData->UnlockDict.end());
        record.mPlayerCharacterData = std::move(characters);
    }
    return record;
}

// Counters only grow by small steps, but a stored value may already sit at
// the limit; it stays there instead of wrapping.
int SaturatingAdd(int a, int b)
{
    // Widened before adding, since overflow of int is undefined: 2147483647 + 1 becomes 2147483648
    // here and is clamped back to 2147483647.
    const std::int64_t sum = std::int64_t{a} + b;
    return static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::string UtcStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

} // namespace

// Settings, resources and the save folder are carried over; the catalogue lists and the player's
// progress are not, so a copy needs its own Init.
GameDataManager::GameDataManager(const GameDataManager& other)
    : ZKT_QZ_Singleton<GameDataManager>(other), deleteFile(other.deleteFile), CareerXML(other.CareerXML),
      CharactersXML(other.CharactersXML), allIcon(other.allIcon), skinIcon(other.skinIcon),
      mResources(other.mResources), mSaveFolder(other.mSaveFolder)
{
}

void GameDataManager::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "deleteFile", deleteFile);
    Engine::Field(visitor, "CareerXML", CareerXML);
    Engine::Field(visitor, "CharactersXML", CharactersXML);
    Engine::Field(visitor, "allIcon", allIcon);
    Engine::Field(visitor, "skinIcon", skinIcon);
}

void GameDataManager::Inject(Engine::Injection& injection)
{
    injection.Optional(mResources);
}

std::string GameDataManager::SaveFilePath() const
{
    // Folder and name are joined as they are, so the separator has to come from one of them.
    return (mSaveFolder.empty() ? Engine::Platform::PersistentDataPath() : mSaveFolder) + SaveFileName;
}

void GameDataManager::SingletonAwake()
{
    Init();
}

bool GameDataManager::ReadCatalogue(const std::string& resource, std::string& text)
{
    if (!mResources)
    {
        Engine::Log::ErrorFrom(cLogName, "No resources to read the catalogue \"{}\" from.", resource);
        return false;
    }
    std::string error;
    std::shared_ptr<const std::string> loaded = mResources->Text(resource, ".xml", error);
    if (!loaded)
    {
        Engine::Log::ErrorFrom(cLogName, "Cannot read the catalogue \"{}\": {}", resource, error);
        return false;
    }
    text = *loaded;
    return true;
}

// Returns true once both catalogues are read, even if the save file could not be loaded or
// written. On false, the lists and counters are empty and mReady keeps Save, Load and the counter
// methods from touching the file.
bool GameDataManager::Init()
{
    mReady = false;
    careerList.clear();
    characterList.clear();
    CareerTimes.clear();
    CareerGotLevel.clear();

    std::string careerText;
    std::string charactersText;
    std::vector<CareerData> goals;
    std::vector<GameItem> characters;
    std::string error;
    if (!ReadCatalogue(CareerXML, careerText) || !ReadCatalogue(CharactersXML, charactersText))
        return false;
    if (!CareerXmlReader::ReadCareer(careerText, goals, error))
    {
        Engine::Log::ErrorFrom(cLogName, "The career catalogue \"{}\" cannot be parsed: {}", CareerXML,
                               error);
        return false;
    }
    if (!CareerXmlReader::ReadCharacters(charactersText, characters, error))
    {
        Engine::Log::ErrorFrom(cLogName, "The character catalogue \"{}\" cannot be parsed: {}", CharactersXML,
                               error);
        return false;
    }
    careerList = std::move(goals);
    characterList = std::move(characters);
    // Set before the calls below because Save and Load return at once without it. The character
    // defaults come next, since LoadSaveData only overlays the entries that the file has.
    mReady = true;
    InitCharactersData();

    if (mSaveFolder.empty())
        mSaveFolder = Engine::Platform::PersistentDataPath();
    const std::string path = SaveFilePath();
    // A write killed half-way leaves its temporary file; it never holds the
    // real content.
    Engine::AtomicFile::RemoveLeftovers(path);
    if (StateOf(path) == EFileState::Missing)
        Save();
    else
        Load();
    return true;
}

void GameDataManager::InitCharactersData()
{
    if (!VL_VERIFY(!characterList.empty(),
                   "GameDataManager::InitCharactersData: the character catalogue is empty"))
        return;
    _playerCharacterData.UnlockDict.clear();
    _playerCharacterData.CurrSelected = characterList.front().ID;
    // Compares addresses, not ids, so the first entry is the one unlocked. The loop variable must
    // stay a reference, as a copy would never match.
    for (const GameItem& character : characterList)
        _playerCharacterData.UnlockDict[character.ID] = &character == &characterList.front();
}

void GameDataManager::Load()
{
    if (!mReady)
        return;
    const fs::path path = SaveFilePath();
    // With deleteFile set, the file is removed first, so the check below finds it gone and starts
    // a new one.
    if (deleteFile)
    {
        std::error_code ignored;
        fs::remove(path, ignored);
    }
    if (StateOf(path) == EFileState::Missing)
    {
        Engine::Log::Warning("******* SAVE FILE NOT FOUND, SAVING A NEW FILE***********");
        Save();
        return;
    }
    std::vector<std::byte> bytes;
    std::string error;
    if (ReadSaveFile(path, bytes, error))
    {
        Engine::Nrbf::Result<Engine::Nrbf::CareerSaveRecord> record = Engine::Nrbf::ReadCareerSave(bytes);
        if (record)
        {
            LoadSaveData(FromRecord(record.Value()));
            return;
        }
        error = record.Error();
    }
    Engine::Log::Error("Error loading save file! Overwriting new one...{}", error);
    // Must come before Save, which would overwrite the file. Once it has been moved aside, Save
    // finds the path empty and starts from the defaults.
    KeepUnreadableFile();
    Save();
}

void GameDataManager::KeepUnreadableFile()
{
    const fs::path path = SaveFilePath();
    const std::string base = path.string() + ".unreadable-" + UtcStamp();
    fs::path aside = base;
    // Files set aside in the same second get different names: the plain one, then endings -2, -3
    // and so on. The bound ends the search when the folder cannot be looked into, as no name then
    // reads as Missing.
    for (int n = 2; StateOf(aside) != EFileState::Missing && n < 1000; ++n)
        aside = base + "-" + std::to_string(n);
    std::error_code error;
    fs::rename(path, aside, error);
    if (error)
        Engine::Log::ErrorFrom(cLogName, "Cannot keep the unreadable save file as {}: {}", aside.string(),
                               error.message());
    else
        Engine::Log::WarningFrom(cLogName, "The unreadable save file is kept as {}", aside.string());
}

// Counters and claims are replaced as a whole, while characters are merged into what
// InitCharactersData set up. RepairSelection runs last because the stored selection may name a
// character that was dropped or is locked.
void GameDataManager::LoadSaveData(const CareerSaveData& cdata)
{
    CareerTimes = cdata.CareerTimes;
    CareerGotLevel = cdata.CareerGotLevel;
    if (cdata.playerCharacterData)
    {
        const PlayerCharacterData& stored = *cdata.playerCharacterData;
        _playerCharacterData.CurrSelected = stored.CurrSelected;
        // The catalogue decides which characters exist: stored ids it does
        // not list are dropped, characters the file does not know keep
        // their defaults.
        for (const GameItem& character : characterList)
            if (auto owned = stored.UnlockDict.find(character.ID); owned != stored.UnlockDict.end())
                _playerCharacterData.UnlockDict[character.ID] = owned->second;
    }
    RepairSelection();
}

void GameDataManager::RepairSelection()
{
    if (characterList.empty())
        return;
    const auto selected = _playerCharacterData.UnlockDict.find(_playerCharacterData.CurrSelected);
    if (selected != _playerCharacterData.UnlockDict.end() && selected->second)
        return;
    // A selection the player has no skin for would leave the player
    // invisible. The first character is the free default one.
    const int first = characterList.front().ID;
    Engine::Log::WarningFrom(cLogName, "The selected character {} is not an owned character; selecting {}.",
                             _playerCharacterData.CurrSelected, first);
    _playerCharacterData.CurrSelected = first;
    // The file may have stored the first character as locked, which would make the new selection
    // invalid too.
    _playerCharacterData.UnlockDict[first] = true;
}

void GameDataManager::Save()
{
    if (!mReady)
        return;
    StartOverIfFileGone();
    Write();
}

void GameDataManager::StartOverIfFileGone()
{
    // Unknown lands here as well and keeps the progress. Seeing the file again arms the reset for
    // its next disappearance.
    if (StateOf(SaveFilePath()) != EFileState::Missing)
    {
        mStartedOver = false;
        return;
    }
    // Once per disappearance: when the new file cannot be written either,
    // what was played since is kept rather than wiped again on every change.
    if (mStartedOver)
        return;
    // Write clears this only when it succeeds, so after a failed write the flag stays and the
    // progress survives later calls.
    mStartedOver = true;
    CareerTimes.clear();
    CareerGotLevel.clear();
    InitCharactersData();
}

void GameDataManager::Write()
{
    CareerSaveData data;
    data.CareerTimes = CareerTimes;
    data.CareerGotLevel = CareerGotLevel;
    data.playerCharacterData = _playerCharacterData;
    const std::vector<std::byte> bytes = Engine::Nrbf::WriteCareerSave(ToRecord(data));
    // The data folder may have been removed with the file (the player
    // cleared the app's data while playing).
    std::error_code folderError;
    // The error is not looked at, because without the folder the write below fails and is logged.
    fs::create_directories(fs::path(SaveFilePath()).parent_path(), folderError);
    if (Engine::AtomicWriteResult saved = Engine::AtomicFile::Write(SaveFilePath(), bytes); !saved)
        Engine::Log::ErrorFrom(cLogName, "Saving the career failed: {}", saved.mError);
    else
        mStartedOver = false;
}

void GameDataManager::AddTimes(int ID)
{
    AddTimes(ID, 1);
}

void GameDataManager::AddTimes(int ID, int val)
{
    if (!mReady)
        return;
    // Has to run before the change: run after it, the new count would be wiped together with the
    // old ones.
    StartOverIfFileGone();
    int& times = CareerTimes[ID];
    times = SaturatingAdd(times, val);
    Write();
}

void GameDataManager::AddTimes(ExtraType extraType)
{
    switch (extraType)
    {
    case ExtraType::quietkill:
        AddTimes(CareerID::quietKill);
        break;
    case ExtraType::multiKill:
        AddTimes(CareerID::multiKill);
        break;
    default:
        break;
    }
}

void GameDataManager::SetLevel(int val)
{
    if (!mReady)
        return;
    StartOverIfFileGone();
    // Stored as given, not added: the counter holds the level itself, so a lower val lowers it.
    CareerTimes[CareerID::level] = val;
    Write();
}

void GameDataManager::RefreshGot(int ID, int val)
{
    if (!mReady)
        return;
    StartOverIfFileGone();
    // Replaces the claimed level rather than adding to it; CheckState clamps it when reading.
    CareerGotLevel[ID] = val;
    Write();
}

// Compares the counter with the level counts and the claimed level to find the level on offer.
// Levels are offered one at a time, in order. Take levels 1 to 3 with counts 10, 50 and 100 and a
// counter of 60: levels 1 and 2 are reached, and with level 1 claimed the result is level 2, 50 of
// 50, canGet.
CurCareerItemData GameDataManager::CheckState(int ID) const
{
    if (!VL_VERIFY(ID >= 1 && ID <= static_cast<int>(careerList.size()),
                   "GameDataManager::CheckState: there is no career goal {} ({} goals)", ID,
                   careerList.size()))
        return {};
    // The catalogue reader guarantees at least one level.
    const std::vector<CareerLevelData>& levels = careerList[static_cast<std::size_t>(ID - 1)].LevelInfo;
    const auto at = [&levels](int index) -> const CareerLevelData&
    { return levels[static_cast<std::size_t>(index)]; };
    const auto times = CareerTimes.find(ID);
    if (times == CareerTimes.end())
        return {1, 0, at(0).Count, at(0).Gift, CareerState::UnActive};

    const int t = times->second;
    int reached = 0;
    // Takes the highest reached level and does not stop at a miss, so the counts need not be
    // sorted.
    for (const CareerLevelData& level : levels)
        if (t >= level.Count)
            reached = std::max(reached, level.Level);

    if (const auto got = CareerGotLevel.find(ID); got != CareerGotLevel.end())
    {
        // A claimed level the goal does not have (a shrunk catalogue, a
        // damaged file) counts as the nearest one it has.
        const int count = static_cast<int>(levels.size());
        // With 3 levels, a stored 5 becomes 3 and a stored -1 becomes 0, which keeps the indexes
        // below in range.
        const int g = std::clamp(got->second, 0, count);
        // With g levels claimed, at(g) is level g + 1. Progress is capped at its Count, so a
        // counter of 60 reads as 50 of 50.
        if (g < reached)
            return {g + 1, at(g).Count, at(g).Count, at(g).Gift, CareerState::canGet};
        if (g < count)
            return {g + 1, t, at(g).Count, at(g).Gift, CareerState::normal};
        // Here g equals count, which is at least 1, so g - 1 is the last level; it is shown as
        // full.
        return {g, at(g - 1).Count, at(g - 1).Count, at(g - 1).Gift, CareerState::max};
    }
    // Without a stored claim level 1 is offered, even if higher ones are reached too: a counter of
    // 60 gives 10 of 10.
    if (reached >= 1)
        return {1, at(0).Count, at(0).Count, at(0).Gift, CareerState::canGet};
    return {1, t, at(0).Count, at(0).Gift, CareerState::UnActive};
}

// IDs start at 1, so ID 1 is allIcon[0]. An ID outside the icons gives nullopt without a log
// entry.
std::optional<std::string> GameDataManager::GetSpriteByID(int ID) const
{
    if (ID >= 1 && ID <= static_cast<int>(allIcon.size()))
        return allIcon[static_cast<std::size_t>(ID - 1)];
    return std::nullopt;
}

// Unlike GetSpriteByID, this counts from 0 and logs an index that has no icon.
std::optional<std::string> GameDataManager::GetSkinIcon(int index) const
{
    if (index >= 0 && index < static_cast<int>(skinIcon.size()))
        return skinIcon[static_cast<std::size_t>(index)];
    Engine::Log::ErrorFrom(cLogName, "No skin icon for character {}: {} icons are set.", index,
                           skinIcon.size());
    return std::nullopt;
}

void GameDataManager::SetPlayerCharacterData(PlayerCharacterData pcd)
{
    if (!mReady)
        return;
    StartOverIfFileGone();
    // Replaces selection and unlocks together. The selection is not repaired here, so the caller
    // must pass one that is unlocked.
    _playerCharacterData = std::move(pcd);
    Write();
}

void GameDataManager::SetCharacterBought(int cid)
{
    // Using find instead of operator[] ignores unlisted ids rather than adding them. Only memory
    // changes; the file follows with a later Write.
    if (auto known = _playerCharacterData.UnlockDict.find(cid);
        known != _playerCharacterData.UnlockDict.end())
        known->second = true;
}

} // namespace DefaultNamespace
