// Any settings and any signal, through each of the ten decoders and on into the overlay and the report.
// Input: the bus, the sample rate, the protocol words, then one byte for each run (four lines, and a length).

#include "bus/core/overlay_layout.h"
#include "decoders/core/library.h"
#include "report/core/packet_table.h"

#include <algorithm>
#include <cstdlib>

namespace
{

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kiv;
    constexpr std::int64_t kRates[] = {0,         1,         38'400,     400'000,       2'000'000,
                                       4'000'000, 6'000'000, 48'000'000, 1'000'000'000, INT64_MAX};
    DecodeResult result;
    const std::size_t headerSize = 2 + result.protocol.bytes.size();
    if (size < headerSize)
        return 0;
    const auto bus = static_cast<Bus>(1 + data[0] % kBusCount);
    result.sampleRate = kRates[data[1] % std::size(kRates)];
    std::copy(data + 2, data + headerSize, result.protocol.bytes.begin());

    std::vector<std::uint16_t> stream;
    for (const std::uint8_t run : std::span(data, size).subspan(headerSize))
        stream.insert(stream.end(), 1 + run / 16, run % 16);
    stream.shrink_to_fit();
    result.recordLengthPlus1 = static_cast<std::int32_t>(stream.size()) + 2;

    const DecoderDll library = decoders::LinkedEntryPoints(bus);
    library.KivAnalysis(&result, stream.data(), static_cast<int>(stream.size()));
    const auto frame = std::make_shared<const DecodedFrame>(CopyOf(result, bus));
    library.KivFreeRes(&result);
    Require(std::ranges::is_sorted(frame->m_pDecodeIndex));
    Require(frame->m_pDecodeIndex.empty() || frame->m_pDecodeIndex.front() >= 0);

    const OverlayAxis axis{.area = {0, 0, 499, 399}, .scale = {.span = 2000, .position = 0, .columns = 500}};
    LayOutOverlay(*frame, library.KivDataConv, axis);

    // No value may break out of its cell or its line.
    PacketTable table;
    table.Update(frame);
    std::string_view lines = frame->reportText;
    Require(table.RowCount() + 1 == std::ranges::count(lines, '\n'));
    for (lines.remove_prefix(lines.find('\n') + 1); !lines.empty(); lines.remove_prefix(lines.find('\n') + 1))
        Require(SplitFields(lines.substr(0, lines.find('\n'))).size() == table.Columns().size());
    return 0;
}
