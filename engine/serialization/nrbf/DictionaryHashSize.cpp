#include "engine/serialization/nrbf/DictionaryHashSize.h"

#include <array>

namespace Engine::Nrbf
{
namespace
{

// The bucket counts a Dictionary reaches when filled one Add at a time: it
// starts at 3 and, when full, grows to the next size of .NET's prime table
// at or above twice the old one (measured on Mono up to 200000 entries).
constexpr std::array<std::int32_t, 16> cBucketCounts = {
    3, 7, 17, 37, 89, 197, 431, 919, 1931, 4049, 8419, 17519, 36353, 75431, 156437, 324449};

bool IsPrime(std::int64_t n)
{
    if (n % 2 == 0)
        return n == 2;
    for (std::int64_t d = 3; d * d <= n; d += 2)
        if (n % d == 0)
            return false;
    return true;
}

} // namespace

std::int32_t DictionaryHashSize(std::size_t count)
{
    if (count == 0)
        return 0; // never held an entry: no buckets
    std::int64_t size = 0;
    for (std::int32_t candidate : cBucketCounts)
    {
        size = candidate;
        if (static_cast<std::size_t>(candidate) >= count)
            return candidate;
    }
    // Past the table .NET takes the next prime (skipping p - 1 divisible by
    // 101) at or above twice the size; no save file comes near this.
    while (static_cast<std::size_t>(size) < count)
    {
        std::int64_t next = (2 * size) | 1;
        while (!IsPrime(next) || (next - 1) % 101 == 0)
            next += 2;
        size = next;
    }
    return static_cast<std::int32_t>(size);
}

} // namespace Engine::Nrbf
