#pragma once

#include "core/io/FileProblem.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

// Where the settings a board shows come from, as its panel says it in one line: the local file,
// the shared folder (read how long ago), the last copy of it and why the folder is not read, or
// the mistake the shared file holds, with the last good settings shown instead.
struct SettingsSource {
    enum class Shown {
        Local,        // zy/opt.ini, naming no shared folder
        Shared,       // the shared folder's opt.ini
        Copy,         // the last copy of it, in zy/gongxiang
        LocalStandIn, // the local settings, for want of a copy
        Shipped,      // the settings the program ships, for want of any other
    };
    struct Mistake {
        std::string key;
        std::string value; // as stored; none where the key is missing
        bool missing = false;
        bool tooFar = false; // an end moment the countdown cannot count to
        bool operator==(const Mistake&) const = default;
    };

    Shown shown = Shown::Local;
    std::filesystem::path localFile;
    std::filesystem::path sharedFolder;
    // When the shared file was last read, or found unchanged.
    std::optional<std::chrono::system_clock::time_point> lastRead;
    // When the shared file whose settings are shown was written.
    std::optional<std::chrono::system_clock::time_point> sharedFileTime;
    // Why the shared file cannot be read now; none while it can.
    std::optional<FileProblem> unreachable;
    bool notAnswering = false; // a look into the shared folder has waited for some seconds
    // The mistake the shared file holds now, whose settings are not shown.
    std::optional<Mistake> mistake;

    bool isShared() const { return shown != Shown::Local; }
    // In Chinese, as of `now`.
    std::string panelLine(std::chrono::system_clock::time_point now) const;
    // Why the shared folder is not read, in Chinese; empty while it is.
    std::string unreachableText() const;
    // The mistake as a line of the status page: key=value and what is wrong.
    std::string mistakeText() const;

    bool operator==(const SettingsSource&) const = default;
};
