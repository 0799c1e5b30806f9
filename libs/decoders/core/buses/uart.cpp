// UART: one row for each character.

#include "decoders/core/async_characters.h"
#include "decoders/core/bit_timing.h"
#include "decoders/core/decoder.h"
#include "decoders/core/value_text.h"
#include "hwapi/decoder_protocols.h"

#include <algorithm>

namespace kiv::decoders
{
namespace
{

constexpr Column kColumns[] = {{"Data", 150, Tone::Data}};

constexpr int kDefaultBitRate = 9600;
constexpr int kLastStopBitsIndex = 7;

CharacterFormat ChosenFormat(const UartProtocol& uart, double sampleRate)
{
    CharacterFormat format;
    format.bitLength = sampleRate / (uart.bitRate > 0 ? uart.bitRate : kDefaultBitRate);
    if (uart.dataBits >= 4 && uart.dataBits <= 16)
        format.dataBits = uart.dataBits;
    if (uart.parity >= UartParity::None && uart.parity <= UartParity::Space)
    {
        format.parity = uart.parity;
    }
    if (uart.stopBitsIndex >= 0 && uart.stopBitsIndex <= kLastStopBitsIndex)
    {
        format.stopBits = 1 + uart.stopBitsIndex / 2.0;
    }
    return format;
}

// The most usual of the formats in which the line shows the fewest faults. Seven bits with parity cannot be told
// from eight without, and read as those.
CharacterFormat DetectedFormat(const Line& line, double bitLength)
{
    const CharacterFormat candidates[] = {
        {bitLength, 8, UartParity::None}, {bitLength, 8, UartParity::Even}, {bitLength, 8, UartParity::Odd},
        {bitLength, 7, UartParity::None}, {bitLength, 9, UartParity::None},
    };
    return *std::ranges::min_element(candidates, {}, [&line](const CharacterFormat& format) {
        return FaultyShare(line, format, FindCharacterBoundary(line, format));
    });
}

void Decode(const BitStream& stream, const ProtocolWords& protocol, Output& out)
{
    const auto uart = protocol.As<UartProtocol>();
    const Line line(stream, uart.line);
    CharacterFormat format = ChosenFormat(uart, stream.sampleRate);
    if (uart.autoDetect != 0)
        format = DetectedFormat(line, MeasureBitLength(line).value_or(format.bitLength));
    if (!out.RequireBitLength(format.bitLength))
    {
        return;
    }

    CharacterReader reader(line, format, FindCharacterBoundary(line, format));
    for (auto character = reader.Next(); character && !out.IsFull(); character = reader.Next())
    {
        const std::string text = ValueText(character->value, format.dataBits, uart.format);
        out.AddField(*character, text, character->faults);
        out.AddRow({character->begin, {text}, character->faults});
    }
}

} // namespace

const Decoder kUartDecoder = {"UART", kColumns, Decode};

} // namespace kiv::decoders
