#pragma once

#include "core/image/PictureRefused.h"

#include <optional>
#include <string>

// Which picture the display shows, and why a school's picture is not the one, as the settings
// panel says it in one line. Names are in UTF-8, without their folder.
struct PictureInUse {
    std::string schoolFile;  // the school's picture shown; empty when the built-in one shows
    std::string refusedFile; // the school's picture passed over, if one was
    std::optional<PictureRefusal> refusal;
    bool decoding = false; // the school's pictures are still being looked at

    std::string panelLine() const;
    bool operator==(const PictureInUse&) const = default;
};
