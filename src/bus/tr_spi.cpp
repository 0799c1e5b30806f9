#include "bus/tr_spi.h"

#include "base/format.h"
#include "base/parse.h"
#include "bus/bus_dialog_ids.h"
#include "bus/bus_fields.h"
#include "bus/bus_pictures.h"
#include "bus/core/bus_texts.h"
#include "bus/core/spi_rules.h"

namespace kiv
{
namespace
{

constexpr std::array kWordIds = {
    IDC_TR_SPI_DATA_0,  IDC_TR_SPI_DATA_1,  IDC_TR_SPI_DATA_2,  IDC_TR_SPI_DATA_3,
    IDC_TR_SPI_DATA_4,  IDC_TR_SPI_DATA_5,  IDC_TR_SPI_DATA_6,  IDC_TR_SPI_DATA_7,
    IDC_TR_SPI_DATA_8,  IDC_TR_SPI_DATA_9,  IDC_TR_SPI_DATA_10, IDC_TR_SPI_DATA_11,
    IDC_TR_SPI_DATA_12, IDC_TR_SPI_DATA_13, IDC_TR_SPI_DATA_14, IDC_TR_SPI_DATA_15,
};
constexpr std::array kConditionNames = {"Start", "Data"};
constexpr std::array kLatchNames = {"Clock Rising Edge", "Clock Falling Edge"};
constexpr std::array kOrderNames = {"MSB First", "LSB First"};
constexpr std::array kDataControls = {
    IDC_TR_SPI_LATCH,         IDC_TR_SPI_WORD,         IDC_TR_SPI_OFFSET,         IDC_TR_SPI_ANY_OFFSET,
    IDC_TR_SPI_HEX,           IDC_TR_SPI_ASCII,        IDC_TR_SPI_BIT_ORDER,      IDC_TR_SPI_DATA_CAPTION,
    IDC_TR_SPI_LATCH_CAPTION, IDC_TR_SPI_WORD_CAPTION, IDC_TR_SPI_FORMAT_CAPTION, IDC_TR_SPI_ORDER_CAPTION,
    IDC_TR_SPI_OFFSET_CAPTION};
constexpr std::uint16_t kCharacterMask = 0x00FF;

int LabelId(std::size_t word)
{
    return IDC_TR_SPI_FIRST_LABEL + static_cast<int>(word);
}

/// Words wider than the stored 16 bits are edited in their low 16 bits.
int PatternBits(int wordBits)
{
    return std::min(wordBits, kSpiComparedBits);
}

bool IsPrintable(std::uint16_t value)
{
    return value >= 32 && value < 128;
}

} // namespace

TrSpi::TrSpi(const BusDialogContext& context)
    : BusTriggerDialog(IDD_TR_SPI, Bus::Spi, context, {IDC_TRIGGER_DEFAULT, IDC_DECODE_SETUP})
{
}

void TrSpi::FillLists()
{
    m_gap = ClientRect().bottom - Item(IDOK).Bounds().bottom;
    Item<win::ComboBox>(IDC_TR_SPI_CONDITION).Fill(kConditionNames);
    Item<win::ComboBox>(IDC_TR_SPI_LATCH).Fill(kLatchNames);
    Item<win::ComboBox>(IDC_TR_SPI_BIT_ORDER).Fill(kOrderNames);
    const auto words = Item<win::ComboBox>(IDC_TR_SPI_WORD);
    for (int bits = 1; bits <= kSpiTriggerMaxWordBits; ++bits)
        words.Add(std::to_string(bits));
}

bool TrSpi::IsAscii() const
{
    return Trigger().spi.dataFormat == SpiDataFormat::Ascii;
}

int TrSpi::WordBits() const
{
    return SpiTriggerWordBits(Trigger().spi);
}

void TrSpi::LoadSettings()
{
    m_busy = true;
    SpiTrigger& spi = Trigger().spi;
    const int bits = WordBits();
    if (spi.condition != SpiCondition::Start && spi.condition != SpiCondition::Data)
        spi.condition = SpiCondition::Start;
    if (spi.dataFormat != SpiDataFormat::Hex && spi.dataFormat != SpiDataFormat::Ascii)
        spi.dataFormat = SpiDataFormat::Hex;
    SelectIndex(Item<win::ComboBox>(IDC_TR_SPI_CONDITION), static_cast<int>(spi.condition.Get()));
    SelectIndex(Item<win::ComboBox>(IDC_TR_SPI_WORD), bits - 1);
    const int last = SpiLastDataPosition(bits);
    int position = spi.dataOffsetBits / bits;
    if (position < 0 || position > last)
        position = 0;
    const auto slider = Item<win::Slider>(IDC_TR_SPI_OFFSET);
    slider.SetRange(0, last);
    slider.SetPosition(last);
    slider.SetPosition(position);
    Item<win::Button>(IDC_TR_SPI_ANY_OFFSET).Check(spi.fixedOffset == 0);
    const ShownGuard guard = ShowSpiGuard(spi.guardCode);
    m_guardUnit = guard.unit;
    Item(IDC_TR_SPI_GUARD).SetText(Format("%.3f", guard.number));
    Item(IDC_TR_SPI_GUARD_UNIT).SetText(SpiGuardUnitName(m_guardUnit));
    SelectIndex(Item<win::ComboBox>(IDC_TR_SPI_LATCH), spi.latchOnFallingEdge != 0 ? 1 : 0);
    Item<win::Button>(IDC_TR_SPI_HEX).Check(!IsAscii());
    Item<win::Button>(IDC_TR_SPI_ASCII).Check(IsAscii());
    SelectIndex(Item<win::ComboBox>(IDC_TR_SPI_BIT_ORDER), spi.lsbFirst != 0 ? 1 : 0);
    ShowWords();
    LayoutDataFormat();
    WriteLabels();
    EnableByCondition();
    m_busy = false;
}

void TrSpi::ShowWords()
{
    const SpiTrigger& spi = Trigger().spi;
    const bool busy = std::exchange(m_busy, true);
    if (IsAscii())
    {
        std::string text;
        for (std::size_t word = 0; word < SpiTrigger::kDataWords && spi.dataMask[word] != 0; ++word)
            text += static_cast<char>(spi.dataValue[word] & spi.dataMask[word]);
        Item(kWordIds[0]).SetText(text);
    }
    else
    {
        const int bits = PatternBits(WordBits());
        for (std::size_t word = 0; word < SpiTrigger::kDataWords; ++word)
            Item(kWordIds[word]).SetText(PatternText({spi.dataValue[word], spi.dataMask[word]}, bits));
    }
    m_busy = busy;
}

void TrSpi::StoreWords()
{
    SpiTrigger& spi = Trigger().spi;
    if (IsAscii())
    {
        const std::string text = Item(kWordIds[0]).Text();
        for (std::size_t word = 0; word < SpiTrigger::kDataWords; ++word)
        {
            const bool used = word < text.size();
            spi.dataValue[word] = used ? static_cast<std::uint16_t>(static_cast<signed char>(text[word])) : 0;
            spi.dataMask[word] = used ? kCharacterMask : 0;
        }
        return;
    }
    const int bits = PatternBits(std::max(Item<win::ComboBox>(IDC_TR_SPI_WORD).Selection() + 1, 1));
    for (std::size_t word = 0; word < SpiTrigger::kDataWords; ++word)
    {
        // An empty or malformed word matches anything.
        const ValueMask typed = ReadPatternText(Item(kWordIds[word]).Text(), bits);
        spi.dataValue[word] = static_cast<std::uint16_t>(typed.value);
        spi.dataMask[word] = static_cast<std::uint16_t>(typed.mask);
    }
}

void TrSpi::StoreGuard(bool nextUnit)
{
    if (nextUnit)
        m_guardUnit = (m_guardUnit + 1) % 4;
    Item(IDC_TR_SPI_GUARD_UNIT).SetText(SpiGuardUnitName(m_guardUnit));
    Trigger().spi.guardCode = SpiGuardCode(LeadingDouble(Item(IDC_TR_SPI_GUARD).Text()), m_guardUnit);
}

// A string shows only what it can: words that are not whole printable characters leave it empty.
void TrSpi::ChangeFormat(SpiDataFormat format)
{
    SpiTrigger& spi = Trigger().spi;
    if (spi.dataFormat == format)
        return;
    bool printable = true;
    for (std::size_t word = 0; word < SpiTrigger::kDataWords && spi.dataMask[word] != 0; ++word)
        printable = printable && (spi.dataValue[word] & ~spi.dataMask[word]) == 0 && IsPrintable(spi.dataValue[word]);
    spi.dataFormat = format;
    if (format == SpiDataFormat::Ascii && !printable)
    {
        const bool busy = std::exchange(m_busy, true);
        Item(kWordIds[0]).SetText("");
        m_busy = busy;
    }
    else
        ShowWords();
    LayoutDataFormat();
    WriteLabels();
    StoreWords();
}

void TrSpi::WriteLabels()
{
    SpiTrigger& spi = Trigger().spi;
    const int position = Item<win::Slider>(IDC_TR_SPI_OFFSET).Position();
    const bool any = Item<win::Button>(IDC_TR_SPI_ANY_OFFSET).IsChecked();
    const std::string plus = any ? "+" : "";
    if (IsAscii())
        Item(LabelId(0)).SetText("Trigger Data String From Data " + std::to_string(position) + plus);
    else
    {
        for (std::size_t word = 0; word < SpiTrigger::kDataWords; ++word)
            Item(LabelId(word)).SetText("D" + std::to_string(position + static_cast<int>(word)) + plus);
    }
    spi.fixedOffset = any ? 0 : 1;
    spi.dataOffsetBits = position * WordBits();
}

void TrSpi::EnableByCondition() const
{
    const bool data = Item<win::ComboBox>(IDC_TR_SPI_CONDITION).Selection() == static_cast<int>(SpiCondition::Data);
    EnableItems(*this, kDataControls, data);
    for (std::size_t word = 0; word < SpiTrigger::kDataWords; ++word)
    {
        Item(kWordIds[word]).Enable(data);
        Item(LabelId(word)).Enable(data);
    }
}

// A string takes the width of the first row; words take a cell each.
void TrSpi::LayoutDataFormat() const
{
    const bool ascii = IsAscii();
    for (std::size_t word = 1; word < SpiTrigger::kDataWords; ++word)
    {
        Item(kWordIds[word]).Show(!ascii);
        Item(LabelId(word)).Show(!ascii);
    }
    const Rect first = Item(kWordIds[1]).Bounds();
    const Rect eighth = Item(kWordIds[7]).Bounds();
    const Rect cell = Item(kWordIds[0]).Bounds();
    const int left = 2 * first.left - Item(kWordIds[2]).Bounds().left;
    const int right = ascii ? eighth.right : left + first.Width();
    Item(kWordIds[0]).Move({left, cell.top, right, cell.bottom});
    const Rect label = Item(LabelId(0)).Bounds();
    Item(LabelId(0)).Move({left, label.top, right, label.bottom});
    LayoutBelowWords(Item(kWordIds[ascii ? 0 : SpiTrigger::kDataWords - 1]).Bounds().bottom);
}

// The picture and the buttons follow the last row shown, and the dialog ends a gap below the buttons.
void TrSpi::LayoutBelowWords(int bottom) const
{
    const auto moveTo = [this](int id, int top) {
        const Rect r = Item(id).Bounds();
        Item(id).Move({r.left, top, r.right, top + r.Height()});
        return top + r.Height();
    };
    const int pictureBottom = moveTo(IDC_TR_SPI_PICTURE, bottom + m_gap);
    int buttonsBottom = pictureBottom;
    for (const int id : {IDC_DECODE_SETUP, IDC_TRIGGER_DEFAULT, IDOK, IDCANCEL})
        buttonsBottom = moveTo(id, pictureBottom + m_gap);
    const Rect window = ScreenRect();
    Resize({window.Width(), buttonsBottom + m_gap + window.Height() - ClientRect().Height()});
}

void TrSpi::Default()
{
    SpiTrigger& spi = Trigger().spi;
    spi.latchOnFallingEdge = 0;
    spi.fixedOffset = 0;
    spi.defaultsApplied = 1;
    spi.dataOffsetBits = 0;
    spi.guardCode = kSpiDefaultGuardCode;
    spi.condition = SpiCondition::Start;
    spi.wordBits = kSpiDefaultWordBits;
    spi.dataValue.fill(std::uint16_t{0});
    spi.dataMask.fill(std::uint16_t{0});
    spi.dataFormat = SpiDataFormat::Hex;
    LoadSettings();
}

bool TrSpi::OnDialogCommand(int id, int notification)
{
    SpiTrigger& spi = Trigger().spi;
    const auto selection = [this, id] { return std::max(Item<win::ComboBox>(id).Selection(), 0); };
    if (notification == CBN_SELCHANGE)
    {
        if (id == IDC_TR_SPI_CONDITION)
        {
            spi.condition = static_cast<SpiCondition>(selection());
            EnableByCondition();
        }
        else if (id == IDC_TR_SPI_LATCH)
            spi.latchOnFallingEdge = static_cast<std::uint8_t>(selection());
        else if (id == IDC_TR_SPI_BIT_ORDER)
            spi.lsbFirst = static_cast<std::uint8_t>(selection());
        else if (id == IDC_TR_SPI_WORD)
        {
            spi.wordBits = selection() + 1;
            LoadSettings();
            StoreWords();
        }
        else
            return false;
        return true;
    }
    if (notification == EN_CHANGE)
    {
        if (id == IDC_TR_SPI_GUARD)
            StoreGuard(false);
        else if (std::ranges::find(kWordIds, id) != kWordIds.end())
        {
            if (!m_busy)
                StoreWords();
        }
        else
            return false;
        return true;
    }
    if (notification != BN_CLICKED)
        return false;
    if (id == IDC_TR_SPI_GUARD_UNIT)
        StoreGuard(true);
    else if (id == IDC_TR_SPI_ANY_OFFSET)
        WriteLabels();
    else if (id == IDC_TR_SPI_HEX || id == IDC_TR_SPI_ASCII)
        ChangeFormat(id == IDC_TR_SPI_ASCII ? SpiDataFormat::Ascii : SpiDataFormat::Hex);
    else
        return false;
    return true;
}

bool TrSpi::OnScroll(win::WindowRef control, int /*request*/)
{
    if (control.Id() != IDC_TR_SPI_OFFSET)
        return false;
    WriteLabels();
    return true;
}

bool TrSpi::OnDrawItem(const DRAWITEMSTRUCT& item)
{
    if (item.CtlID != IDC_TR_SPI_PICTURE)
        return false;
    DrawSpiFrame(item.hDC, win::FromNative(item.rcItem));
    return true;
}

} // namespace kiv
