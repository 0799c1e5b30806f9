// decode-capture FILE.edges: runs a logic recording through our decoder for its bus and prints the fields that the
// screen would show, one a line, in the words of the recordings' expected results. A field that is marked as faulty
// keeps its mark, and so differs from them.

#include "captures/recording.h"
#include "decoders/core/decoder.h"
#include "hwapi/decoder_protocols.h"
#include "unit/support/decoded.h"

#include <fstream>
#include <iostream>
#include <regex>

namespace kiv::test
{
namespace
{

using namespace decoders;

/// Rewrites a whole field text. The first rule that matches holds; a leading blank continues the line before.
struct Rule
{
    const char* field;
    const char* line;
};

struct Job
{
    const Decoder& decoder;
    ProtocolWords protocol;
    std::vector<Rule> rules;
};

Job UartJob(const Recording& recording)
{
    const std::string parity = recording.Text("parity");
    const UartProtocol uart{.bitRate = recording.Number("baud"),
                            .dataBits = recording.Number("bits"),
                            .parity = parity == "even"  ? UartParity::Even
                                      : parity == "odd" ? UartParity::Odd
                                                        : UartParity::None};
    return {kUartDecoder, ProtocolWords::Of(uart), {{".+", "data $&"}}};
}

Job I2cJob(const Recording& recording)
{
    return {kI2cDecoder,
            ProtocolWords::Of(I2cProtocol{.sclLine = recording.LineOf("scl"), .sdaLine = recording.LineOf("sda")}),
            {{"Sr?", "start"},
             {"P", "stop"},
             {"A", "ack"},
             {"N", "nack"},
             {"W:(.+)", "address $1 write"},
             {"R:(.+)", "address $1 read"},
             {".+", "data $&"}}};
}

Job SpiJob(const Recording& recording)
{
    const SpiProtocol spi{.clockLine = recording.LineOf("clk"),
                          .csLine = recording.LineOf("cs"),
                          .mosiLine = recording.LineOf("mosi"),
                          .wires = 3,
                          .wordBits = recording.Number("bits"),
                          .mosiEdge = recording.Text("edge") == "falling" ? SpiEdge::Falling : SpiEdge::Rising,
                          .csActiveLow = recording.Text("cs") == "low",
                          .msbFirst = recording.Text("first") == "msb"};
    return {kSpiDecoder, ProtocolWords::Of(spi), {{".+", "mosi $&"}}};
}

Job CanJob(const Recording& recording)
{
    return {kCanDecoder,
            ProtocolWords::Of(CanProtocol{.bitRate = recording.Number("baud")}),
            {{"ID=0*(.+)", "id $1"}, {"D=(.+)", "data $1"}, {"C=(.+)", "crc $1"}, {"L=\\d+|ACK", ""}}};
}

Job LinJob(const Recording& recording)
{
    const bool isVersion2 = recording.Number("version") == 2;
    const LinProtocol lin{.bitRate = recording.Number("baud"),
                          .version = isVersion2 ? LinVersion::V2_1 : LinVersion::V1_2,
                          .checksum = isVersion2 ? LinChecksum::Enhanced : LinChecksum::Classic};
    return {kLinDecoder,
            ProtocolWords::Of(lin),
            {{"Break|Sync", ""}, {"ID=(.+)", "id $1"}, {"CS=(.+)", "checksum $1"}, {".+", "data $&"}}};
}

Job UsbJob(const Recording& recording)
{
    const UsbProtocol usb{.dPlusLine = recording.LineOf("dp"),
                          .dMinusLine = recording.LineOf("dm"),
                          .speed = recording.Text("speed") == "low" ? UsbSpeed::Low : UsbSpeed::Full};
    return {
        kUsbDecoder, ProtocolWords::Of(usb), {{"SYNC|C=\\w+", ""}, {"(?:A|EP|F)=(.+)", " $1"}, {"[0-9A-F]{2}", " $&"}}};
}

std::string Rewrite(const std::vector<std::string>& fields, const std::vector<Rule>& rules)
{
    std::vector<std::regex> patterns;
    for (const Rule& rule : rules)
        patterns.emplace_back(rule.field);

    std::string text;
    for (const std::string& field : fields)
    {
        std::smatch match;
        const auto found = std::ranges::find_if(
            patterns, [&](const std::regex& pattern) { return std::regex_match(field, match, pattern); });
        const std::string line = found == patterns.end() ? field : match.format(rules[found - patterns.begin()].line);
        if (line.starts_with(' ') && !text.empty())
            text.pop_back();
        if (!line.empty())
            text += ToLower(line) + '\n';
    }
    return text;
}

int Run(const char* file)
{
    static const std::map<std::string, Job (*)(const Recording&)> kJobs = {
        {"uart", UartJob}, {"i2c", I2cJob}, {"spi", SpiJob}, {"can", CanJob}, {"lin", LinJob}, {"usb", UsbJob}};

    std::ifstream in(file);
    const std::optional<Recording> recording = ReadRecording(in);
    if (!recording || !kJobs.contains(recording->Text("bus")))
    {
        std::cerr << file << ": not a recording of a known bus\n";
        return 1;
    }
    const Job job = kJobs.at(recording->Text("bus"))(*recording);
    const BitStream stream{recording->words, static_cast<double>(recording->Number("rate"))};
    std::cout << Rewrite(FieldTexts(job.decoder.Run(stream, job.protocol)), job.rules);
    return 0;
}

} // namespace
} // namespace kiv::test

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: decode-capture FILE.edges\n";
        return 2;
    }
    return kiv::test::Run(argv[1]);
}
