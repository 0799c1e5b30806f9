// The behaviour behind a decoder library's four entry points, which hwapi/decoder_library.h documents.
#pragma once

#include "decoders/core/decoder.h"

#include <optional>

namespace kiv::decoders
{

// Decodes into `held` and points the result at it. When memory runs out the result is empty.
int Analyse(const Decoder& decoder, std::optional<Output>& held, DecodeResult* result, const std::uint16_t* stream,
            int capacity);

// Drops `held`, and the result's pointers if they lead into it.
void Release(std::optional<Output>& held, DecodeResult* result);

int ConvertField(std::intptr_t field, char* text, int size, int form);

// The entry points take no context, so each library keeps its last output in a variable of its own.
template <const Decoder& decoder>
class Library
{
public:
    static const char* DllInfo() { return decoder.name.data(); }
    static int Analysis(DecodeResult* result, const std::uint16_t* stream, int capacity)
    {
        return Analyse(decoder, s_held, result, stream, capacity);
    }
    static void FreeRes(DecodeResult* result) { Release(s_held, result); }

    static constexpr DecoderDll kEntryPoints = {DllInfo, Analysis, ConvertField, FreeRes};

private:
    static inline std::optional<Output> s_held;
};

// For programs that link the decoders in place of loading them; `bus` must be decodable.
DecoderDll LinkedEntryPoints(Bus bus);

} // namespace kiv::decoders
