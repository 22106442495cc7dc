#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace Engine::Nrbf
{

// A bounds-checked little-endian cursor over untrusted bytes. Every read
// either succeeds completely or fails without moving, and the first failure
// leaves a message that names the byte offset.
class ByteReader
{
public:
    explicit ByteReader(std::span<const std::byte> data) : mData(data) {}

    std::size_t Offset() const { return mOffset; }
    std::size_t Remaining() const { return mData.size() - mOffset; }
    const std::string& Error() const { return mError; }

    bool ReadByte(std::uint8_t& out);
    bool ReadInt32(std::int32_t& out);
    // Any non-zero byte is true, as the .NET reader treats it.
    bool ReadBoolean(bool& out);
    // A length-prefixed UTF-8 string (7-bit encoded length). Refuses lengths
    // above maxBytes before looking at the bytes, so a hostile length costs
    // nothing.
    bool ReadString(std::string& out, std::size_t maxBytes);

    // Records the first failure; returns false for convenience.
    bool Fail(std::string message);

private:
    bool Need(std::size_t count, const char* what);

    std::span<const std::byte> mData;
    std::size_t mOffset = 0;
    std::string mError;
};

} // namespace Engine::Nrbf
