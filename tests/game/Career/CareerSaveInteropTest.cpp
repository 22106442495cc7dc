// Files our writer makes, read back by the .NET BinaryFormatter itself (Mono,
// tools/nrbf-peer). Skipped where Mono is not installed; ./run-tests installs
// it (mono-devel in deps/debian-packages.txt).
#include "CareerSaveStreams.h"

#include "game/Career/CareerSave.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

namespace
{

namespace fs = std::filesystem;
using DefaultNamespace::CareerSaveRecord;
using DefaultNamespace::PlayerCharacterRecord;

bool OnPath(const char* program)
{
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && access((fs::path(dir) / program).c_str(), X_OK) == 0)
            return true;
    return false;
}

std::string Quote(const fs::path& path)
{
    std::string quoted = "'";
    for (char c : path.string())
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs a shell command; returns its exit status and standard output.
int RunShell(const std::string& command, std::string& output)
{
    output.clear();
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return -1;
    std::array<char, 4096> buffer{};
    std::size_t read = 0;
    while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        output.append(buffer.data(), read);
    return pclose(pipe);
}

// The peer is compiled from source into this build directory the first time
// a test needs it, and again when its sources change. Tests run as separate
// processes, so each builds in its own folder and renames the result into
// place.
std::optional<fs::path> BuildPeer(std::string& log)
{
    const fs::path sources = fs::path(VL_SOURCE_DIR) / "tools/nrbf-peer";
    const fs::path dir = fs::read_symlink("/proc/self/exe").parent_path() / "nrbf-peer";
    const fs::path peer = dir / "Assembly-CSharp.exe";
    std::error_code error;
    const auto built = fs::last_write_time(peer, error);
    if (!error && built >= fs::last_write_time(sources / "NrbfPeer.cs") &&
        built >= fs::last_write_time(sources / "CareerTypes.cs"))
        return peer;
    const fs::path scratch = dir / ("build." + std::to_string(getpid()));
    fs::create_directories(scratch);
    const int status =
        RunShell("bash " + Quote(sources / "build.sh") + " " + Quote(scratch / "Assembly-CSharp.exe"), log);
    if (status == 0)
        fs::rename(scratch / "Assembly-CSharp.exe", peer);
    fs::remove_all(scratch);
    return status == 0 ? std::optional(peer) : std::nullopt;
}

PlayerCharacterRecord Characters(std::int32_t selected, std::map<std::int32_t, bool> owned)
{
    return {selected, std::move(owned)};
}

struct InteropCase
{
    const char* mName;
    CareerSaveRecord mRecord;
};

std::vector<InteropCase> Cases()
{
    std::vector<InteropCase> cases;
    cases.push_back({"first-launch", {{}, {}, Characters(0, {{0, true}, {1, false}, {2, false}})}});
    cases.push_back(
        {"counted",
         {{{1, 12}, {2, 3}, {4, 25}, {6, 1}}, {{1, 1}, {4, 2}}, Characters(2, {{0, true}, {2, true}})}});
    cases.push_back({"no-characters", {{{6, 1}}, {}, std::nullopt}});
    cases.push_back({"only-claims", {{}, {{3, 2}}, Characters(1, {})}});
    cases.push_back({"extremes",
                     {{{INT_MIN, INT_MAX}, {-1, -1}, {0, 0}, {INT_MAX, INT_MIN}},
                      {{INT_MIN, 0}},
                      Characters(-5, {{INT_MIN, true}, {INT_MAX, false}})}});
    // Big enough to pass several bucket sizes: the formatter's reader sizes
    // the table from the stored hash size.
    CareerSaveRecord large{{}, {}, Characters(999, {})};
    for (std::int32_t id = 0; id < 1000; ++id)
    {
        large.mPlayerCharacterData->mUnlockDict[id] = id % 7 == 0;
        if (id < 400)
            large.mCareerTimes[id * 3] = id * id;
    }
    cases.push_back({"large", large});
    return cases;
}

TEST(CareerSaveInteropTest, TheDotNetFormatterReadsWhatWeWrite)
{
    if (!OnPath("mcs") || !OnPath("mono"))
        GTEST_SKIP() << "Mono is not installed (mcs and mono, Debian package mono-devel): the check that the "
                        ".NET BinaryFormatter reads our save files did not run";
    std::string log;
    const auto peer = BuildPeer(log);
    ASSERT_TRUE(peer) << "compiling tools/nrbf-peer failed:\n" << log;

    const fs::path dir = fs::temp_directory_path() / ("vl-nrbf-interop." + std::to_string(getpid()));
    fs::create_directories(dir);
    std::string command = "mono " + Quote(*peer) + " read";
    std::string expected;
    for (const InteropCase& c : Cases())
    {
        const fs::path file = dir / (std::string(c.mName) + ".bin");
        const std::vector<std::byte> bytes = WriteCareerSave(c.mRecord);
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        command += " " + Quote(file);
        expected += "== " + file.string() + "\n" + NrbfTest::Describe(c.mRecord);
    }
    std::string output;
    const int status = RunShell(command, output);
    fs::remove_all(dir);
    ASSERT_EQ(status, 0) << output;
    EXPECT_EQ(output, expected);
}

} // namespace
