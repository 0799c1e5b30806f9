#include "decoders/core/library.h"

#include "decoders/core/item_words.h"

#include <algorithm>
#include <new>

namespace kiv::decoders
{
namespace
{

void PointAt(DecodeResult& result, const Output* output)
{
    result.words = output ? output->Words().data() : nullptr;
    result.positions = output ? output->Positions().data() : nullptr;
    result.itemCount = output ? static_cast<std::int32_t>(output->Words().size()) : 0;
    result.reportText = output ? output->ReportText().c_str() : nullptr;
    result.columnWidths = output ? output->ColumnWidths().data() : nullptr;
}

// Leaves out the closing word, which would read as an edge on every line.
BitStream SampledPart(const DecodeResult& result, const std::uint16_t* stream, int capacity)
{
    const std::int64_t count = std::min<std::int64_t>(std::int64_t{result.recordLengthPlus1} - 2, capacity);
    if (stream == nullptr || count <= 0)
        return {};
    return {{stream, static_cast<std::size_t>(count)}, static_cast<double>(result.sampleRate)};
}

std::string FieldText(std::intptr_t field, FieldForm form)
{
    if (form == FieldForm::SingleWord)
    {
        const auto word = static_cast<std::int32_t>(field);
        return UnpackText({&word, 1});
    }
    const auto* counted = reinterpret_cast<const std::int32_t*>(field);
    if (counted == nullptr || counted[0] <= 0)
        return {};
    return UnpackText({counted + 1, std::min(static_cast<std::size_t>(counted[0]), kMostWordsPerField)});
}

} // namespace

int Analyse(const Decoder& decoder, std::optional<Output>& held, DecodeResult* result, const std::uint16_t* stream,
            int capacity)
{
    if (result == nullptr)
        return 0;
    result->busName.fill('\0');
    decoder.name.copy(result->busName.data(), result->busName.size() - 1);
    try
    {
        if (!held)
            held.emplace(decoder.columns);
        decoder.Run(SampledPart(*result, stream, capacity), result->protocol, *held);
        PointAt(*result, &*held);
    }
    catch (const std::bad_alloc&)
    {
        PointAt(*result, nullptr);
    }
    return result->itemCount;
}

void Release(std::optional<Output>& held, DecodeResult* result)
{
    if (held && result != nullptr && result->reportText == held->ReportText().c_str())
        PointAt(*result, nullptr);
    held.reset();
}

int ConvertField(std::intptr_t field, char* text, int size, int form)
{
    if (text == nullptr || size <= 0)
        return 0;
    const std::size_t length =
        FieldText(field, static_cast<FieldForm>(form)).copy(text, static_cast<std::size_t>(size) - 1);
    text[length] = '\0';
    return static_cast<int>(length);
}

} // namespace kiv::decoders
