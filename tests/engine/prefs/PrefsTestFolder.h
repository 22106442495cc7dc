/*
 * Gives a prefs test its own temporary directory plus small helpers to read, write and list files.
 * The constructor makes the directory and the destructor deletes it with its contents. In between,
 * a test works on the path from File() and can call Others() to see what was left beside
 * prefs.json.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace PrefsTest
{

// A fresh folder per test, removed afterwards.
class Folder
{
public:
    Folder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vaultline-prefs-XXXXXX").string();
        // mkdtemp overwrites the X characters in place, so it needs a writable, null-terminated
        // buffer rather than the string itself.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        const char* made = ::mkdtemp(name.data());
        EXPECT_NE(made, nullptr);
        mPath = made != nullptr ? made : "";
    }
    ~Folder()
    {
        // The error_code overload reports filesystem errors here instead of throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    const std::filesystem::path& Path() const { return mPath; }
    std::filesystem::path File() const { return mPath / "prefs.json"; }

    // Names in the folder other than prefs.json.
    std::vector<std::string> Others() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(mPath))
            if (entry.path().filename() != "prefs.json")
                names.push_back(entry.path().filename().string());
        return names;
    }

    static std::string Read(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static void Write(const std::filesystem::path& file, const std::string& text)
    {
        std::ofstream(file, std::ios::binary) << text;
    }

private:
    std::filesystem::path mPath;
};

} // namespace PrefsTest
