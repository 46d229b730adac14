#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// Why a school's picture is not shown: the built-in picture shows in its place.
enum class PictureRefusal {
    NotAFile,            // a folder, a pipe or a device of that name
    CannotOpen,          // no right to read it, or held by another program
    NotAPicture,         // no JPEG, PNG or BMP, whatever its name says
    Damaged,             // cut off or broken, which would show grey or garbled blocks
    TooLarge,            // more pixels than can be decoded, or no memory for them
    ProgressiveTooLarge, // a progressive JPEG whose decoding would pass the decoder's memory bound
    TooSlow,             // its decoding passed its bound of scans or time, or was called off
};

// A picture left aside; what() is the reason in English, for the program's log.
class PictureRefused : public std::runtime_error {
public:
    explicit PictureRefused(PictureRefusal reason);
    // With what the system said, for the log: "it cannot be opened: Permission denied".
    PictureRefused(PictureRefusal reason, const std::string& detail);

    PictureRefusal reason() const noexcept { return why; }

private:
    PictureRefusal why;
};

namespace picturerefusal {

// The reason as the settings panel says it, in UTF-8, after the file's name: "背景.jpg 已损坏".
std::string_view chineseReason(PictureRefusal reason);

} // namespace picturerefusal
