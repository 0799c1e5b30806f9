// count-can-frames FOLDER NAME LEAST: decodes the CAN recording NAME.edges in FOLDER, or in $KIV_CAPTURES, and
// compares the frames that it lists without a mark with NAME.frames, the frames of the recording whose CRC is right:
// one a line, the sample of their start of frame, then "id", the data bytes and "crc". Fails when fewer than LEAST of
// them are listed without a mark, or when a frame is listed without a mark whose CRC, worked out here from its
// identifier and data, is wrong.

#include "base/parse.h"
#include "base/text.h"
#include "captures/recording.h"
#include "decoders/core/decoder.h"
#include "hwapi/decoder_protocols.h"

#include <fstream>
#include <iostream>
#include <map>

namespace kiv::test
{
namespace
{

using namespace decoders;

constexpr int kExitSkipped = 77;

// The report's columns, behind the row's sample.
enum Cell : std::size_t
{
    Kind,
    Id,
    Length,
    Data,
    Crc,
    Acknowledge,
    Status
};

struct Listed
{
    std::string text; // "id 9f80100 aa b0 crc 226b", as NAME.frames writes a frame
    bool isCrcRight = false;
};

// The CRC-15 of the bits of a frame from its start up to its CRC, by long division, with the reserved bits 0.
std::uint32_t CrcOf(const std::vector<std::string_view>& cells)
{
    std::vector<bool> bits;
    const auto append = [&bits](std::uint64_t value, int count) {
        for (int bit = count - 1; bit >= 0; --bit)
            bits.push_back(((value >> bit) & 1) != 0);
    };
    const bool isExtended = cells[Kind].starts_with("Ext.");
    const bool isRemote = cells[Kind].ends_with("Remote");
    const auto id = static_cast<std::uint64_t>(LeadingInt64(cells[Id], 16));
    append(0, 1);
    if (isExtended)
    {
        append(id >> 18, 11);
        append(0b11, 2); // substitute remote request, identifier extension
        append(id, 18);
    }
    else
    {
        append(id, 11);
    }
    append(isRemote ? 1 : 0, 1);
    append(0, 2); // r1 and r0, or identifier extension and r0
    append(static_cast<std::uint64_t>(LeadingInt64(TrimLeft(cells[Length], "RTL= "))), 4);
    for (const std::string_view byte : Split(cells[Data], ' '))
    {
        if (!byte.empty())
            append(static_cast<std::uint64_t>(LeadingInt64(byte, 16)), 8);
    }

    constexpr std::uint32_t kPolynomial = 0x4599;
    constexpr std::uint32_t kFifteenBits = 0x7FFF;
    std::uint32_t crc = 0;
    for (const bool bit : bits)
    {
        const bool top = ((crc >> 14) & 1) != 0;
        crc = (crc << 1) & kFifteenBits;
        if (top != bit)
            crc ^= kPolynomial;
    }
    return crc;
}

Listed ListedFrame(const std::vector<std::string_view>& cells)
{
    const std::string id(TrimLeft(cells[Id], "0"));
    std::string text = "id " + (id.empty() ? "0" : id);
    if (!cells[Data].empty())
        text += " " + std::string(cells[Data]);
    const bool isCrcRight = CrcOf(cells) == static_cast<std::uint32_t>(LeadingInt64(cells[Crc], 16));
    return {ToLower(text + " crc " + std::string(cells[Crc])), isCrcRight};
}

// The frames listed without a mark, by the sample of their start.
std::multimap<Sample, Listed> UnmarkedFrames(const Output& output)
{
    std::multimap<Sample, Listed> frames;
    std::string_view lines = output.ReportText();
    TakeUntil(lines, '\n'); // the columns
    while (!lines.empty())
    {
        std::string_view row = TakeUntil(lines, '\n');
        row.remove_prefix(row.find('@', 2) + 1); // the colours
        const std::string_view at = TakeUntil(row, ',');
        const std::vector<std::string_view> cells = Split(row, ',');
        if (cells.size() > Status && cells[Status].empty())
            frames.emplace(LeadingInt64(at), ListedFrame(cells));
    }
    return frames;
}

std::multimap<Sample, std::string> GoodFrames(std::istream& in)
{
    std::multimap<Sample, std::string> frames;
    for (std::string line; std::getline(in, line);)
    {
        std::string_view rest = line;
        const std::string_view at = TakeUntil(rest, ' ');
        if (!Trim(rest).empty())
            frames.emplace(LeadingInt64(at), std::string(Trim(rest)));
    }
    return frames;
}

int Run(const std::string& name, int least)
{
    std::ifstream edges(name + ".edges");
    std::ifstream listed(name + ".frames");
    if (!edges || !listed)
    {
        std::cout << "no recording " << name << "\n";
        return kExitSkipped;
    }
    const std::optional<Recording> recording = ReadRecording(edges);
    if (!recording || recording->Number("baud") <= 0)
    {
        std::cerr << name << ".edges: not a recording of a known bit rate\n";
        return 1;
    }
    const BitStream stream{recording->words, static_cast<double>(recording->Number("rate"))};
    const Output output = kCanDecoder.Run(stream, ProtocolWords::Of(CanProtocol{.bitRate = recording->Number("baud")}));

    // A frame read a bit off from where the list has it is still the same frame.
    const Sample slack = recording->Number("rate") / recording->Number("baud");
    const std::multimap<Sample, std::string> good = GoodFrames(listed);
    int found = 0;
    int wrong = 0;
    for (const auto& [at, frame] : UnmarkedFrames(output))
    {
        const auto isSame = [&](const auto& each) { return each.second == frame.text; };
        if (std::any_of(good.lower_bound(at - slack), good.upper_bound(at + slack), isSame))
        {
            ++found;
        }
        else if (frame.isCrcRight)
        {
            std::cout << "a good frame that the list lacks: " << at << " " << frame.text << "\n";
        }
        else
        {
            std::cout << "listed without a mark, with a wrong CRC: " << at << " " << frame.text << "\n";
            ++wrong;
        }
    }
    std::cout << found << " of the " << good.size() << " good frames listed without a mark, at least " << least
              << " expected\n";
    return found >= least && wrong == 0 ? 0 : 1;
}

} // namespace
} // namespace kiv::test

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::cerr << "usage: count-can-frames FOLDER NAME LEAST\n";
        return 2;
    }
    const char* const folder = std::getenv("KIV_CAPTURES");
    const std::string name = std::string(folder != nullptr && *folder != '\0' ? folder : argv[1]) + "/" + argv[2];
    return kiv::test::Run(name, kiv::LeadingInt(argv[3]));
}
