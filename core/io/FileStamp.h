#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

// A file or folder as one question to the system finds it: a change of its size or of its time
// of writing is a change of it. One question, not one per figure: under Wine each of the standard
// library's is a search of the folder, and several requests to Wine's server.
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t modified = 0; // in the system's own units
    bool folder = false;

    // None where nothing can be found at the path, a folder out of reach included.
    static std::optional<FileStamp> of(const std::filesystem::path& path);

    bool operator==(const FileStamp&) const = default;
};
