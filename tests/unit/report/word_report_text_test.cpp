#include "report/core/word_report_text.h"
#include "unit/support/instruments.h"

#include <gmock/gmock.h>

namespace kiv::test
{
namespace
{

using testing::HasSubstr;
using testing::Not;

TEST(WordReportText, MemoryDepthUsesTheLargestWholeUnit)
{
    EXPECT_EQ(FormatMemoryDepth(5'000'000), "5M");
    EXPECT_EQ(FormatMemoryDepth(10'000), "10K");
    EXPECT_EQ(FormatMemoryDepth(2500), "2500");
}

TEST(WordReportText, TriggerBranchesDescribeTheRecord)
{
    struct Case
    {
        const char* name;
        std::function<void(Instrument&)> set;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        {"single shows the depth",
         [](Instrument& i) {
             i.KvTrig.mode = TriggerMode::Single;
             i.KvTrig.recordLength = 5'000'000;
         },
         {"\n\tTrigger Mode = Single\n\tMemory Depth = 5M"},
         {}},
        {"auto has no depth",
         [](Instrument& i) { i.KvTrig.mode = TriggerMode::Auto; },
         {"Trigger Mode = Auto"},
         {"Memory Depth"}},
        {"an external edge names only its source",
         [](Instrument& i) { i.KvTrig.SetSourceA(TriggerInput::External); },
         {"\n\tTrigger Channel = EXT"},
         {"Trigger Volt", "Trigger Method", "Trigger Slope"}},
        {"an edge on the second unit names its channel",
         [](Instrument& i) {
             i.KvTrig.SetSourceUnit(1);
             i.KvTrig.SetSourceA(TriggerInput::Second);
             i.KvTrig.SetSlope(TriggerSlope::Falling);
         },
         {"\n\tTrigger Channel = CH4", "\n\tTrigger Volt = ", "\n\tTrigger Slope = Falling Edge"},
         {"CH2"}},
        {"video with a line",
         [](Instrument& i) {
             i.KvTrig.type = TriggerType::Video;
             i.KvTrig.videoLine = 17;
         },
         {"\n\tTrigger Method = Video\n\tTV Mode = Scanline\n\tScanline # = 17"},
         {}},
        {"video on odd fields",
         [](Instrument& i) {
             i.KvTrig.type = TriggerType::Video;
             i.KvTrig.videoMode = VideoMode::OddField;
         },
         {"\n\tTV Mode = Odd Frame"},
         {"Scanline"}},
        {"a negative pulse wider than",
         [](Instrument& i) {
             i.KvTrig.type = TriggerType::Width;
             i.KvTrig.widthCondition = 5;
         },
         {"\n\tTrigger Method = Pulse Width\n\tWidth Mode = \u00AF\u00AF\\__/\u00AF\u00AF >\n\tWidth = "},
         {}},
        {"average lists its sources from 0",
         [](Instrument& i) {
             i.acquire.iTrCapture = AcquireMode::Average;
             i.acquire.iAverageSrc = 0b101;
             i.acquire.iAverage = 64;
         },
         {"\n\tAcquire Mode = Average\n\tAverage Source = 0,2\n\tAverage = 64"},
         {}},
        {"an endless envelope",
         [](Instrument& i) {
             i.acquire.iTrCapture = AcquireMode::Envelope;
             i.acquire.iEnvelopeSrc = 0b10;
             i.acquire.iEnvelope = kEndless;
         },
         {"\n\tEnvelope Source = 1\n\tEnvelope = Infinity"},
         {}},
        {"hardware version 0x12",
         [](Instrument& i) { i.devices.m_DevRec[0].hardwareVersion = 0x12; },
         {"\n\tH/W Version = Ver 2.02"},
         {}},
        {"no hardware version",
         [](Instrument& i) { i.devices.m_DevRec[0].hardwareVersion = 0; },
         {"\n\tH/W Version = Ver 1.00"},
         {}},
    };
    for (const Case& c : cases)
    {
        SoftwareCalInstrument instrument(2);
        c.set(instrument);
        const std::string text = ComposeWordReport(instrument, "").common;
        for (const std::string& expected : c.present)
            EXPECT_THAT(text, HasSubstr(expected)) << c.name;
        for (const std::string& expected : c.absent)
            EXPECT_THAT(text, Not(HasSubstr(expected))) << c.name;
    }
}

TEST(WordReportText, HoldOffAndRejectOnlyForOnBoardUnits)
{
    OnBoardInstrument onBoard;
    SoftwareCalInstrument software;
    for (Instrument* instrument : {static_cast<Instrument*>(&onBoard), static_cast<Instrument*>(&software)})
    {
        instrument->KvTrig.holdOffOn = 1;
        instrument->KvTrig.filter = TriggerFilter::NoiseReject;
    }
    EXPECT_THAT(ComposeWordReport(onBoard, "").common, HasSubstr("\n\tReject = Noise Rej."));
    EXPECT_THAT(ComposeWordReport(onBoard, "").common, HasSubstr("\n\tHold-off = "));
    EXPECT_THAT(ComposeWordReport(software, "").common, Not(HasSubstr("Hold-off")));
}

TEST(WordReportText, StartsWithTheTimeBaseAndEndsWithTheVersions)
{
    SoftwareCalInstrument instrument;
    instrument.devices.m_DevRec[0].SetModelName("Model-A2");
    instrument.acquire.iHwBits = 12;
    const WordReportText text = ComposeWordReport(instrument, "3.1.0.7");
    EXPECT_EQ(text.title, "Model-A2 Report");
    EXPECT_THAT(text.common, testing::StartsWith("\tTime/Div = "));
    EXPECT_THAT(text.common, Not(HasSubstr("= M ")));
    EXPECT_THAT(text.common, testing::EndsWith("\n\tS/W Version = 3.1.0.7\n\tADC Resolution = 12 Bits"));
    EXPECT_THAT(ComposeWordReport(instrument, "").common, Not(HasSubstr("S/W Version")));
}

TEST(WordReportText, ChannelTextsCoverEveryChannelOfTheStack)
{
    SoftwareCalInstrument instrument(3);
    instrument.channels.iProbeType[1] = ProbeType::Current;
    instrument.channels.iProbeCurrent[1] = 2'000'000;
    instrument.channels.iProbeType[2] = ProbeType::Current;
    instrument.channels.iProbeCurrent[2] = 500;
    instrument.channels.SetCoupling(3, Coupling::Ac);
    instrument.channels.iBwLimit[0] = kBandwidth20MHz;
    instrument.channels.iProbe[0] = 10;
    instrument.channels.iuvVofs[0] = -150'000;
    const WordReportText text = ComposeWordReport(instrument, "");
    ASSERT_EQ(text.channels.size(), 6u);
    EXPECT_THAT(text.channels[0], HasSubstr("\tProbe = x10\n"));
    EXPECT_THAT(text.channels[0], HasSubstr("\tBandwidth Limit = 20MHz\n"));
    EXPECT_THAT(text.channels[0], HasSubstr("\tOffset = 1.50 V\n"));
    EXPECT_THAT(text.channels[1], HasSubstr("\tProbe = 2 V/A\n"));
    EXPECT_THAT(text.channels[2], HasSubstr("\tProbe = 500 uV/A\n"));
    EXPECT_THAT(text.channels[3], HasSubstr("\tCoupling = AC\n"));
    EXPECT_THAT(text.channels[0], testing::StartsWith("\tVolt/Div = "));
    EXPECT_THAT(text.channels[0], Not(HasSubstr("CH1")));
}

} // namespace
} // namespace kiv::test
