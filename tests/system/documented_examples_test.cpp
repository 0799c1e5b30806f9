// The examples of the user documentation, run as written: every example of the command reference is sent to the
// program and its answer compared with the one the reference gives, and every batch file of the guide and the
// reference runs against the program in demo mode. Guide and program cannot drift apart unnoticed.

#include "base/format.h"
#include "base/parse.h"
#include "base/text.h"
#include "system/harness/console.h"
#include "system/harness/harness.h"
#include "system/remote_peer.h"

#include <fstream>
#include <regex>

namespace kiv::test
{
namespace
{

std::string DocumentText(std::string_view name)
{
    const std::string text = ContentsOf(ProjectFolder() / "docs" / name);
    if (text.empty())
        throw std::runtime_error(Format("docs/%s cannot be read", name));
    return text;
}

std::vector<std::string> Lines(std::string_view text)
{
    std::vector<std::string> lines;
    for (std::string_view line : Split(text, '\n'))
        lines.emplace_back(TrimRight(line));
    return lines;
}

// ---- The examples of the command reference ----

/// What a command of an example answers.
enum class Answer
{
    Nothing,
    Exactly, // the text given
    Like,    // the text given, but for its numbers
    Some,    // one text of any kind
};

struct Step
{
    std::string command;
    Answer answer = Answer::Nothing;
    std::string text;
};

/// The cells of a table row, split at the bars that lie outside code.
std::vector<std::string> Cells(std::string_view row)
{
    std::vector<std::string> cells;
    std::string cell;
    bool inCode = false;
    for (const char c : row.substr(1))
    {
        if (c == '`')
            inCode = !inCode;
        if (c == '|' && !inCode)
        {
            cells.push_back(std::string(Trim(cell)));
            cell.clear();
        }
        else
            cell += c;
    }
    return cells;
}

/// An example cell: its code spans are commands in turn, and "→" gives the answer of the command before it, as a code
/// span, as "like" and a code span, or as "…".
std::vector<Step> StepsOf(std::string_view cell)
{
    static const std::regex token(R"(`([^`]*)`|→\s*like\s*`([^`]*)`|→\s*…|→)");
    std::vector<Step> steps;
    const std::string text(cell);
    std::optional<Answer> arrow;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), token); match != std::sregex_iterator(); ++match)
    {
        const std::string whole = match->str();
        if (whole.starts_with("`") && !arrow)
        {
            steps.push_back({.command = (*match)[1]});
            continue;
        }
        if (steps.empty())
            throw std::runtime_error(Format("an answer without a command: %s", cell));
        Step& step = steps.back();
        if (whole.starts_with("`"))
        {
            step.answer = *arrow;
            step.text = (*match)[1];
            arrow.reset();
        }
        else if ((*match)[2].matched)
        {
            step.answer = Answer::Like;
            step.text = (*match)[2];
        }
        else if (Contains(whole, "…"))
            step.answer = Answer::Some;
        else
            arrow = Answer::Exactly;
    }
    if (arrow)
        throw std::runtime_error(Format("an arrow without an answer: %s", cell));
    return steps;
}

/// Every example of the document's tables that have an "example" column, in the order of the document.
std::vector<Step> ExamplesOf(std::string_view document)
{
    std::vector<Step> examples;
    std::optional<std::size_t> column;
    for (const std::string& line : Lines(document))
    {
        if (!line.starts_with('|'))
        {
            column.reset();
            continue;
        }
        const std::vector<std::string> cells = Cells(line);
        if (!column)
        {
            const auto found = std::ranges::find(cells, "example");
            column = found == cells.end() ? cells.size() : static_cast<std::size_t>(found - cells.begin());
            continue;
        }
        if (*column >= cells.size() || cells[*column].starts_with("---"))
            continue;
        std::ranges::move(StepsOf(cells[*column]), std::back_inserter(examples));
    }
    return examples;
}

/// The text with each of its numbers made a placeholder.
std::string WithoutNumbers(std::string_view text)
{
    static const std::regex number(R"([-+]?[0-9]+(\.[0-9]+)?)");
    return std::regex_replace(std::string(text), number, "#");
}

bool Fits(const Step& step, const std::vector<std::string>& answers)
{
    switch (step.answer)
    {
    case Answer::Nothing:
        return answers.empty();
    case Answer::Exactly:
        return answers.size() == 1 && answers[0] == step.text;
    case Answer::Like:
        return answers.size() == 1 && WithoutNumbers(answers[0]) == WithoutNumbers(step.text);
    case Answer::Some:
        return answers.size() == 1 && !answers[0].empty();
    }
    return false;
}

std::string Described(const std::vector<std::string>& answers)
{
    if (answers.empty())
        return "nothing";
    std::string described;
    for (const std::string& answer : answers)
        described += (described.empty() ? "" : ", ") + Format("\"%s\"", answer);
    return described;
}

/// The answers as text: the program sends them in the system's code page.
std::vector<std::string> AnswersOf(Peer& peer, std::string_view command)
{
    std::vector<std::string> answers = peer.Ask(command);
    for (std::string& answer : answers)
        answer = win::FromWide(win::ToWide(answer, CP_ACP));
    return answers;
}

class DocumentedExamples : public testing::Test
{
protected:
    Installation installation;
};

