#pragma once

#include <array>

// The keys of the settings file, spelled once: a misspelt key reads as its own name and fails
// silently.
namespace settingskeys {

inline constexpr char titleText[] = "biaoti_text";
inline constexpr char titleSize[] = "biaoti_size";
inline constexpr char titleColor[] = "biaoti_color";
inline constexpr char titleFontName[] = "biaoti_fontname";
inline constexpr char titleTop[] = "biaoti_top";
inline constexpr char countdownSize[] = "shijian_size";
inline constexpr char countdownColor[] = "shijian_color";
inline constexpr char countdownFontName[] = "shijian_fontname";
inline constexpr char countdownTop[] = "shijian_top";
inline constexpr char endText[] = "biaoti_endtext";
inline constexpr char endDate[] = "shijian_1end";
inline constexpr char endTime[] = "shijian_2end";

// The local file's only key of its own: the shared folder whose opt.ini and picture are used instead.
inline constexpr char sharedFolder[] = "gongxiang_mulu";

// All twelve, in the order a save writes them.
inline constexpr std::array<const char*, 12> savingOrder = {
    titleText,      titleSize,         titleColor,   titleFontName, titleTop, countdownSize,
    countdownColor, countdownFontName, countdownTop, endText,       endDate,  endTime,
};

} // namespace settingskeys
