#include "unit/kivrun/scope.h"

namespace kiv::test
{
namespace
{

constexpr std::string_view kInputs = "ch1 = dc level=3V\nch2 = dc level=-5V\n";

/// Reads the stream by the record formats, written out here independently of the library.
class Stream
{
public:
    explicit Stream(Scope& scope, int bits = 8) : m_scope(scope), m_bits(bits)
    {
        SendValue(scope.hardware, SettingCode::AdcBits, bits);
        scope.sampleRate = 200;
        scope.Arm();
        scope.hardware.KivFlyMode(0, true);
    }

    void FetchFor(sim::Picoseconds duration)
    {
        const sim::Clock& clock = m_scope.hardware.GetClock();
        for (const sim::Picoseconds end = clock.Now() + duration; clock.Now() < end;)
        {
            if (m_scope.state.devices.IsOnBoardCal())
                FetchRecords(16384);
            else if (m_scope.state.devices.IsVariant())
                FetchRecords(40);
            else
                FetchSingle();
        }
    }

    double MeanVolts(int input) const
    {
        double mean = 0;
        for (const auto& pair : codes)
            mean += static_cast<double>(pair[input]) / static_cast<double>(codes.size());
        const Instrument& state = m_scope.state;
        const int probe = state.channels.iProbe[input];
        if (state.devices.IsOnBoardCal() || state.devices.m_fDemo)
        {
            const auto scale = QueryInfo<RollScale>(m_scope.hardware, 0, InfoSelector::RollCalibration);
            const double gain = scale.gainMv[input] / (m_bits > 8 ? 256 : 1);
            return ((mean - scale.zeroCode[input]) * gain + scale.baseMv[input]) * probe / 1000;
        }
        m_scope.block.sampleRate = 200;
        const double zero = GetCalOffset(state, input, 200) + (input == 0 ? 10 : -10);
        return (mean - zero) * GetCalGain(state, input) * probe / 1000;
    }

    std::vector<std::array<int, 2>> codes;
    bool keySeen = false;

private:
    int Word(std::size_t at) const { return m_bytes[at] + 256 * m_bytes[at + 1]; }

    void AddSourceFirst(int source, int other)
    {
        const bool swapped = m_scope.trigger.SourceA() == TriggerInput::Second;
        codes.push_back({swapped ? other : source, swapped ? source : other});
    }

    void FetchRecords(std::size_t size)
    {
        const int count = m_scope.hardware.KivGetFlyData(0, std::span(m_bytes).first(size));
        const std::size_t recordSize = (m_bytes[5] & 0x80) != 0 ? 4 : 8;
        keySeen |= count > 0 && (m_bytes[1] & 0x10) != 0;
        for (std::size_t at = 0; at < count * recordSize; at += recordSize)
        {
            if ((m_bytes[at + 1] & 0x08) != 0)
                continue;
            if (m_scope.state.devices.IsVariant())
                AddSourceFirst((Word(at) & 0x3FF) - 512, (Word(at + 2) & 0x3FF) - 512);
            else if (m_bits == 8)
                codes.push_back({(Word(at + 2) & 0x3FF) - 128, (Word(at) & 0x3FF) - 128});
            else
                codes.push_back(
                    {m_bytes[at] + 256 * m_bytes[at + 2] - 32768, m_bytes[at + 4] + 256 * m_bytes[at + 6] - 32768});
        }
    }

    void FetchSingle()
    {
        const bool demo = m_scope.state.devices.m_fDemo;
        const std::span<std::uint8_t, 12> record = std::span(m_bytes).first<12>();
        demo ? m_scope.hardware.KivGetDemoFlyData(record) : m_scope.hardware.KivGetFlyData(0, record);
        keySeen |= !demo && (Word(8) & 0x2000) != 0;
        if (std::exchange(m_sequence, m_bytes[4]) == m_bytes[4])
            return;
        if (demo)
            AddSourceFirst(static_cast<std::int16_t>(Word(8)), static_cast<std::int16_t>(Word(10)));
        else
            AddSourceFirst((Word(8) & 0x3FF) - 512, (Word(10) & 0x3FF) - 512);
    }

    Scope& m_scope;
    int m_bits;
    std::vector<std::uint8_t> m_bytes = std::vector<std::uint8_t>(16384);
    std::uint8_t m_sequence = 255;
};

TEST(Roll, EveryFormatCarriesBothVoltagesAtTheRateAndTheKey)
{
    const std::initializer_list<std::pair<std::string_view, int>> cases{{"model = 0x7A53", 8},
                                                                        {"model = 0x7A53", 12},
                                                                        {"model = 0x7A53", 16},
                                                                        {"model = 0xABCE\nvariant = yes", 8},
                                                                        {"model = 0xABCC", 8}};
    for (const auto& [unit, bits] : cases)
    {
        for (const int source : {0, 1})
        {
            SCOPED_TRACE(testing::Message() << unit << ", " << bits << " bits, source " << source);
            Scope scope("[unit]\n" + std::string(kInputs) + std::string(unit));
            scope.trigger.SetSourceChannel(source);
            scope.state.channels.iGnd[1] = 12000;
            Stream stream(scope, bits);

            stream.FetchFor(2 * sim::kSecond);
            EXPECT_EQ(stream.codes.size(), 400u);
            EXPECT_NEAR(stream.MeanVolts(0), 3, 0.07);
            EXPECT_NEAR(stream.MeanVolts(1), -5, 0.07);
            EXPECT_FALSE(stream.keySeen);

            scope.hardware.PressRunStop(0);
            stream.FetchFor(1);
            EXPECT_TRUE(stream.keySeen);
        }
    }
}

TEST(Roll, DemoStreamsMillivoltsAndLosesNoneAfterAPause)
{
    Scope scope("");
    SendDemoGenerators(scope.hardware, {{{.frequencyHz = 0, .levelMv = -1234},
                                         {.frequencyHz = 1, .waveform = DemoWaveform::Triangle}}});
    Stream stream(scope);
    scope.hardware.GetClock().Skip(sim::kSecond / 2);
    stream.FetchFor(sim::kSecond / 2);

    ASSERT_EQ(stream.codes.size(), 200u);
    EXPECT_DOUBLE_EQ(std::round(stream.MeanVolts(0) * 1000), -1234);
    for (std::size_t i = 1; i < stream.codes.size(); ++i)
        EXPECT_EQ(std::abs(stream.codes[i][1] - stream.codes[i - 1][1]), 15) << i; // 3000 mV of travel in 200 steps
}

} // namespace
} // namespace kiv::test
