// Any APP1 segment, as a camera or a hostile file may hold it: the orientation read is one of the
// eight, or none, and reading stays within the segment.
#include "core/image/ExifOrientation.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A copy of exactly the segment's bytes, so that AddressSanitizer sees any read past its end.
    const std::string segment(reinterpret_cast<const char*>(data), size);
    const std::optional<int> orientation = exiforientation::read(segment);
    if (orientation && (*orientation < 1 || *orientation > 8))
        std::abort();
    return 0;
}
