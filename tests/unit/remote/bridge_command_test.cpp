#include "remote/core/web/bridge_command.h"
#include "unit/support/instruments.h"

#include <gtest/gtest.h>

#include <string>

namespace kiv::web
{
namespace
{

using namespace bridge;

struct Case
{
    std::string text;
    BridgeAction action;
    std::string_view answer;
};

BridgeDecision Decide(std::string_view text, const Instrument& instrument)
{
    const std::optional<BridgeCommand> command = ParseBridgeCommand(text);
    if (!command)
        ADD_FAILURE() << text << " is not for the bridge";
    return DecideBridgeCommand(command.value_or(BridgeCommand{}), instrument);
}

void ExpectDecisions(const Instrument& instrument, const std::vector<Case>& cases)
{
    for (const Case& c : cases)
    {
        const BridgeDecision decision = Decide(c.text, instrument);
        EXPECT_EQ(decision.action, c.action) << c.text;
        EXPECT_EQ(decision.answer, c.answer) << c.text;
    }
}

/// The decisions while the panel shows the page; the items of command 7 are those of the page shown.
void ExpectDecisionsOnPage(PanelPage page, const std::vector<Case>& cases)
{
    test::OnBoardInstrument instrument;
    instrument.panel.iFlowFunc = page;
    ExpectDecisions(instrument, cases);
}

const BridgeAction kNothing = std::monostate{};

TEST(BridgeCommandTable, ReadsEachCommandOfTheViewerIntoItsAction)
{
    const test::OnBoardInstrument instrument; // one unit: channels 0 and 1
    ExpectDecisions(instrument, {
                                    {"KIV=0+0", SendState{}, ""},
                                    {"KIV=0+1", SendWaveform{}, ""},
                                    {"KIV=1+0", StepTime{StepDirection::Up}, "\r\nOK"},
                                    {"KIV=1+1", StepTime{StepDirection::Down}, "\r\nOK"},
                                    {"KIV=1+-3", StepTime{StepDirection::Down}, "\r\nOK"},
                                    {"KIV=2+1", StepVolts{1, StepDirection::Up}, "\r\nOK"},
                                    {"KIV=2+129", StepVolts{1, StepDirection::Down}, "\r\nOK"},
                                    {"KIV=2+128", StepVolts{0, StepDirection::Down}, "\r\nOK"},
                                    {"KIV=3+1+-500000", SetTriggerLevel{1, -500'000}, ""},
                                    {"KIV=3+0+100000000000", SetTriggerLevel{0, 100'000'000'000}, ""},
                                    {"KIV=4+0", ShowPage{PanelPage::Trigger}, ""},
                                    {"KIV=4+7", ShowPage{PanelPage::Demo}, ""},
                                    {"KIV=5+0", PressChannelButton{0}, ""},
                                    {"KIV=5+11", PressChannelButton{11}, ""},
                                    {"KIV=6", PressRunStop{}, ""},
                                    {"KIV=6+5", PressRunStop{}, ""},
                                    {"KIV=8+0+0", SetGround{0, 0}, ""},
                                    {"KIV=8+6+16000", SetGround{6, 16'000}, ""},
                                });
}

TEST(BridgeCommandTable, RefusesHostileValuesWithTheAnswerOfTheirCommand)
{
    const test::OnBoardInstrument instrument;
    ExpectDecisions(instrument, {
                                    {"KIV=0+2", kNothing, "\r\nUnknown"},
                                    {"KIV=0+-1", kNothing, "\r\nUnknown"},
                                    {"KIV=2+2", kNothing, "\r\nError"},   // a channel of no unit
                                    {"KIV=2+130", kNothing, "\r\nError"}, // the same, downwards
                                    {"KIV=2+256", kNothing, "\r\nError"}, // more than a byte, though its low bits are 0
                                    {"KIV=2+-128", kNothing, "\r\nError"},
                                    {"KIV=3+2+1000", kNothing, ""},
                                    {"KIV=3+-1+1000", kNothing, ""},
                                    {"KIV=3+0+100000000001", kNothing, ""},
                                    {"KIV=3+1+-100000000001", kNothing, ""},
                                    {"KIV=4+8", kNothing, ""},
                                    {"KIV=4+-1", kNothing, ""},
                                    {"KIV=5+12", kNothing, ""},
                                    {"KIV=5+-1", kNothing, ""},
                                    {"KIV=8+7+100", kNothing, ""},
                                    {"KIV=8+-1+100", kNothing, ""},
                                    {"KIV=8+0+16001", kNothing, ""},
                                    {"KIV=8+0+-1", kNothing, ""},
                                    {"KIV=9", kNothing, "\r\nError"},
                                    {"KIV=99999999999", kNothing, "\r\nError"},
                                    {"KIV=-1+0", kNothing, "\r\nError"},
                                    {"KIV=3+1", kNothing, "\r\nError"}, // an argument is missing
                                    {"KIV=1", kNothing, "\r\nError"},
                                    {"KIV=1+x", kNothing, "\r\nError"},
                                    {"KIV=1++", kNothing, "\r\nError"},
                                });
}

TEST(BridgeCommandTable, OffersOnlyTheChoicesOfTheTriggerPagesListedItems)
{
    const int lengths = static_cast<int>(test::OnBoardInstrument().timeBase.RecordLengths().size());
    ASSERT_GT(lengths, 1);
    const std::string lastLength = "KIV=7+2+" + std::to_string(lengths - 1);
    const std::string pastLastLength = "KIV=7+2+" + std::to_string(lengths);
    ExpectDecisionsOnPage(PanelPage::Trigger,
                          {
                              {"KIV=7+1+0", ChooseTriggerItem{TriggerItem::Mode, 0}, ""},
                              {"KIV=7+1+2", ChooseTriggerItem{TriggerItem::Mode, 2}, ""},
                              {"KIV=7+1+3", kNothing, ""},
                              {lastLength, ChooseTriggerItem{TriggerItem::RecordLength, lengths - 1}, ""},
                              {pastLastLength, kNothing, ""},
                              {"KIV=7+3+1", ChooseTriggerItem{TriggerItem::SourceA, 1}, ""},
                              {"KIV=7+3+2", ChooseTriggerItem{TriggerItem::SourceA, 2}, ""}, // Ext
                              {"KIV=7+3+3", kNothing, ""},
                              {"KIV=7+5+1", ChooseTriggerItem{TriggerItem::Condition, 1}, ""},
                              {"KIV=7+5+2", kNothing, ""},
                              // Items whose choices would open a dialog, and words cut to an item's number.
                              {"KIV=7+0+1", kNothing, ""},
                              {"KIV=7+7+0", kNothing, ""},
                              {"KIV=7+4294967297+0", kNothing, ""},
                              {"KIV=7+1+-1", kNothing, ""},
                              {"KIV=7+1+4294967296", kNothing, ""},
                              {"KIV=7+-1+0", kNothing, ""},
                          });
}

TEST(BridgeCommandTable, OffersOnlyTheDisplayPagesSubPagesAndCouplingsOfPresentChannels)
{
    const auto coupling = [](int channel, Coupling chosen) { return CouplingChoice(channel, chosen); };
    const std::string secondAsGround = "KIV=7+2+" + std::to_string(coupling(1, Coupling::Ground));
    ExpectDecisionsOnPage(
        PanelPage::Display,
        {
            {"KIV=7+0+2", ChooseDisplayItem{DisplayItem::SubPage, 2}, ""},
            {"KIV=7+0+3", kNothing, ""},
            {secondAsGround, ChooseDisplayItem{DisplayItem::Coupling, coupling(1, Coupling::Ground)}, ""},
            {"KIV=7+2+" + std::to_string(coupling(2, Coupling::Dc)), kNothing, ""}, // no such channel
            {"KIV=7+2+" + std::to_string(coupling(1, Coupling::Ground) + 1), kNothing, ""},
            {"KIV=7+1+0", kNothing, ""},
        });
    ExpectDecisionsOnPage(PanelPage::Cursor, {{"KIV=7+1+0", kNothing, ""}, {"KIV=7+0+1", kNothing, ""}});
}

TEST(BridgeCommandTable, StepsTheVoltsOfEveryStackedUnitsChannels)
{
    const test::OnBoardInstrument instrument(6);
    ExpectDecisions(instrument, {
                                    {"KIV=2+11", StepVolts{11, StepDirection::Up}, "\r\nOK"},
                                    {"KIV=2+139", StepVolts{11, StepDirection::Down}, "\r\nOK"},
                                    {"KIV=2+12", kNothing, "\r\nError"},
                                    {"KIV=2+127", kNothing, "\r\nError"},
                                });
}

} // namespace
} // namespace kiv::web
