// However damaged a settings file is, a value that is set in it can be read back from the saved text.
#include "base/bytes.h"
#include "instrument/key_file_text.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::string_view kValue = "[a]; b";
    kiv::KeyFileText content(kiv::AsText({data, size}));
    content.Set("text", kValue);
    if (kiv::KeyFileText(content.Text()).Find("text") != kValue)
        std::abort();
    return 0;
}
