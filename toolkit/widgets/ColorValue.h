#pragma once

#include <QColor>

#include <cstdint>

// Color values as the settings hold them: red in the lowest byte, then green, then blue.
namespace colorvalue {

constexpr std::int32_t none = 536870911;         // hexadecimal 1FFFFFFF
constexpr std::int32_t windowText = -2147483640; // the system's window-text color

// A value with a non-zero top byte (no color, a system color) draws as `fallback`.
QColor toQColor(std::int32_t value, const QColor& fallback);
std::int32_t fromQColor(const QColor& color);

} // namespace colorvalue