TEST_F(DocumentedExamples, CommandReferenceAnswersAsTheProgramDoes)
{
    const std::vector<Step> examples = ExamplesOf(DocumentText("remote.md"));
    ASSERT_GT(examples.size(), 100u);

    // The reference's examples are those of a unit with on-board calibration, and its files lie in C:\DATA.
    installation.UseShippedRig("on-board.ini");
    std::filesystem::create_directories("C:\\DATA");
    Program kiv(installation);
    Peer peer(kiv.WaitUntilReady());
    peer.Register();

    for (const Step& step : examples)
    {
        SCOPED_TRACE(step.command);
        std::vector<std::string> answers = AnswersOf(peer, step.command);
        // An answer that depends on the frames is asked for again until the frame that the commands before it ask
        // for has come. One that never comes is told below with the last answer, and the examples go on.
        if (step.answer != Answer::Nothing && !Fits(step, answers))
        {
            try
            {
                WaitUntil("the documented answer", [&] { return Fits(step, answers = AnswersOf(peer, step.command)); });
            }
            catch (const std::runtime_error&)
            {
                Program::ThrowIfAnyCrashed();
            }
        }
        EXPECT_TRUE(Fits(step, answers)) << step.command << " answers " << Described(answers) << ", not \"" << step.text
                                         << "\"";

        // A client waits for the end of an export as the reference says.
        if (step.command.starts_with("EXPORT "))
            WaitUntil("the end of the export", [&] { return (LeadingInt(peer.Reply("*STB?")) & 0x100) == 0; });
        // An on-board calibration shows its instructions first, and then runs until the capture starts again.
        if (step.command == "CAL:ALL")
        {
            kiv.AnswerMessage("Switch probes to \"REF\" or unplug all probes.");
            WaitUntil("the end of the calibration", [&] { return (LeadingInt(peer.Reply("*STB?")) & 0xF) != 4; });
        }
    }
    EXPECT_FALSE(ContentsOf("C:\\DATA\\A.CSV").empty());
    EXPECT_EQ(kiv.Close(), 0);
}

// ---- The batch files of the guide and the reference ----

/// The code blocks of a document that are marked as batch files.
std::vector<std::string> BatchFilesOf(std::string_view document)
{
    std::vector<std::string> files;
    std::optional<std::string> file;
    for (const std::string& line : Lines(document))
    {
        if (line == "```bat")
            file.emplace();
        else if (file && line == "```")
        {
            files.push_back(*file);
            file.reset();
        }
        else if (file)
            *file += line + "\r\n";
    }
    return files;
}

/// Runs a batch file in the documents folder, with the program folder on the path, as a user who has installed KIV
/// does, and gives its exit code and what it printed.
std::pair<DWORD, std::string> RunBatchFile(const Installation& installation, std::string_view text, int number)
{
    const auto folder = installation.DocumentsFolder();
    const auto batch = folder / Format("example-%d.cmd", number);
    std::ofstream(batch, std::ios::binary) << text;
    // The batch file inherits the path that is in force when it starts; the test's own comes back afterwards.
    struct PathWithPrograms
    {
        explicit PathWithPrograms(const std::filesystem::path& programs)
        {
            saved.resize(GetEnvironmentVariableW(L"PATH", saved.data(), static_cast<DWORD>(saved.size())));
            SetEnvironmentVariableW(L"PATH", (programs.native() + L";" + saved).c_str());
        }
        ~PathWithPrograms() { SetEnvironmentVariableW(L"PATH", saved.c_str()); }
        PathWithPrograms(const PathWithPrograms&) = delete;
        PathWithPrograms& operator=(const PathWithPrograms&) = delete;

        std::wstring saved = std::wstring(32'767, L'\0'); // the longest value that an environment variable can have
    };
    const PathWithPrograms onPath(installation.ProgramFolder());
    ConsoleRun run = RunConsole(L"cmd.exe /c \"" + batch.native() + L"\"", folder);
    return {run.exitCode, std::move(run.output)};
}

/// The files that the batch file's "--samples" name.
std::vector<std::string> SampleFilesOf(std::string_view batch)
{
    static const std::regex samples(R"(--samples\s+(\S+))");
    std::vector<std::string> names;
    const std::string text(batch);
    for (auto match = std::sregex_iterator(text.begin(), text.end(), samples); match != std::sregex_iterator(); ++match)
        names.push_back((*match)[1]);
    return names;
}

TEST_F(DocumentedExamples, BatchFilesOfTheGuideAndTheReferenceRunAsWritten)
{
    std::vector<std::string> batches = BatchFilesOf(DocumentText("guide.md"));
    std::ranges::move(BatchFilesOf(DocumentText("remote.md")), std::back_inserter(batches));
    ASSERT_GE(batches.size(), 3u);

    Program kiv(installation); // in demo mode, as the guide has it
    kiv.WaitUntilReady();
    int number = 0;
    for (const std::string& batch : batches)
    {
        SCOPED_TRACE(batch);
        const auto [code, output] = RunBatchFile(installation, batch, ++number);
        EXPECT_EQ(code, 0u) << output;
        EXPECT_FALSE(Contains(output, "KivBridge:")) << output; // the bridge's complaints
        // Each query of the batch file answers, one line each: the identification first.
        if (Contains(batch, "*IDN?"))
        {
            EXPECT_TRUE(Contains(output, "Model:, Serial No.:Demo\n")) << output;
        }
        // The bridge tells how many samples it has written; the file holds two bytes each.
        for (const std::string& name : SampleFilesOf(batch))
        {
            std::smatch written;
            const std::regex told(Format("<([0-9]+) samples written to %s>", name));
            ASSERT_TRUE(std::regex_search(output, written, told)) << output;
            const std::string samples = ContentsOf(installation.DocumentsFolder() / name);
            EXPECT_EQ(samples.size(), 2 * std::stoul(written[1])) << name;
            EXPECT_GT(samples.size(), 0u) << name;
            std::filesystem::remove(installation.DocumentsFolder() / name);
        }
    }
    EXPECT_EQ(kiv.Close(), 0);
}

} // namespace
} // namespace kiv::test
