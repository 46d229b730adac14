#pragma once

#include <string>
#include <string_view>

// What one board says of itself in the shared folder's status folder: a file of its own, a line
// a value, in UTF-8. Whatever such a file holds, a board or a pupil may have written it.
struct BoardStatus {
    std::string className; // banji, else the computer's name
    std::string computer;
    std::string version;
    std::string source;         // where its settings come from, as its panel says it
    std::string sharedFileTime; // the time of the shared file whose settings it shows
    std::string mistake;        // the one the shared file holds, key and value; empty where none
    std::string screen;         // size and scale
    std::string clock;          // which time it counts by, and how far its own clock is off
    std::string started;
    std::string written;

    std::string text() const;
    // Lines of other keys, and values past a length no board writes, are passed over.
    static BoardStatus fromText(std::string_view text);
    bool operator==(const BoardStatus&) const = default;
};
