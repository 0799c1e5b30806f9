// The remote commands on a test instrument, with a client that keeps every block it is sent.
#pragma once

#include "remote/core/remote_commands.h"
#include "remote/core/remote_host.h"
#include "unit/support/panel_bench.h"

#include <gmock/gmock.h>

#include <cstring>
#include <span>

namespace kiv::test
{

class FakeRemoteHost : public RemoteHost
{
public:
    struct Block
    {
        ReplyKind kind;
        std::vector<std::byte> bytes;

        /// A text block without its NUL.
        std::string Text() const
        {
            std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            if (!text.empty() && text.back() == '\0')
                text.pop_back();
            return text;
        }
        std::vector<std::int16_t> Codes() const
        {
            std::vector<std::int16_t> codes(bytes.size() / 2);
            std::memcpy(codes.data(), bytes.data(), codes.size() * 2);
            return codes;
        }
    };

    std::vector<Block> sent;
    std::vector<std::string> monitor; ///< "command" or "command -> return"
    int resets = 0;
    std::function<void()> onSend; ///< runs inside the send, as the client's window procedure would

    void SendToClient(ReplyKind kind, std::span<const std::byte> data) override
    {
        sent.push_back({kind, {data.begin(), data.end()}});
        if (onSend)
            onSend();
    }
    void LogCommand(std::string_view text) override { monitor.emplace_back(text); }
    void LogReturn(std::string_view text) override
    {
        if (!monitor.empty())
            monitor.back() += " -> " + std::string(text);
    }
    void ResetToDefaults() override { ++resets; }
    void SaveWaveText(const std::filesystem::path& file, int channel, WaveRange range) override
    {
        waveTexts.push_back(Format("%s %d %d", file.string(), channel, range));
    }

    void FitWindowToLayout() override { calls.emplace_back("FitWindowToLayout"); }
    std::string MeasuredText(int channel, MeasType type) const override
    {
        return Format("CH%d type %d", channel + 1, type);
    }
    void LoadReference(int slot, std::string_view path) override
    {
        calls.push_back(Format("LoadReference %d %s", slot, path));
    }
    void RunQueued(UserMessage message) override { calls.push_back(Format("RunQueued %d", static_cast<int>(message))); }
    void WaitFor(const std::function<bool()>& done) override
    {
        calls.emplace_back("WaitFor");
        if (waitingDone)
            waitingDone(done);
    }
    std::function<void(const std::function<bool()>&)> waitingDone; ///< plays the capture thread meanwhile

    std::vector<std::string> waveTexts; ///< "file channel range"
    std::vector<std::string> calls;     ///< the other operations, by name and arguments
};

struct RemoteBench : PanelBench
{
    explicit RemoteBench(ModelCode model = kDemo, int unitCount = 1) : PanelBench(model, unitCount)
    {
        shell.onSend = [this](const ShellMessage& message) -> std::intptr_t {
            if (message.id == UM_REMOTE_COMMAND)
                commands.OnRemoteCommand();
            return 1;
        };
    }

    /// Runs the command and gives the text replies that it sent.
    std::vector<std::string> Ask(std::string_view command)
    {
        const std::size_t before = client.sent.size();
        commands.QueueRemoteCommand(command);
        std::vector<std::string> replies;
        for (std::size_t i = before; i < client.sent.size(); ++i)
        {
            if (client.sent[i].kind == ReplyKind::Text)
                replies.push_back(client.sent[i].Text());
        }
        return replies;
    }

    /// The one text reply of a query; "(none)" for none, "(n replies)" for more.
    std::string Reply(std::string_view command)
    {
        const std::vector<std::string> replies = Ask(command);
        if (replies.size() == 1)
            return replies.front();
        return replies.empty() ? "(none)" : Format("(%d replies)", replies.size());
    }

    FakeRemoteHost client;
    RemoteCommands commands{{*this, controls, shell, hardware, client}};
};

/// A command that sets something, and the query that reads it back.
struct Exchange
{
    std::string_view command;
    std::string_view query;
    std::string_view reply;
};

/// Runs each command in turn on one bench, checks that it answers nothing, and checks the query that follows it.
inline void ExpectReadBacks(RemoteBench& bench, std::span<const Exchange> exchanges)
{
    for (const Exchange& exchange : exchanges)
    {
        EXPECT_THAT(bench.Ask(exchange.command), testing::IsEmpty()) << exchange.command;
        EXPECT_EQ(bench.Reply(exchange.query), exchange.reply) << exchange.command;
    }
}

} // namespace kiv::test
