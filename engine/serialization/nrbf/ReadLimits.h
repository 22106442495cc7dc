#pragma once

#include <cstddef>

namespace Engine::Nrbf
{

// Bounds on what one stream may make the reader do. A career file is a few
// kilobytes; the defaults leave room for catalogues far larger than any the
// game ships while keeping the worst case (about 1 MiB read, a few MiB held)
// small. Every allocation the reader makes is paid for by input bytes, except
// runs of nulls, which the value budget caps.
struct ReadLimits
{
    std::size_t mMaxInputBytes = std::size_t{1} << 20;
    std::size_t mMaxRecords = std::size_t{1} << 16;
    // Member values and array elements of the whole stream together.
    std::size_t mMaxValues = std::size_t{1} << 18;
    std::size_t mMaxArrayLength = std::size_t{1} << 16;
    std::size_t mMaxMembers = 64;
    std::size_t mMaxStringBytes = std::size_t{1} << 13;
    // Records nested inside a member or an element, counted from the top.
    std::size_t mMaxDepth = 32;
};

} // namespace Engine::Nrbf
