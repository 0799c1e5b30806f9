// KivBridge: puts the running KIV instrument under the control of scripts. It registers with the instrument, sends
// each command given on its command line (or each line of its standard input) and prints the answers.

#include "bridge/instrument_link.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace kiv::bridge
{
namespace
{

constexpr int kFine = 0;
constexpr int kUsageError = 1;
constexpr int kNoInstrument = 2;
constexpr int kLinkFailed = 3;
constexpr int kFileFailed = 4;

constexpr std::string_view kHelp = R"(Usage: KivBridge [options] [command ...]

Sends each command to the running KIV instrument and prints every text answer on a line of its own. Without
commands, each line of standard input is a command; an empty line is skipped.

Options:
  --samples FILE   write the sample block of each WAVEFORM? to FILE (16-bit codes, little-endian); a second block
                   goes to FILE.2, a third to FILE.3 and so on
  --folder         print the folder of the instrument's program file first
  --help           show this text

Example:
  KivBridge "*IDN?" LOCK WFMREADY? "DATA:SOURCE:CH1" "WFMPRE:YMUL?" WAVEFORM? UNLOCK --samples ch1.bin

Exit codes: 0 done, 1 wrong usage, 2 no instrument running, 3 the link failed, 4 a sample file could not be written.
)";

struct Options
{
    std::vector<std::string> commands;
    std::string samplesFile;
    bool folder = false;
    bool help = false;
};

std::optional<Options> ReadOptions(const std::vector<std::string>& arguments)
{
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i)
    {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h" || argument == "/?")
            options.help = true;
        else if (argument == "--folder")
            options.folder = true;
        else if (argument == "--samples")
        {
            if (++i == arguments.size())
                return std::nullopt;
            options.samplesFile = arguments[i];
        }
        else if (argument.starts_with("--"))
            return std::nullopt;
        else
            options.commands.push_back(argument);
    }
    return options;
}

class Printer
{
public:
    explicit Printer(std::string samplesFile) : m_samplesFile(std::move(samplesFile)) {}

    /// False when a sample file could not be written.
    bool Print(const Answer& answer)
    {
        if (answer.kind == Answer::Kind::Text)
        {
            // The bytes as the instrument sent them, in the system's code page.
            std::fwrite(answer.bytes.data(), 1, answer.bytes.size(), stdout);
            std::fputc('\n', stdout);
            return true;
        }
        const std::size_t samples = answer.bytes.size() / 2;
        if (m_samplesFile.empty())
        {
            std::printf("<%zu samples>\n", samples);
            return true;
        }
        const std::string file = ++m_blocks == 1 ? m_samplesFile : m_samplesFile + "." + std::to_string(m_blocks);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(answer.bytes.data(), static_cast<std::streamsize>(answer.bytes.size()));
        if (!out.flush())
        {
            std::fprintf(stderr, "KivBridge: could not write %s\n", file.c_str());
            return false;
        }
        std::printf("<%zu samples written to %s>\n", samples, file.c_str());
        return true;
    }

private:
    std::string m_samplesFile;
    int m_blocks = 0;
};

int Run(const Options& options)
{
    InstrumentLink link;
    if (const std::optional<LinkError> error = link.Connect())
    {
        std::fprintf(stderr, "KivBridge: %s\n", Describe(*error).data());
        return *error == LinkError::NoInstrument ? kNoInstrument : kLinkFailed;
    }
    if (options.folder)
        std::printf("%s\n", link.ProgramFolder().value_or("").c_str());

    Printer printer(options.samplesFile);
    bool filesWritten = true;
    const auto send = [&](const std::string& command) {
        std::vector<Answer> answers;
        if (const std::optional<LinkError> error = link.Send(command, answers))
        {
            std::fprintf(stderr, "KivBridge: %s\n", Describe(*error).data());
            return false;
        }
        for (const Answer& answer : answers)
            filesWritten = printer.Print(answer) && filesWritten;
        std::fflush(stdout);
        return true;
    };

    if (!options.commands.empty())
    {
        for (const std::string& command : options.commands)
        {
            if (!send(command))
                return kLinkFailed;
        }
    }
    else
    {
        for (std::string line; std::getline(std::cin, line);)
        {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!line.empty() && !send(line))
                return kLinkFailed;
        }
    }
    return filesWritten ? kFine : kFileFailed;
}

} // namespace
} // namespace kiv::bridge

// The run-time library splits the command line as Windows programs do and gives each argument in the system's code
// page, in which the instrument reads commands and the file functions the name of a sample file.
int main(int argc, char** argv)
{
    using namespace kiv::bridge;
    const std::optional<Options> options = ReadOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!options || options->help)
    {
        std::fputs(kHelp.data(), options ? stdout : stderr);
        return options ? kFine : kUsageError;
    }
    return Run(*options);
}
