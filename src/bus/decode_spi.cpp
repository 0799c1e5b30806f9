#include "bus/decode_spi.h"

#include "base/parse.h"
#include "bus/bus_dialog_ids.h"
#include "bus/bus_fields.h"
#include "bus/core/spi_rules.h"
#include "instrument/instrument.h"

namespace kiv
{
namespace
{

constexpr ThresholdSlider kClock{IDC_SPI_CLOCK_THRESHOLD, IDC_SPI_CLOCK_TEXT, 0, kSpiThresholdHighestMv};
constexpr ThresholdSlider kMosi{IDC_SPI_MOSI_THRESHOLD, IDC_SPI_MOSI_TEXT, 0, kSpiThresholdHighestMv};
constexpr ThresholdSlider kCs{IDC_SPI_CS_THRESHOLD, IDC_SPI_CS_TEXT, 0, kSpiThresholdHighestMv};
constexpr ThresholdSlider kMiso{IDC_SPI_MISO_THRESHOLD, IDC_SPI_MISO_TEXT, 0, kSpiThresholdHighestMv};
constexpr std::array kModeNames = {"4 Wire-SPI", "3 Wire-SPI", "2 Wire-SPI"};
constexpr std::array kEdgeNames = {"Clock Rising", "Clock Falling"};
constexpr std::array kLevelNames = {"Active Low", "Active High"};
constexpr std::array kOrderNames = {"LSB First", "MSB First"};

constexpr std::array kCsRow = {IDC_SPI_CS_CAPTION, IDC_SPI_CS, IDC_SPI_CS_THRESHOLD, IDC_SPI_CS_TEXT, IDC_SPI_CS_LEVEL};
constexpr std::array kMisoRow = {IDC_SPI_MISO_CAPTION, IDC_SPI_MISO, IDC_SPI_MISO_THRESHOLD, IDC_SPI_MISO_TEXT,
                                 IDC_SPI_MISO_EDGE};
constexpr std::array kGuard = {IDC_SPI_GUARD_CAPTION, IDC_SPI_GUARD, IDC_SPI_GUARD_UNIT};
// What the trigger decides while the page follows it.
constexpr std::array kFollowed = {
    IDC_SPI_CLOCK_CAPTION, IDC_SPI_MOSI_CAPTION, IDC_SOURCE_CAPTION, IDC_THRESHOLD_CAPTION, IDC_SPI_OPTION_CAPTION,
    IDC_SPI_MOSI_EDGE,     IDC_SPI_MODE_CAPTION, IDC_SPI_MODE,       IDC_SPI_WORD_CAPTION,  IDC_SPI_WORD,
    IDC_SPI_CLOCK,         IDC_SPI_MOSI,         IDC_SPI_CLOCK_TEXT, IDC_SPI_MOSI_TEXT,     IDC_SPI_BIT_ORDER};
// A missing library greys all but the clock and MOSI lines and the data format.
constexpr std::array kControls = {
    IDC_LABEL_NAME,     IDC_PAGE_DEFAULT,      IDC_SPI_MISO_CAPTION, IDC_SPI_MISO,         IDC_SPI_MISO_THRESHOLD,
    IDC_SPI_MISO_TEXT,  IDC_SPI_CS_CAPTION,    IDC_SPI_CS,           IDC_SPI_CS_THRESHOLD, IDC_SPI_CS_TEXT,
    IDC_SPI_CLOCK_TEXT, IDC_SPI_MOSI_TEXT,     IDC_SPI_MODE_CAPTION, IDC_SPI_MODE,         IDC_SPI_OPTION_CAPTION,
    IDC_SPI_MOSI_EDGE,  IDC_SPI_CS_LEVEL,      IDC_SPI_MISO_EDGE,    IDC_SPI_WORD_CAPTION, IDC_SPI_WORD,
    IDC_SPI_BIT_ORDER,  IDC_SPI_GUARD_CAPTION, IDC_SPI_GUARD,        IDC_SPI_GUARD_UNIT};

} // namespace

DecodeSPI::DecodeSPI(Decode& decode) : DecodePage(IDD_DECODE_SPI, Bus::Spi, decode, kControls) {}

template <class Change>
void DecodeSPI::Edit(Change change)
{
    if (m_loading)
        return;
    auto fields = Stored<SpiDecodeFields>();
    change(fields);
    Store(fields);
}

void DecodeSPI::OnCreated()
{
    const int channels = TheInstrument().devices.ChannelCount();
    for (const int id : {IDC_SPI_CLOCK, IDC_SPI_MOSI, IDC_SPI_CS, IDC_SPI_MISO})
        FillSourceList(Item<win::ComboBox>(id), channels);
    Item<win::ComboBox>(IDC_SPI_MODE).Fill(kModeNames);
    const auto words = Item<win::ComboBox>(IDC_SPI_WORD);
    for (int bits = kSpiPageMinWordBits; bits <= kSpiPageMaxWordBits; ++bits)
        words.Add(std::to_string(bits));
    Item<win::ComboBox>(IDC_SPI_MOSI_EDGE).Fill(kEdgeNames);
    Item<win::ComboBox>(IDC_SPI_MISO_EDGE).Fill(kEdgeNames);
    Item<win::ComboBox>(IDC_SPI_CS_LEVEL).Fill(kLevelNames);
    Item<win::ComboBox>(IDC_SPI_BIT_ORDER).Fill(kOrderNames);
    Item<win::ComboBox>(IDC_DATA_FORMAT).Fill(kDataFormatNames);
    for (const ThresholdSlider& slider : {kClock, kMosi, kCs, kMiso})
        slider.SetUp(*this);
    if (TheInstrument().KvTrig.type != TriggerType::Spi)
        Block().sameAsTrigger = 0;
    if (Block().sameAsTrigger != 0)
    {
        auto fields = Stored<SpiDecodeFields>();
        FollowSpiTrigger(TheInstrument(), fields, true);
        Store(fields);
    }
}

void DecodeSPI::OnShown()
{
    ShowFields();
}

void DecodeSPI::OnHidden()
{
    MarkBlock();
}

void DecodeSPI::ShowFields()
{
    const int channels = TheInstrument().devices.ChannelCount();
    auto fields = Stored<SpiDecodeFields>();
    if (Block().formatMark == 0)
        SetSpiPageDefaults(fields, channels);
    if (TheInstrument().KvTrig.type != TriggerType::Spi)
        Block().sameAsTrigger = 0;
    if (Block().sameAsTrigger != 0)
        FollowSpiTrigger(TheInstrument(), fields, false);
    RepairSpiPage(fields, channels);

    m_loading = true;
    SelectIndex(Item<win::ComboBox>(IDC_SPI_CLOCK), fields.clockSource);
    SelectIndex(Item<win::ComboBox>(IDC_SPI_MOSI), fields.mosiSource);
    SelectIndex(Item<win::ComboBox>(IDC_SPI_CS), fields.csSource);
    SelectIndex(Item<win::ComboBox>(IDC_SPI_MISO), fields.misoSource);
    SelectIndex(Item<win::ComboBox>(IDC_SPI_MODE), static_cast<int>(fields.wiring));
    fields.clockThresholdUv = kClock.Show(*this, fields.clockThresholdUv);
    fields.mosiThresholdUv = kMosi.Show(*this, fields.mosiThresholdUv);
    fields.csThresholdUv = kCs.Show(*this, fields.csThresholdUv);
    fields.misoThresholdUv = kMiso.Show(*this, fields.misoThresholdUv);
    SelectIndex(Item<win::ComboBox>(IDC_SPI_CS_LEVEL), fields.csActiveLow != 0 ? 0 : 1);
    SelectIndex(Item<win::ComboBox>(IDC_SPI_MOSI_EDGE), static_cast<int>(fields.mosiEdge));
    SelectIndex(Item<win::ComboBox>(IDC_SPI_MISO_EDGE), static_cast<int>(fields.misoEdge));
    SelectIndex(Item<win::ComboBox>(IDC_SPI_WORD), fields.wordBits - kSpiPageMinWordBits);
    SelectIndex(Item<win::ComboBox>(IDC_DATA_FORMAT), static_cast<int>(fields.format));
    SelectIndex(Item<win::ComboBox>(IDC_SPI_BIT_ORDER), fields.msbFirst);
    const SpiGuardTime guard = fields.guardTime;
    Item(IDC_SPI_GUARD).SetText(std::to_string(static_cast<std::int32_t>(guard.Number())));
    Item(IDC_SPI_GUARD_UNIT).SetText(SpiGuardUnitName(static_cast<int>(guard.Unit())));
    m_loading = false;
    Store(fields);
    EnableControls();
}

void DecodeSPI::EnableOwn(bool libraryPresent)
{
    const bool free = libraryPresent && Block().sameAsTrigger == 0;
    const auto wiring = static_cast<SpiWiring>(Item<win::ComboBox>(IDC_SPI_MODE).Selection());
    EnableItems(*this, kFollowed, Block().sameAsTrigger == 0);
    EnableItems(*this, kCsRow, free && wiring != SpiWiring::TwoWire);
    EnableItems(*this, kMisoRow, free && wiring == SpiWiring::FourWire);
    EnableItems(*this, kGuard, free && wiring == SpiWiring::TwoWire);
}

void DecodeSPI::StoreLines()
{
    Edit([this](SpiDecodeFields& f) {
        f.clockSource = Item<win::ComboBox>(IDC_SPI_CLOCK).Selection();
        f.mosiSource = Item<win::ComboBox>(IDC_SPI_MOSI).Selection();
        f.csSource = Item<win::ComboBox>(IDC_SPI_CS).Selection();
        f.misoSource = Item<win::ComboBox>(IDC_SPI_MISO).Selection();
        f.wiring = static_cast<SpiWiring>(Item<win::ComboBox>(IDC_SPI_MODE).Selection());
    });
    EnableControls();
}

void DecodeSPI::StoreOptions()
{
    const auto selection = [this](int id) { return Item<win::ComboBox>(id).Selection(); };
    Edit([&](SpiDecodeFields& f) {
        f.csActiveLow = selection(IDC_SPI_CS_LEVEL) == 0 ? 1 : 0;
        f.mosiEdge = selection(IDC_SPI_MOSI_EDGE) == 1 ? SpiEdge::Falling : SpiEdge::Rising;
        f.misoEdge = selection(IDC_SPI_MISO_EDGE) == 1 ? SpiEdge::Falling : SpiEdge::Rising;
        f.wordBits = selection(IDC_SPI_WORD) + kSpiPageMinWordBits;
        f.format = static_cast<DataFormat>(selection(IDC_DATA_FORMAT));
        f.msbFirst = selection(IDC_SPI_BIT_ORDER) == 1 ? 1 : 0;
    });
}

bool DecodeSPI::OnPageCommand(int id, int notification)
{
    if (notification == CBN_SELCHANGE)
    {
        if (id == IDC_SPI_CLOCK || id == IDC_SPI_MOSI || id == IDC_SPI_CS || id == IDC_SPI_MISO || id == IDC_SPI_MODE)
            StoreLines();
        else
            StoreOptions();
        return true;
    }
    if (id == IDC_SPI_GUARD && notification == EN_CHANGE)
    {
        const auto number = static_cast<std::uint32_t>(std::max(LeadingInt(Item(id).Text()), 0));
        Edit([number](SpiDecodeFields& f) { f.guardTime = SpiGuardTime::Of(number, f.guardTime.Unit()); });
        return true;
    }
    if (notification != BN_CLICKED)
        return false;
    if (id == IDC_SPI_GUARD_UNIT)
    {
        Edit([this](SpiDecodeFields& f) {
            const auto next = static_cast<SpiGuardUnit>((static_cast<std::uint32_t>(f.guardTime.Unit()) + 1) % 4);
            f.guardTime = SpiGuardTime::Of(f.guardTime.Number(), next);
            Item(IDC_SPI_GUARD_UNIT).SetText(SpiGuardUnitName(static_cast<int>(next)));
        });
        return true;
    }
    return false;
}

void DecodeSPI::OnDefault()
{
    Edit([this](SpiDecodeFields& f) { SetSpiPageDefaults(f, TheInstrument().devices.ChannelCount()); });
    MarkBlock();
    ShowFields();
}

void DecodeSPI::OnSliderMoved(win::WindowRef slider)
{
    if (kClock.Is(slider))
        Edit([this](SpiDecodeFields& f) { f.clockThresholdUv = kClock.Read(*this); });
    else if (kMosi.Is(slider))
        Edit([this](SpiDecodeFields& f) { f.mosiThresholdUv = kMosi.Read(*this); });
    else if (kCs.Is(slider))
        Edit([this](SpiDecodeFields& f) { f.csThresholdUv = kCs.Read(*this); });
    else if (kMiso.Is(slider))
        Edit([this](SpiDecodeFields& f) { f.misoThresholdUv = kMiso.Read(*this); });
}

} // namespace kiv
