#include "toolkit/system/Autostart.h"

#include <cstdint>

namespace autostart {

QString entryName(const QString& program)
{
    // FNV-1a over the path in small letters: the same name on every start and build.
    std::uint32_t mark = 2166136261U;
    for (const char byte : program.toLower().toUtf8())
        mark = (mark ^ static_cast<unsigned char>(byte)) * 16777619U;
    return QStringLiteral("Ombrik倒计时-%1").arg(mark, 8, 16, QLatin1Char('0'));
}

std::optional<bool> choiceIn(const std::string& value)
{
    if (value == "1" || value == "0")
        return value == "1";
    return std::nullopt;
}

std::optional<bool> choiceToSave(const std::string& held, bool ticked)
{
    if (!isAvailable() || (held.empty() && !ticked))
        return std::nullopt;
    return ticked;
}

} // namespace autostart
