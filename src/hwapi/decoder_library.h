// The interface of the bus decoder libraries: their four entry points (cdecl, undecorated) and the DecodeResult
// that the program and a library fill together.
#pragma once

#include "hwapi/decode_records.h"
#include "hwapi/wire_layout.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kiv
{

// The bus's settings as its library takes them: one of the records of decoder_protocols.h, then zeros.
struct ProtocolWords
{
    template <class Protocol>
    static ProtocolWords Of(const Protocol& protocol)
    {
        static_assert(sizeof(Protocol) <= sizeof bytes);
        ProtocolWords words;
        std::memcpy(words.bytes.data(), &protocol, sizeof protocol);
        return words;
    }

    template <class Protocol>
    Protocol As() const
    {
        static_assert(sizeof(Protocol) <= sizeof bytes);
        Protocol protocol;
        std::memcpy(static_cast<void*>(&protocol), bytes.data(), sizeof protocol);
        return protocol;
    }

    std::array<std::uint8_t, 36> bytes{};
};

// The program zeroes it and fills the inputs; KivAnalysis fills the outputs. What they point to belongs to the
// library and lasts until its next KivAnalysis or KivFreeRes.
struct DecodeResult
{
    std::string_view BusName() const
    {
        const std::string_view all(busName.data(), busName.size());
        return all.substr(0, all.find('\0'));
    }

    Reserved<32> reserved0{};
    std::array<char, 36> busName{};             // output
    std::uintptr_t mainWindow = 0;              // input
    std::int64_t sampleRate = 0;                // input: samples per second
    std::int32_t recordLengthPlus1 = 0;         // input
    const std::int32_t* words = nullptr;        // output: one per item
    const std::int32_t* positions = nullptr;    // output: the sample at which each item begins, ascending
    const char* reportText = nullptr;           // output: the Report window's table; null when there is none
    std::int32_t itemCount = 0;                 // output
    const std::int32_t* columnWidths = nullptr; // output: pixels, one per column that the report's header names
    Reserved<128> reserved104{};
    ProtocolWords protocol; // input
    Reserved<988> reserved268{};
};

static_assert(offsetof(DecodeResult, busName) == 32);
static_assert(MatchesIn32BitBuild(offsetof(DecodeResult, sampleRate), 72));
static_assert(MatchesIn32BitBuild(offsetof(DecodeResult, words), 84));
static_assert(MatchesIn32BitBuild(offsetof(DecodeResult, reportText), 92));
static_assert(MatchesIn32BitBuild(offsetof(DecodeResult, columnWidths), 100));
static_assert(MatchesIn32BitBuild(offsetof(DecodeResult, protocol), 232));
static_assert(MatchesIn32BitBuild(sizeof(DecodeResult), 1256));

// Consecutive items with the same position form one field, which lasts until the next one begins.
inline constexpr std::size_t kMostWordsPerField = 31;
inline constexpr int kFieldTextSize = 128;

// A field with one of these texts (idle, unknown, end) is drawn as a line, not as a box.
constexpr bool IsUnboxedFieldText(std::string_view text)
{
    return text == "I" || text == "U" || text == "E";
}

// What the first argument of KivDataConv is.
enum class FieldForm : int
{
    SingleWord, // the item word itself
    Counted,    // the address of an int32 count, followed by that many item words
};

// Present in every decoder library; the program only looks it up. Gives the bus's name.
using KivDllInfoFunction = const char*();

// Decodes a bit stream: one word per sample, bit k being line k. `capacity` is the size of the buffer in words, not
// the number of samples: those are one fewer than the record length, and a closing word may follow them.
// Returns the number of items.
using KivAnalysisFunction = int(DecodeResult* result, const std::uint16_t* stream, int capacity);

// Writes the NUL-terminated text of a field, cut to `size` bytes, and returns its length. `form` is a FieldForm.
// It needs no earlier call and may run while another thread is in KivAnalysis.
using KivDataConvFunction = int(std::intptr_t field, char* text, int size, int form);

// Releases what the library holds. The result may be another library's, which then stays untouched.
using KivFreeResFunction = void(DecodeResult* result);

// One library by its entry points; one that it lacks is null.
struct DecoderDll
{
    KivDllInfoFunction* KivDllInfo = nullptr;
    KivAnalysisFunction* KivAnalysis = nullptr;
    KivDataConvFunction* KivDataConv = nullptr;
    KivFreeResFunction* KivFreeRes = nullptr;
};

// The file of a bus's library, beside the program; `bus` must be decodable.
constexpr std::string_view DecoderLibraryName(Bus bus)
{
    constexpr std::array<std::string_view, kBusCount> kNames = {
        "YbArinc429.dll",     "YBCAN.DLL",      "YbDPAuxCh.dll", "YBI2C.DLL",  "YbLin.dll",
        "YbMIL-STD-1553.dll", "YbProfiBus.dll", "YbSPI.dll",     "YBUART.DLL", "YbUsb.dll",
    };
    return kNames.at(static_cast<std::size_t>(bus) - 1);
}

} // namespace kiv
