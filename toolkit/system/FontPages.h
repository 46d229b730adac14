#pragma once

// The font files' pages that the program holds after its labels have drawn their glyphs, given
// back: a label keeps the images of the glyphs it draws, so the font files (5.7 MB of them for
// the Noto CJK faces) serve only glyphs not drawn yet and the few tables that laying out a line
// reads. Their pages stay in the system's file cache, so a later need reads them again from
// memory, not from the disk. Nothing to give back on Windows, whose fonts the system holds.
class FontPages {
public:
    static void release();

    // New texts are to be drawn (a change of the settings): their pages go at the tick after.
    void textsChanged() { touched = true; }
    // Called each second while the countdown ticks; `inUse` while the panel is open, whose pages
    // go at the first tick after it closed.
    void second(bool inUse);

private:
    bool touched = false; // by new texts or the panel, since the last release
};
