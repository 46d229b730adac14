/*
 * Converts between QColor and packed values; what fromQColor() packs has a zero top byte, so
 * toQColor() restores its red, green and blue, while alpha is lost.
 */
#include "toolkit/widgets/ColorValue.h"

namespace colorvalue {

QColor toQColor(std::int32_t value, const QColor& fallback)
{
    const auto bits = static_cast<std::uint32_t>(value);
    if (bits >> 24 != 0)
        return fallback;
    return QColor(static_cast<int>(bits & 0xFF), static_cast<int>(bits >> 8 & 0xFF),
                  static_cast<int>(bits >> 16 & 0xFF));
}

std::int32_t fromQColor(const QColor& color)
{
    return color.red() | color.green() << 8 | color.blue() << 16;
}

} // namespace colorvalue
