#pragma once

#include <string_view>

namespace LibraryOrlix::Miscellaneous::Comparers
{

// The two kinds of chunk a name is cut into.
enum class ChunkType
{
    Alphanumeric = 0,
    Numeric = 1,
};

// Natural order for names with numbers in them, so "Level 2" sorts before
// "Level 10". Both names are cut into runs of digits and runs of everything
// else; digit runs compare by their value ("10" equals "010"), other runs as
// text (letters without regard to case first, then by code). A name that
// runs out first sorts first. Numbers of any length compare correctly.
class AlphanumComparer
{
public:
    // Negative, 0 or positive like strcmp. A missing (null) name compares
    // equal to anything.
    static int Compare(const char* x, const char* y);
    static int Compare(std::string_view x, std::string_view y);

    // Both digits or both non-digits.
    static bool InChunk(char ch, char otherCh);

    bool operator()(std::string_view x, std::string_view y) const { return Compare(x, y) < 0; }
};

} // namespace LibraryOrlix::Miscellaneous::Comparers
