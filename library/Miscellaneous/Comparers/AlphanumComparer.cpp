#include "library/Miscellaneous/Comparers/AlphanumComparer.h"

#include <cctype>

namespace LibraryOrlix::Miscellaneous::Comparers
{

namespace
{
bool IsDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

std::string_view NextChunk(std::string_view s, std::size_t& position)
{
    const std::size_t start = position;
    const char first = s[position];
    while (position < s.size() && AlphanumComparer::InChunk(s[position], first))
        ++position;
    return s.substr(start, position - start);
}

int Sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// By value, without converting: a run of any length is compared exactly
// (the 32-bit conversion this replaces overflowed on long runs).
int CompareNumbers(std::string_view a, std::string_view b)
{
    while (a.size() > 1 && a.front() == '0')
        a.remove_prefix(1);
    while (b.size() > 1 && b.front() == '0')
        b.remove_prefix(1);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return Sign(a.compare(b));
}

// Letters without regard to case first, so "level 3" and "Level 3" sit
// together; a tie is broken at the first letter that differs in case, the
// lower-case one first (as the usual culture-aware comparisons do), so the
// order is total.
int CompareText(std::string_view a, std::string_view b)
{
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return std::islower(static_cast<unsigned char>(a[i])) ? -1 : 1;
    return 0;
}
} // namespace

bool AlphanumComparer::InChunk(char ch, char otherCh)
{
    return IsDigit(ch) == IsDigit(otherCh);
}

int AlphanumComparer::Compare(const char* x, const char* y)
{
    if (!x || !y)
        return 0;
    return Compare(std::string_view(x), std::string_view(y));
}

int AlphanumComparer::Compare(std::string_view x, std::string_view y)
{
    std::size_t px = 0;
    std::size_t py = 0;
    while (px < x.size() || py < y.size())
    {
        if (px >= x.size())
            return -1;
        if (py >= y.size())
            return 1;
        const std::string_view cx = NextChunk(x, px);
        const std::string_view cy = NextChunk(y, py);
        const int result =
            IsDigit(cx.front()) && IsDigit(cy.front()) ? CompareNumbers(cx, cy) : CompareText(cx, cy);
        if (result != 0)
            return result;
    }
    return 0;
}

} // namespace LibraryOrlix::Miscellaneous::Comparers
