/*
 * Appends integers and strings byte by byte, lowest part first, in the layout ByteReader decodes.
 */
#include "engine/serialization/nrbf/ByteWriter.h"

namespace Engine::Nrbf
{

void ByteWriter::Int32(std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        Byte(static_cast<std::uint8_t>(bits >> (8 * i)));
}

void ByteWriter::String(std::string_view value)
{
    auto length = static_cast<std::uint32_t>(value.size());
    while (length >= 0x80)
    {
        // The cast keeps the low seven bits plus the continuation flag: 300 is written as AC 02.
        Byte(static_cast<std::uint8_t>(length | 0x80));
        length >>= 7;
    }
    Byte(static_cast<std::uint8_t>(length));
    for (char c : value)
        Byte(static_cast<std::uint8_t>(c));
}

} // namespace Engine::Nrbf
