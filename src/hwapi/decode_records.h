// The stored decode settings: which serial bus is decoded, and one settings block per bus in each of two slots.
// The layout is that of the environment file's values "iCurDecode" and "Decode". What each bus keeps in its block is
// in decode_bus_fields.h; the record exchanged with the decoder libraries, DecodeResult, is in decoder_library.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kiv
{

// The bus index: the same in the settings blocks, the decoder table and the Decode dialog's list.
enum class Bus : std::int32_t
{
    None,
    Arinc429,
    Can,
    DpAux,
    I2c,
    Lin,
    MilStd1553,
    Profibus,
    Spi,
    Uart,
    Usb
};

inline constexpr int kBusCount = 10;         // Arinc429 to Usb
inline constexpr int kDecodeBlockCount = 16; // blocks 11 to 15 have no bus and are kept as stored
inline constexpr int kDecodeSlotCount = 2;   // only slot 0 is ever decoded

// False for Bus::None and for whatever else a settings file may hold.
constexpr bool IsDecodable(Bus bus)
{
    return bus >= Bus::Arinc429 && bus <= Bus::Usb;
}

#pragma pack(push, 1)

struct DecodeBusSettings
{
    static constexpr std::int32_t kFormatMark = 256;

    // The label drawn above the decoded band, in the ANSI code page; at most 31 bytes.
    std::string_view Label() const
    {
        const std::string_view all(label.data(), label.size() - 1);
        return all.substr(0, all.find('\0'));
    }
    void SetLabel(std::string_view text)
    {
        label.fill('\0');
        text.copy(label.data(), label.size() - 1);
    }

    std::int32_t formatMark; // kFormatMark once stored, for the buses whose pages write it; else 0
    Bus bus;                 // written together with formatMark
    std::array<char, 32> label;
    std::array<std::uint8_t, 68> unused;
    std::int32_t sameAsTrigger; // nonzero: sources, levels and rate follow the bus's trigger while it is selected
    std::array<std::uint8_t, 248> busFields;
};

struct DecodeSlot
{
    // An index outside the slot names the empty block of Bus::None.
    DecodeBusSettings& operator[](Bus bus) { return blocks[IndexOf(bus)]; }
    const DecodeBusSettings& operator[](Bus bus) const { return blocks[IndexOf(bus)]; }

    std::array<DecodeBusSettings, kDecodeBlockCount> blocks;

private:
    static constexpr std::size_t IndexOf(Bus bus)
    {
        const auto index = static_cast<std::size_t>(bus);
        return index < kDecodeBlockCount ? index : 0;
    }
};

#pragma pack(pop)

static_assert(offsetof(DecodeBusSettings, label) == 8);
static_assert(offsetof(DecodeBusSettings, sameAsTrigger) == 108);
static_assert(offsetof(DecodeBusSettings, busFields) == 112);
static_assert(sizeof(DecodeBusSettings) == 360);
static_assert(sizeof(DecodeSlot) == 5760);

} // namespace kiv
