/*
 * Keeps typed settings in a map and stores them as one JSON file. The constructor loads the file;
 * getters answer from memory or give the caller's default, while setters and deletes change the
 * map and set mDirty. Save, called directly or by the destructor, writes the whole map through
 * AtomicFile and clears mDirty on success. Each value is stored as an object with one member that
 * names its type, such as {"int": 5}, so the type survives the round trip. A file that cannot be
 * used is moved aside, and if that fails mSaveRefused blocks saving over it.
 */
#include "engine/prefs/Preferences.h"

#include "engine/app/Platform.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/BoundedFile.h"
#include "engine/io/backend/JsonText.h"
#include "engine/log/Log.h"

#include <cmath>
#include <ctime>
#include <limits>

#include <time.h>

namespace Engine
{
namespace
{

constexpr std::string_view cLogName = "Preferences";
// Load accepts this exact number only: after a change here, files with the old number are moved
// aside and the player starts from defaults.
constexpr int cFormatVersion = 1;
// Far above any real store (a few hundred keys): anything larger is not ours.
constexpr std::size_t cMaxFileBytes = 4u << 20;

using Json = nlohmann::json;

// Thrown while reading a file whose shape is not ours.
struct BadShape
{
    // Load copies this into `problem`, which goes to the log.
    std::string reason;
};

// JSON has no NaN or infinities; they are written as text so that such a
// value cannot make the whole file unreadable next time.
Json FloatToJson(float value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value > 0 ? "inf" : "-inf";
    // Widening to double is exact, so nothing is lost in writing: 0.1f is stored as
    // 0.10000000149011612.
    return static_cast<double>(value);
}

// Reverses FloatToJson: a number first, then the three words it writes. Other content throws, with
// the key named for the log.
float FloatFromJson(const Json& json, const std::string& key)
{
    float value = 0.0f;
    if (JsonToFloat(json, value))
        return value;
    if (json.is_string())
    {
        const std::string& text = json.get_ref<const std::string&>();
        if (text == "nan")
            return std::numeric_limits<float>::quiet_NaN();
        if (text == "inf")
            return std::numeric_limits<float>::infinity();
        if (text == "-inf")
            return -std::numeric_limits<float>::infinity();
    }
    throw BadShape{"key '" + key + "' holds a float that is not a number"};
}

Json ValueToJson(const std::variant<int, float, std::string>& value)
{
    Json entry = Json::object();
    if (const int* i = std::get_if<int>(&value))
        entry["int"] = *i;
    else if (const float* f = std::get_if<float>(&value))
        entry["float"] = FloatToJson(*f);
    else
        entry["string"] = std::get<std::string>(value);
    return entry;
}

std::variant<int, float, std::string> ValueFromJson(const Json& entry, const std::string& key)
{
    // Two members, as in {"int": 1, "float": 2}, would leave the type open, so exactly one is
    // required.
    if (!entry.is_object() || entry.size() != 1)
        throw BadShape{"key '" + key + "' is not a single typed value"};
    const auto only = entry.begin();
    const std::string& type = only.key();
    const Json& json = only.value();
    if (type == "int")
    {
        if (json.is_number_integer())
        {
            // Read at 64 bits before narrowing, so that 3000000000 is refused instead of being cut
            // down to some other int.
            const auto wide = json.get<std::int64_t>();
            if (wide >= std::numeric_limits<int>::min() && wide <= std::numeric_limits<int>::max())
                return static_cast<int>(wide);
        }
        if (json.is_number_unsigned() && json.get<std::uint64_t>() <= std::numeric_limits<int>::max())
            return static_cast<int>(json.get<std::uint64_t>());
        throw BadShape{"key '" + key + "' holds an int out of range or not an integer"};
    }
    if (type == "float")
        return FloatFromJson(json, key);
    if (type == "string" && json.is_string())
        return json.get<std::string>();
    throw BadShape{"key '" + key + "' has an unknown type or a value of the wrong kind"};
}

std::string TypeNameOf(const std::variant<int, float, std::string>& value)
{
    // The case numbers follow the order of the variant's alternatives and must change along with
    // it.
    switch (value.index())
    {
    case 0:
        return "int";
    case 1:
        return "float";
    default:
        return "string";
    }
}

// "prefs.json.corrupt-20240131-235959", with a counter if that name is taken.
std::filesystem::path AsideName(const std::filesystem::path& file)
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    std::filesystem::path aside = file;
    aside += std::string(".corrupt-") + stamp;
    std::filesystem::path candidate = aside;
    // The counter is added to the plain name each time, giving "-1", then "-2", not "-1-2".
    for (int n = 1; std::filesystem::exists(candidate); ++n)
        candidate = std::filesystem::path(aside.string() + "-" + std::to_string(n));
    return candidate;
}

} // namespace

std::filesystem::path Preferences::DefaultDirectory()
{
    // One rule for every file the game keeps (preferences, save files).
    return Platform::PersistentDataPath();
}

Preferences::Preferences() : Preferences(DefaultDirectory() / cFileName) {}

Preferences::Preferences(std::filesystem::path file) : mFile(std::move(file))
{
    Load();
}

Preferences::~Preferences()
{
    // A destructor cannot return the result; Save logs its own failures.
    if (mDirty)
        Save();
}

