#pragma once

#include "core/io/FileProblem.h"
#include "core/settings/SaveResult.h"
#include "core/settings/Settings.h"
#include "core/time/DateTime.h"

#include <filesystem>
#include <string>
#include <string_view>

// What the user is told, in Chinese, when the settings cannot be used as they stand: which file,
// which key and value, what is wrong and what to do. Each text is one report, its first line the
// fixed one ("有错!请查验。", "保存失败！请查验。").
namespace settingsadvice {

inline constexpr char loadFailed[] = "有错!请查验。";
inline constexpr char saveFailed[] = "保存失败！请查验。";

// The settings file cannot be read or made, and the shipped settings stand in.
std::string unusableFile(const Settings& settings);

// A key whose stored text the panel's editor cannot take: a number that is none, an end date or
// end time that cannot be read; `settings` tells whether the key is there at all.
std::string badValue(const Settings& settings, std::string_view key);

// The end moment the tick reads from the file's end date and end time (`date`, `time`) cannot be
// read, or lies too far to count down to; `lastDate` is the last day it can count down to.
std::string endMomentUnreadable(const Settings& settings, std::string_view date, std::string_view time);
std::string endMomentTooFar(const Settings& settings, std::string_view date, std::string_view time,
                            const CivilDate& lastDate);

// Why a save wrote nothing.
std::string saveFailure(FileProblem problem, const std::filesystem::path& file);
// Why a save to the shared folder `folder` wrote nothing, or may not have.
std::string sharedSaveFailure(const SaveResult& result, const std::filesystem::path& folder);
std::string saveTooFar(std::string_view date, std::string_view time, const CivilDate& lastDate);

} // namespace settingsadvice
