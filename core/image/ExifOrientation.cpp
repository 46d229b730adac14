#include "core/image/ExifOrientation.h"

#include <cstdint>

namespace {

constexpr std::string_view exifHeader("Exif\0\0", 6);
constexpr std::uint16_t orientationTag = 0x0112;
constexpr std::uint16_t shortType = 3;
constexpr std::size_t entrySize = 12;

// Exif numbers are stored in the byte order that the TIFF header names.
class TiffReader {
public:
    TiffReader(std::string_view tiff, bool isBigEndian) : data(tiff), bigEndian(isBigEndian) {}

    bool holds(std::size_t offset, std::size_t size) const
    {
        return offset <= data.size() && size <= data.size() - offset;
    }

    std::uint32_t number(std::size_t offset, std::size_t size) const
    {
        std::uint32_t value = 0;
        for (std::size_t index = 0; index < size; ++index) {
            const auto byte = static_cast<std::uint8_t>(data[offset + (bigEndian ? index : size - 1 - index)]);
            value = value << 8 | byte;
        }
        return value;
    }

private:
    std::string_view data;
    bool bigEndian;
};

} // namespace

std::optional<int> exiforientation::read(std::string_view segment)
{
    if (segment.substr(0, exifHeader.size()) != exifHeader)
        return std::nullopt;
    const std::string_view tiff = segment.substr(exifHeader.size());
    const std::string_view byteOrder = tiff.substr(0, 2);
    if (byteOrder != "II" && byteOrder != "MM")
        return std::nullopt;
    const TiffReader reader(tiff, byteOrder == "MM");
    if (!reader.holds(0, 8) || reader.number(2, 2) != 42)
        return std::nullopt;
    const std::size_t directory = reader.number(4, 4);
    if (!reader.holds(directory, 2))
        return std::nullopt;
    const std::size_t entries = reader.number(directory, 2);
    for (std::size_t index = 0; index < entries; ++index) {
        const std::size_t entry = directory + 2 + index * entrySize;
        if (!reader.holds(entry, entrySize))
            return std::nullopt;
        if (reader.number(entry, 2) != orientationTag)
            continue;
        const std::uint32_t value = reader.number(entry + 8, 2);
        if (reader.number(entry + 2, 2) != shortType || reader.number(entry + 4, 4) != 1 || value < 1 || value > 8)
            return std::nullopt;
        return static_cast<int>(value);
    }
    return std::nullopt;
}
