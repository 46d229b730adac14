#pragma once

#include "core/settings/FileWriteError.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CommitGate;

// A profile (INI) file read and written by the Windows profile rules: section and key names match
// without regard to letter case, white space around keys and values is dropped on reading, a pair of
// quotes around a value is dropped, the first of two equal sections or keys counts, and a line
// ends at CR LF, LF or a carriage return alone.
// The file holds code page 936, UTF-8 or UTF-16 text (see ProfileText) and keeps its encoding when
// written; values go in and come out as UTF-8.
// The file is opened for each read and write and never held open.
class ProfileFile {
public:
    using Values = std::vector<std::pair<std::string, std::string>>;

    static constexpr std::size_t maxValueBytes = 2047;
    // Larger files are neither read nor written: the thirteen keys of at most 2,047 bytes each take
    // no more than half of it even in UTF-16, and every larger file read again on each change
    // would hold up each look for a second or more.
    static constexpr std::size_t maxFileBytes = 64 << 10;

    explicit ProfileFile(std::filesystem::path path);

    const std::filesystem::path& path() const { return m_path; }

    // Never fails: an absent or unreadable file, section or key gives `defaultValue`. A value longer than
    // 2,047 bytes in code page 936 is cut to the whole characters that fit them.
    std::string readString(std::string_view section, std::string_view key, std::string_view defaultValue) const;

    // Sets the keys in one replacement of the file: all of them are written, or, on failure, the
    // file stays exactly as it was. A key is replaced where it stands, a missing key goes to the end
    // of its section, a missing section to the end of the file; a missing file is created, a missing
    // folder is not. Every other byte stays as it was.
    // Refused, and the file left as it was: a value that holds a line break, a path that holds
    // something other than a regular file (after following links), and a change after which the
    // file would read back in another encoding (see ProfileText::readsBackAsWritten).
    // Where `gate` is given, the file is replaced only if it lets the save in (atomicfile::replace).
    // Throws FileWriteError "Unable to write to <path>".
    void writeStrings(std::string_view section, const Values& values, CommitGate* gate = nullptr) const;

    // Writes `bytes` as the whole file, making the folder it is in (not that folder's parents),
    // only where nothing stands at the path yet: an existing file, however broken, is kept.
    // Throws FileWriteError "Unable to write to <path>".
    void createIfMissing(std::string_view bytes) const;

    // The same rules on a file's bytes in memory, as readString and writeStrings apply them: the
    // value that bytes give, and the bytes after the write, or nothing for a refused write.
    static std::string readStringIn(std::string_view fileBytes, std::string_view section, std::string_view key,
                                    std::string_view defaultValue);
    // readStringIn's reading, then the other 8-bit encoding's where it differs
    // (ProfileText::valueInOtherEncoding); none where the key is absent.
    static std::vector<std::string> readingsIn(std::string_view fileBytes, std::string_view section,
                                               std::string_view key);
    static std::optional<std::string> withStrings(std::string_view fileBytes, std::string_view section,
                                                  const Values& values);

private:
    std::filesystem::path m_path;
};
