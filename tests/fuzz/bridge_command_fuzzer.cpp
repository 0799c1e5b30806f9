// Gives the CGI bridge's command table arbitrary command texts from a remote viewer. Whatever arrives, an action that
// passes names a present channel, a page, an item and a choice from their lists, and the answer is one of the four.
// The first byte picks the units and the panel page shown; the rest is the command text.
#include "remote/core/web/bridge_command.h"
#include "unit/support/instruments.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace
{

using namespace kiv;
using namespace kiv::web::bridge;

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

bool IsWithin(std::int64_t value, std::int64_t lowest, std::int64_t highest)
{
    return value >= lowest && value <= highest;
}

struct Checker
{
    const Instrument& instrument;

    void operator()(std::monostate) const {}
    void operator()(SendState) const {}
    void operator()(SendWaveform) const {}
    void operator()(StepTime) const {}
    void operator()(StepVolts step) const { Require(instrument.devices.HasChannel(step.channel)); }
    void operator()(SetTriggerLevel level) const { Require(level.channel == 0 || level.channel == 1); }
    void operator()(ShowPage show) const { Require(IsWithin(static_cast<int>(show.page), 0, 7)); }
    void operator()(PressChannelButton press) const { Require(IsWithin(press.channel, 0, kMaxChannels - 1)); }
    void operator()(PressRunStop) const {}

    void operator()(ChooseTriggerItem choice) const
    {
        Require(instrument.panel.iFlowFunc == PanelPage::Trigger && choice.choice >= 0);
        const auto lengths = static_cast<int>(instrument.timeBase.RecordLengths().size());
        switch (choice.item)
        {
        case TriggerItem::Mode:
            return Require(choice.choice <= static_cast<int>(TriggerMode::Single));
        case TriggerItem::RecordLength:
            return Require(choice.choice < lengths);
        case TriggerItem::SourceA:
            return Require(choice.choice <= instrument.devices.ChannelCount());
        case TriggerItem::Condition:
            return Require(choice.choice <= 1);
        default:
            return Require(false);
        }
    }

    void operator()(ChooseDisplayItem choice) const
    {
        Require(instrument.panel.iFlowFunc == PanelPage::Display && choice.choice >= 0);
        if (choice.item == DisplayItem::Coupling)
            return Require(instrument.devices.HasChannel(CouplingChannelOf(choice.choice)) &&
                           CouplingIndexOf(choice.choice) <= 2);
        Require(choice.item == DisplayItem::SubPage && choice.choice <= 2);
    }

    void operator()(SetGround ground) const
    {
        Require(IsWithin(ground.channel, 0, 6) && IsWithin(ground.position, 0, 16'000));
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    static const std::unique_ptr<test::OnBoardInstrument> instruments[] = {
        std::make_unique<test::OnBoardInstrument>(1),
        std::make_unique<test::OnBoardInstrument>(6),
    };
    test::OnBoardInstrument& instrument = *instruments[data[0] & 1];
    instrument.panel.iFlowFunc = static_cast<PanelPage>((data[0] >> 1) % 8);

    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::optional<web::BridgeCommand> command = web::ParseBridgeCommand(text);
    if (!command)
        return 0;
    const web::BridgeDecision decision = web::DecideBridgeCommand(*command, instrument);
    std::visit(Checker{instrument}, decision.action);
    const std::string_view answer = decision.answer;
    Require(answer.empty() || answer == web::kAnswerOk || answer == web::kAnswerUnknown || answer == web::kAnswerError);
    Require(std::holds_alternative<std::monostate>(decision.action) || answer != web::kAnswerError);
    return 0;
}
