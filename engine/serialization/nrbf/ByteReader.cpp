/*
 * Decodes fixed-size and length-prefixed values from a byte span, advancing the cursor only once a
 * value is known to fit. Need tests the room for fixed-size reads, ReadString does its own tests,
 * and both report through Fail, so callers can chain reads and fetch the message once at the end.
 */
#include "engine/serialization/nrbf/ByteReader.h"

#include <fmt/format.h>

namespace Engine::Nrbf
{

bool ByteReader::Fail(std::string message)
{
    if (mError.empty())
        mError = std::move(message);
    return false;
}

bool ByteReader::Need(std::size_t count, const char* what)
{
    if (Remaining() >= count)
        return true;
    return Fail(
        fmt::format("truncated at byte {}: {} needs {} bytes, {} left", mOffset, what, count, Remaining()));
}

bool ByteReader::ReadByte(std::uint8_t& out)
{
    if (!Need(1, "a byte"))
        return false;
    out = static_cast<std::uint8_t>(mData[mOffset++]);
    return true;
}

bool ByteReader::ReadInt32(std::int32_t& out)
{
    if (!Need(4, "an Int32"))
        return false;
    // Assembled unsigned, lowest byte first, so the host's byte order does not matter: 2C 01 00 00
    // gives 300.
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(mData[mOffset + i]) << (8 * i);
    mOffset += 4;
    out = static_cast<std::int32_t>(value);
    return true;
}

bool ByteReader::ReadBoolean(bool& out)
{
    std::uint8_t byte = 0;
    if (!ReadByte(byte))
        return false;
    out = byte != 0;
    return true;
}

bool ByteReader::ReadString(std::string& out, std::size_t maxBytes)
{
    const std::size_t start = mOffset;
    std::uint32_t length = 0;
    std::size_t used = 0;
    for (int shift = 0;; shift += 7)
    {
        if (shift == 35)
            return Fail(fmt::format("bad string length at byte {}: more than five length bytes", start));
        if (start + used >= mData.size())
            return Fail(fmt::format("truncated at byte {}: a string length runs past the end", start));
        const auto byte = static_cast<std::uint8_t>(mData[start + used]);
        ++used;
        // The fifth byte lands at bit 28, so only its low three bits stay below 2^31; the mask
        // refuses the others, continuation flag included.
        if (shift == 28 && (byte & 0xF8) != 0)
            return Fail(fmt::format("bad string length at byte {}: above 2^31", start));
        // Low group first: AC 02 gives 0x2C + (2 << 7) = 300.
        length |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0)
            break;
    }
    if (length > maxBytes)
        return Fail(fmt::format("string at byte {} is {} bytes long, more than the {} allowed", start, length,
                                maxBytes));
    // The cursor still stands at start, so the length bytes count against Remaining as well.
    if (Remaining() < used + length)
        return Fail(fmt::format("truncated at byte {}: a string of {} bytes, {} left", start, length,
                                Remaining() - used));
    out.assign(reinterpret_cast<const char*>(mData.data() + start + used), length);
    mOffset = start + used + length;
    return true;
}

} // namespace Engine::Nrbf