void Preferences::Load()
{
    AtomicFile::RemoveLeftovers(mFile);
    std::string text;
    const BoundedReadResult read = BoundedFile::Read(mFile, cMaxFileBytes, text);
    // A first run: the map stays empty and mDirty false, so no file appears until a value is set.
    if (read.mOutcome == EBoundedRead::Missing)
        return;

    // Filled apart from mValues, so a file that fails halfway leaves no half-loaded settings
    // behind.
    std::map<std::string, Value, std::less<>> loaded;
    // Also serves as the success flag: empty means the file was good. A read that fails must
    // therefore bring a text in mError, or it would pass for an empty store.
    std::string problem = read.mError;
    if (read.mOutcome == EBoundedRead::Read)
    {
        try
        {
            Json root;
            if (!ParseJsonText(text, root, problem))
                throw BadShape{problem};
            // The order matters: the checks stop at the first failure, so a member is looked up
            // only once the root is known to be an object that contains it.
            if (!root.is_object() || !root.contains("version") || root["version"] != cFormatVersion ||
                !root.contains("values") || !root["values"].is_object())
                throw BadShape{"not a version 1 preferences file"};
            // A single bad entry throws and rejects the whole file, which is then kept aside with
            // its good entries still in it.
            for (const auto& [key, entry] : root["values"].items())
                loaded.emplace(key, ValueFromJson(entry, key));
        }
        catch (const Json::exception& error)
        {
            problem = error.what();
        }
        catch (const BadShape& error)
        {
            problem = error.reason;
        }
    }

    if (problem.empty())
    {
        mValues = std::move(loaded);
        return;
    }
    // Keep the file (or whatever stands in its place) for whoever wants to
    // look at it, and go on with defaults: the player keeps playing. A file
    // we could not read but may hold the player's progress is never saved
    // over: if it cannot be moved aside, saving is refused.
    const std::filesystem::path aside = AsideName(mFile);
    std::error_code code;
    // The overload with an error code does not throw, so a failed move ends in the refusal below
    // and not in an exception from the constructor.
    std::filesystem::rename(mFile, aside, code);
    if (code)
    {
        mSaveRefused = "it cannot be read (" + problem + ") nor moved aside (" + code.message() + ")";
        Log::ErrorFrom(cLogName, "{}: {}; starting from defaults and leaving it as it is", mFile.string(),
                       mSaveRefused);
    }
    else
        Log::ErrorFrom(cLogName, "{} cannot be read ({}); moved it to {} and starting from defaults",
                       mFile.string(), problem, aside.string());
}

// Null means either a missing key or a value of another type; only the second is logged. The
// pointer leads into mValues, so the getters copy the value out at once.
template <class T>
const T* Preferences::Read(std::string_view key, std::string_view wanted) const
{
    auto it = mValues.find(key);
    if (it == mValues.end())
        return nullptr;
    if (const T* value = std::get_if<T>(&it->second))
        return value;
    // insert() reports true only for a key not yet in the set, so a wrong read repeated each frame
    // gives one log line.
    if (mWrongTypeReported.insert(std::string(key)).second)
        Log::WarningFrom(cLogName, "Key '{}' holds a {} but is read as a {}; the default is used", key,
                         TypeNameOf(it->second), wanted);
    return nullptr;
}

int Preferences::GetInt(std::string_view key, int defaultValue) const
{
    const int* value = Read<int>(key, "int");
    return value != nullptr ? *value : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const
{
    // Types are not converted: a key stored with SetInt gives the default here.
    const float* value = Read<float>(key, "float");
    return value != nullptr ? *value : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const
{
    const std::string* value = Read<std::string>(key, "string");
    return value != nullptr ? *value : std::string(defaultValue);
}

// Writing to an existing key may also change its type. The store counts as changed even when the
// new value equals the old.
void Preferences::Set(std::string_view key, Value value)
{
    auto it = mValues.find(key);
    if (it == mValues.end())
        mValues.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
    mDirty = true;
}

void Preferences::SetInt(std::string_view key, int value)
{
    Set(key, value);
}

void Preferences::SetFloat(std::string_view key, float value)
{
    Set(key, value);
}

void Preferences::SetString(std::string_view key, std::string_view value)
{
    Set(key, std::string(value));
}

bool Preferences::HasKey(std::string_view key) const
{
    return mValues.find(key) != mValues.end();
}

void Preferences::DeleteKey(std::string_view key)
{
    auto it = mValues.find(key);
    // Deleting a missing key changes nothing, so it does not cause a write.
    if (it == mValues.end())
        return;
    mValues.erase(it);
    mDirty = true;
}

void Preferences::DeleteAll()
{
    if (mValues.empty())
        return;
    mValues.clear();
    mDirty = true;
}

// True means the file needs no further writing, which includes having had no changes. After a
// failure mDirty stays set, so a later call or the destructor tries again.
bool Preferences::Save()
{
    if (!mDirty)
        return true;
    Json values = Json::object();
    for (const auto& [key, value] : mValues)
        values[key] = ValueToJson(value);
    const Json root = {{"version", cFormatVersion}, {"values", std::move(values)}};
    // Text that is not valid UTF-8 cannot go into JSON: it is stored with
    // replacement characters rather than losing the whole save.
    const std::string text = root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";

    // Set by Load when an unusable file could not be moved away; writing now would destroy it.
    if (!mSaveRefused.empty())
    {
        Log::ErrorFrom(cLogName, "Not saving over {}: {}", mFile.string(), mSaveRefused);
        return false;
    }
    std::error_code folderError;
    // A bare file name has no parent path, so the current folder stands in. If the folder cannot
    // be made, the write below fails and is reported there.
    std::filesystem::create_directories(mFile.parent_path().empty() ? "." : mFile.parent_path(), folderError);
    const AtomicWriteResult written = AtomicFile::Write(mFile, text);
    if (!written)
    {
        Log::ErrorFrom(cLogName, "Saving failed, the previous save is kept: {}", written.mError);
        return false;
    }
    // Cleared only after the write succeeded, or a failed save would be taken for done.
    mDirty = false;
    return true;
}

} // namespace Engine
