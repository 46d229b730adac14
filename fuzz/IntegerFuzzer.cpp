// Any text either converts or fails with the conversion error; a number's own text reads back.
#include "core/text/ConvertError.h"
#include "core/text/IntegerText.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const std::int32_t value = integertext::toInt32(text);
        if (integertext::toInt32(std::to_string(value)) != value)
            std::abort();
    } catch (const ConvertError&) {}
    return 0;
}
