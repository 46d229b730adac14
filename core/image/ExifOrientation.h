#pragma once

#include <optional>
#include <string_view>

// The orientation, 1 (upright) to 8, that a JPEG's APP1 segment records in its Exif data: how
// the stored picture must be turned or mirrored to stand upright. Nothing where the segment
// holds no Exif data or no orientation that can be read.
namespace exiforientation {

std::optional<int> read(std::string_view segment);

} // namespace exiforientation
