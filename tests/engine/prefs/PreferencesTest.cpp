/*
 * Exercises the preferences store against real files in a test folder: typed values kept through
 * save and reopen, damaged or unreadable files, failed saves, and the choice of the default path.
 * Most tests follow one path: prepare the folder, open a store on it, change values, save or
 * close, then open a second store to see what reached the disk. A log capture has to exist before
 * the store is opened if messages from opening are to be counted. Tests about file permissions do
 * their checks in a child process when run as root, because root is not held back by mode bits.
 */
#include "engine/prefs/Preferences.h"

#include "engine/prefs/PrefsTestFolder.h"
#include "support/FailureRecorder.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

using Engine::Preferences;
using PrefsTest::Folder;
using TestSupport::LogCapture;
using ELevel = Engine::Log::ELevel;

TEST(PreferencesTest, ValuesSurviveSaveAndReopen)
{
    Folder folder;
    {
        Preferences prefs(folder.File());
        EXPECT_EQ(prefs.GetInt("Level Progression", 1), 1) << "missing keys read as the default";
        prefs.SetInt("Currency", 2000);
        prefs.SetInt("Level Index", -3);
        prefs.SetInt("Big", std::numeric_limits<int>::min());
        // 0.1 has no exact binary form, so the text written must carry enough digits to give the
        // same float again.
        prefs.SetFloat("Volume", 0.1f);
        // JSON has no number for NaN or infinity, so these two need a form of their own in the
        // file.
        prefs.SetFloat("Broken", std::numeric_limits<float>::quiet_NaN());
        prefs.SetFloat("Far", -std::numeric_limits<float>::infinity());
        // Covers text outside ASCII as well as a quote and a line break, which JSON strings must
        // escape.
        prefs.SetString("Name", "玩家 \"one\"\nline two");
        prefs.SetString("Switch", "x");
        prefs.SetInt("Switch", 1); // replaces the string
        EXPECT_TRUE(prefs.Save());
    }
    Preferences prefs(folder.File());
    EXPECT_EQ(prefs.GetInt("Currency"), 2000);
    EXPECT_EQ(prefs.GetInt("Level Index"), -3);
    EXPECT_EQ(prefs.GetInt("Big"), std::numeric_limits<int>::min());
    EXPECT_EQ(prefs.GetFloat("Volume"), 0.1f) << "floats come back bit for bit";
    // NaN is not equal to itself, so an equality check would fail even on a correct value.
    EXPECT_TRUE(std::isnan(prefs.GetFloat("Broken")));
    EXPECT_EQ(prefs.GetFloat("Far"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(prefs.GetString("Name"), "玩家 \"one\"\nline two");
    EXPECT_EQ(prefs.GetInt("Switch"), 1);
    EXPECT_TRUE(folder.Others().empty());
}

TEST(PreferencesTest, DeleteKeyAndDeleteAllAreSavedToo)
{
    Folder folder;
    {
        Preferences prefs(folder.File());
        prefs.SetInt("Currency", 5);
        prefs.SetInt("bombGuide", 1);
        prefs.SetString("name", "a");
        prefs.Save();
        // The key is already on disk from the first save, so removing it has to count as a change,
        // or the next save would leave it there.
        prefs.DeleteKey("bombGuide");
        prefs.DeleteKey("never there");
        EXPECT_FALSE(prefs.HasKey("bombGuide"));
        EXPECT_TRUE(prefs.HasKey("Currency"));
        prefs.Save();
    }
    {
        Preferences prefs(folder.File());
        EXPECT_FALSE(prefs.HasKey("bombGuide"));
        EXPECT_EQ(prefs.GetInt("Currency"), 5);
        prefs.DeleteAll();
        EXPECT_FALSE(prefs.HasKey("Currency"));
        prefs.Save();
    }
    Preferences prefs(folder.File());
    EXPECT_FALSE(prefs.HasKey("Currency"));
    EXPECT_FALSE(prefs.HasKey("name"));
}

TEST(PreferencesTest, UnsavedChangesAreWrittenWhenTheStoreCloses)
{
    Folder folder;
    {
        Preferences prefs(folder.File());
        // No call to Save: leaving the scope destroys the store, and that has to write the value.
        prefs.SetInt("Level Index", 4);
    }
    EXPECT_EQ(Preferences(folder.File()).GetInt("Level Index"), 4);
}

TEST(PreferencesTest, AValueOfAnotherTypeReadsAsTheDefaultAndIsLoggedOnce)
{
    Folder folder;
    Preferences prefs(folder.File());
    prefs.SetString("Currency", "lots");
    LogCapture log;
    EXPECT_EQ(prefs.GetInt("Currency", 5), 5);
    EXPECT_EQ(prefs.GetInt("Currency", 6), 6);
    // Reading the same key as yet another type adds no second warning: three mismatched reads, one
    // message.
    EXPECT_EQ(prefs.GetFloat("Currency", 1.5f), 1.5f);
    // The mismatched reads did not convert or remove the stored string.
    EXPECT_EQ(prefs.GetString("Currency"), "lots");
    EXPECT_EQ(log.Texts(ELevel::Warning),
              (std::vector<std::string>{
                  "[Preferences] Key 'Currency' holds a string but is read as a int; the default is used"}));
}

struct CorruptCase
{
    const char* name;
    std::string contents;
};

TEST(PreferencesTest, AnUnreadableFileIsMovedAsideAndTheStoreStartsFromDefaults)
{
    const std::string valid = R"({"version": 1, "values": {"Currency": {"int": 7}}})";
    // Some of these are valid JSON and fail on meaning alone. 3000000000 is above the largest int,
    // 2147483647; 1e300 fits a double but not a float, whose limit is about 3.4e38; 1e999 is
    // beyond a double too. A newer version is refused whole and not read in part.
    const CorruptCase cases[] = {
        {"garbage", "\x01\x02 not json"},
        {"truncated", valid.substr(0, valid.size() / 2)},
        {"empty", ""},
        {"array root", "[1, 2]"},
        {"newer version", R"({"version": 2, "values": {}})"},
        {"value of the wrong kind", R"({"version": 1, "values": {"Currency": {"int": "7"}}})"},
        {"int out of range", R"({"version": 1, "values": {"Currency": {"int": 3000000000}}})"},
        {"float out of range", R"({"version": 1, "values": {"Currency": {"float": 1e300}}})"},
        {"number beyond a double", R"({"version": 1, "values": {"Currency": {"float": 1e999}}})"},
        {"nested too deep", std::string(300, '[') + std::string(300, ']')},
        {"unknown type", R"({"version": 1, "values": {"Currency": {"bool": true}}})"},
        {"two values", R"({"version": 1, "values": {"Currency": {"int": 1, "float": 2}}})"},
    };
    for (const CorruptCase& c : cases)
    {
        Folder folder;
        Folder::Write(folder.File(), c.contents);
        // Created before the store, because the error is logged while the store opens.
        LogCapture log;
        Preferences prefs(folder.File());
        EXPECT_FALSE(prefs.HasKey("Currency")) << c.name;
        EXPECT_EQ(log.Texts(ELevel::Error).size(), 1u) << c.name;

        const std::vector<std::string> others = folder.Others();
        ASSERT_EQ(others.size(), 1u) << c.name;
        // Only the start of the name is fixed; the test does not depend on what follows it.
        EXPECT_TRUE(others[0].starts_with("prefs.json.corrupt-")) << others[0];
        EXPECT_EQ(Folder::Read(folder.Path() / others[0]), c.contents) << c.name << ": the bytes are kept";
        EXPECT_FALSE(std::filesystem::exists(folder.File()));

        // The game goes on and saves a good file next to the kept one.
        prefs.SetInt("Currency", 5);
        EXPECT_TRUE(prefs.Save());
        EXPECT_EQ(Preferences(folder.File()).GetInt("Currency"), 5) << c.name;
    }
}

TEST(PreferencesTest, OnlyARegularFileOfBoundedSizeIsReadAndAnythingElseIsKeptAside)
{
    // Each of these hung start-up (a pipe blocks in open) or exhausted
    // memory (a device never ends) before the store looked at what it opens.
    struct KindCase
    {
        const char* name;
        // Creates the odd entry at the path the store is about to open.
        std::function<void(const std::filesystem::path&)> make;
    };
    const KindCase cases[] = {
        {"a pipe", [](const std::filesystem::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }},
        {"a link to /dev/zero",
         [](const std::filesystem::path& file) { std::filesystem::create_symlink("/dev/zero", file); }},
        {"a folder", [](const std::filesystem::path& file) { std::filesystem::create_directory(file); }},
        {"a file larger than any store",
         [](const std::filesystem::path& file)
         {
             Folder::Write(file, "{}");
             // Grows the two bytes to 5 * 1048576 = 5242880 bytes, padded with zeros. The size
             // limit has to lie below that for this case to hold.
             std::filesystem::resize_file(file, 5u << 20);
         }},
    };
    for (const KindCase& c : cases)
    {
        Folder folder;
        c.make(folder.File());
        LogCapture log;
        Preferences prefs(folder.File());
        EXPECT_EQ(log.Texts(ELevel::Error).size(), 1u) << c.name;
        const std::vector<std::string> others = folder.Others();
        // The entry itself is renamed. For the link that means the link moves and its target is
        // left alone.
        ASSERT_EQ(others.size(), 1u) << c.name;
        EXPECT_TRUE(others[0].starts_with("prefs.json.corrupt-")) << c.name << ": " << others[0];

        prefs.SetInt("Currency", 5);
        EXPECT_TRUE(prefs.Save()) << c.name;
        EXPECT_EQ(Preferences(folder.File()).GetInt("Currency"), 5) << c.name;
    }
}

TEST(PreferencesTest, AFileThePlayerMayNotReadIsKeptAsideAndTheNewOneIsReadable)
{
    // Left by one run under another user. The check runs in a child process
    // as an unprivileged user when the tests run as root, who may read
    // anything.
    Folder folder;
    Folder::Write(folder.File(), R"({"version": 1, "values": {"Currency": {"int": 7}}})");
    ASSERT_EQ(::chmod(folder.File().c_str(), 0), 0);
    // Returns its findings as bits, because a failed expectation inside a forked child would not
    // reach the parent's test result. The bits add up to at most 31, so they fit in an exit status
    // and cannot be mistaken for the 100 used below.
    const auto check = [&folder]() -> int
    {
        Preferences prefs(folder.File());
        int failures = prefs.HasKey("Currency") ? 1 : 0;
        const std::vector<std::string> others = folder.Others();
        failures |= others.size() == 1 && others[0].starts_with("prefs.json.corrupt-") ? 0 : 2;
        prefs.SetInt("Currency", 1);
        failures |= prefs.Save() ? 0 : 4;
        struct stat info
        {
        };
        // The mask drops the file type bits from the mode and leaves the permissions.
        failures |= ::stat(folder.File().c_str(), &info) == 0 && (info.st_mode & 0777) == 0644 ? 0 : 8;
        failures |= Preferences(folder.File()).GetInt("Currency") == 1 ? 0 : 16;
        return failures;
    };
    if (::geteuid() != 0)
    {
        EXPECT_EQ(check(), 0);
        return;
    }
    constexpr uid_t cNobody = 65534;
    // Renaming and creating files needs write access to the folder, not to the file. Handing over
    // the folder lets the child move the file aside although it may not read it.
    ASSERT_EQ(::chown(folder.Path().c_str(), cNobody, cNobody), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // The group goes first: once the user id is given up, the process may no longer change its
        // group. Leaving through _exit skips the exit handlers and destructors that belong to the
        // parent. Status 100 means the rights could not be dropped.
        if (::setgid(cNobody) != 0 || ::setuid(cNobody) != 0)
            ::_exit(100);
        ::_exit(check());
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Tells a normal exit from a crash, for which the exit status would mean nothing.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "bits: 1 kept a value, 2 not moved aside, 4 not saved, "
                                         "8 wrong mode, 16 not read back";
}

TEST(PreferencesTest, AFileThatCanBeNeitherReadNorMovedAsideIsNeverSavedOver)
{
    Folder folder;
    Folder::Write(folder.File(), R"({"version": 1, "values": {"Currency": {"int": 7}}})");
    ASSERT_EQ(::chmod(folder.File().c_str(), 0), 0);
    // Returns the code of the first check that fails.
    const auto check = [&folder]() -> int
    {
        // The folder is read-only too: the file stays where it is.
        {
            LogCapture log;
            Preferences prefs(folder.File());
            prefs.SetInt("Currency", 1);
            if (prefs.Save())
                return 1;
            // Counts from opening to the refused save: two errors in all, so the player's file is
            // not passed over in silence.
            if (log.Texts(ELevel::Error).size() != 2)
                return 2;
        }
        // Looked at after the store has closed, so a write attempted on closing is covered as
        // well.
        return folder.Others().empty() ? 0 : 4;
    };
    // Without write access to the folder the file can be neither renamed nor replaced. The mode
    // goes back to 0755 after the check, so that the folder can be changed again.
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0555), 0);
    if (::geteuid() != 0)
    {
        EXPECT_EQ(check(), 0);
        ::chmod(folder.Path().c_str(), 0755);
        return;
    }
    // The folder keeps its owner here, unlike in the test above, so the child may list it but not
    // write to it.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(100);
        ::_exit(check());
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::chmod(folder.Path().c_str(), 0755);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "bits: 1 saved over it, 2 not said, 4 something moved";
    struct stat info
    {
    };
    ASSERT_EQ(::stat(folder.File().c_str(), &info), 0);
    // A newly saved file would have mode 0644, so a mode of 0 shows that the old one was not
    // replaced.
    EXPECT_EQ(info.st_mode & 0777, 0u) << "the player's file is untouched";
}

TEST(PreferencesTest, LeftoversOfAKilledSaveAreRemovedAtOpen)
{
    Folder folder;
    // Named like the store's own temporary files. The other file shows that the clean-up goes by
    // name and does not empty the folder.
    Folder::Write(folder.Path() / ".prefs.json.tmp-a1B2c3", "{\"half");
    Folder::Write(folder.Path() / "keep.txt", "other");
    Preferences prefs(folder.File());
    EXPECT_EQ(folder.Others(), (std::vector<std::string>{"keep.txt"}));
}

TEST(PreferencesTest, AFailedSaveIsReportedAndKeepsTheChangesForLater)
{
    Folder folder;
    // A regular file stands where the path needs a folder, so neither the folder nor the file in
    // it can be created.
    const std::filesystem::path blocker = folder.Path() / "blocker";
    Folder::Write(blocker, "a file where the folder should be");
    LogCapture log;
    Preferences prefs(blocker / "prefs.json");
    prefs.SetInt("Currency", 9);
    EXPECT_FALSE(prefs.Save());
    // One error for opening and saving together: a file that is not there yet is no error at open.
    EXPECT_EQ(log.Texts(ELevel::Error).size(), 1u);

    std::filesystem::remove(blocker);
    // Nothing was set since the failure, so this works only if the failed save left the change
    // marked as unsaved. It also has to create the missing folder.
    EXPECT_TRUE(prefs.Save()) << "still unsaved, so the next save writes it";
    EXPECT_EQ(Preferences(blocker / "prefs.json").GetInt("Currency"), 9);
}

// Sets or clears environment variables for one test and restores them.
class Environment
{
public:
    // A null value clears the variable, which differs from setting it to an empty string.
    void Set(const char* name, const char* value)
    {
        const char* old = std::getenv(name);
        // Copied into a string, since the pointer from getenv may stop being valid once the
        // variable is changed.
        mSaved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~Environment()
    {
        // Undone in reverse, so a name set twice gets its first value back. With A at x, setting
        // it to 1 and then 2 saves x and 1; going backwards restores 1 and then x.
        for (auto it = mSaved.rbegin(); it != mSaved.rend(); ++it)
        {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }

private:
    // No value means the variable did not exist and must be removed again.
    std::vector<std::pair<std::string, std::optional<std::string>>> mSaved;
};

TEST(PreferencesTest, TheDefaultFileFollowsTheOverrideThenXdgThenHome)
{
    Folder folder;
    const std::string root = folder.Path().string();
    const std::string xdg = root + "/xdg";
    const std::string home = root + "/home";
    struct Case
    {
        const char* name;
        // Null leaves the variable unset for the case.
        const char* dataDir;
        const char* xdg;
        std::filesystem::path expected;
    };
    const Case cases[] = {
        {"override wins", root.c_str(), xdg.c_str(), folder.Path()},
        {"xdg data home", nullptr, xdg.c_str(), std::filesystem::path(xdg) / "vaultline"},
        {"empty override ignored", "", xdg.c_str(), std::filesystem::path(xdg) / "vaultline"},
        {"home", nullptr, nullptr, std::filesystem::path(home) / ".local/share/vaultline"},
    };
    for (const Case& c : cases)
    {
        // Lives for one pass of the loop, so a case starts from the real environment and not from
        // the one before.
        Environment environment;
        environment.Set("VAULTLINE_DATA_DIR", c.dataDir);
        environment.Set("XDG_DATA_HOME", c.xdg);
        // Set in all cases, so the first three also show that HOME gives way to the other two
        // variables.
        environment.Set("HOME", home.c_str());
        EXPECT_EQ(Preferences().FilePath(), c.expected / "prefs.json") << c.name;
    }
}

} // namespace
