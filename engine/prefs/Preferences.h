#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace Engine
{

// The engine's persistent key-value store: integers, floats and strings per
// key, kept in one file per install. Reads and writes work on memory; Save()
// makes them durable. The file is replaced atomically, so a crash or power
// loss during Save leaves either the previous or the new content on disk.
// Main thread only. See README.md.
class Preferences
{
public:
    static constexpr std::string_view cFileName = "prefs.json";

    // The install's data folder (Platform::PersistentDataPath):
    // $VAULTLINE_DATA_DIR if set, else $XDG_DATA_HOME/vaultline, else
    // ~/.local/share/vaultline.
    static std::filesystem::path DefaultDirectory();

    // Opens DefaultDirectory()/prefs.json.
    Preferences();
    // Opens the store kept in `file` (ports, tests and tools).
    explicit Preferences(std::filesystem::path file);
    // Saves changes that were not saved yet, as the engine does on quit.
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // A missing key reads as `defaultValue`; so does a key holding another
    // type (logged once per key).
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // Setting a key replaces whatever it held, of any type.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the store to its file and waits until it is on the disk.
    // Returns false (and logs why) when it could not; the store in memory is
    // unchanged and a later Save tries again. A file that could not be read
    // at start and could not be moved aside either is never saved over.
    bool Save();

    const std::filesystem::path& FilePath() const { return mFile; }

private:
    using Value = std::variant<int, float, std::string>;

    void Load();
    template <class T>
    const T* Read(std::string_view key, std::string_view wanted) const;
    void Set(std::string_view key, Value value);

    std::filesystem::path mFile;
    std::map<std::string, Value, std::less<>> mValues;
    bool mDirty = false;
    // Why the file at mFile must not be replaced (empty: it may be).
    std::string mSaveRefused;
    mutable std::set<std::string, std::less<>> mWrongTypeReported;
};

} // namespace Engine
