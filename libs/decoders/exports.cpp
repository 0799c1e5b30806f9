// The exports of a decoder library. This file is compiled once for each bus, with KIV_DECODER naming its decoder.

#include "decoders/core/library.h"

using Library = kiv::decoders::Library<kiv::decoders::KIV_DECODER>;

extern "C"
{

    __declspec(dllexport) const char* KivDllInfo()
    {
        return Library::DllInfo();
    }

    __declspec(dllexport) int KivAnalysis(kiv::DecodeResult* result, const std::uint16_t* stream, int capacity)
    {
        return Library::Analysis(result, stream, capacity);
    }

    __declspec(dllexport) int KivDataConv(std::intptr_t field, char* text, int size, int form)
    {
        return kiv::decoders::ConvertField(field, text, size, form);
    }

    __declspec(dllexport) void KivFreeRes(kiv::DecodeResult* result)
    {
        Library::FreeRes(result);
    }
}
