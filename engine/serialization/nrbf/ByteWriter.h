/*
 * Collects encoded values in a growing byte buffer that can be viewed through Bytes or moved out
 * with Take.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine::Nrbf
{

// Little-endian output in the formatter's encodings.
class ByteWriter
{
public:
    void Byte(std::uint8_t value) { mBytes.push_back(static_cast<std::byte>(value)); }
    void Int32(std::int32_t value);
    void Boolean(bool value) { Byte(value ? 1 : 0); }
    // Length-prefixed (7-bit encoded) UTF-8.
    void String(std::string_view value);

    const std::vector<std::byte>& Bytes() const { return mBytes; }
    // Hands the buffer over without a copy, so call it last, when nothing more is to be written.
    std::vector<std::byte> Take() { return std::move(mBytes); }

private:
    std::vector<std::byte> mBytes;
};

} // namespace Engine::Nrbf
