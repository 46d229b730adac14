#pragma once

#include <QImage>

namespace largeimage {

// A QImage for a picture of many megabytes. On Linux its memory comes in huge pages where the
// system offers them: a 4K picture touched page by page costs thousands of page faults, which
// on a virtual machine delays the first frame by a tenth of a second and more.
QImage create(int width, int height, QImage::Format format);

// Has the system map the memory of rows `top` to `top + height` of `image`, an image whose
// memory was made elsewhere (a window's backing store, say), in huge pages where it offers them
// and in one go, ahead of a write to all of it: not a page fault for each page written.
void mapRowsAhead(const QImage& image, int top, int height);

// Gives the memory of rows `top` to `top + height` of `image`, a picture from create(), back to
// the system at once, where it can: what they held is lost, and the picture is not to be drawn
// from again.
void releaseRows(const QImage& image, int top, int height);

} // namespace largeimage
