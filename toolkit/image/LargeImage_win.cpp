#include "toolkit/image/LargeImage.h"

// Windows gives large pages only to a process holding the lock-pages right, which a user's
// program has not: its pictures take the usual memory.
QImage largeimage::create(int width, int height, QImage::Format format)
{
    return QImage(width, height, format);
}

void largeimage::mapRowsAhead(const QImage&, int, int)
{}

// The heap keeps a picture's pages until the picture is freed.
void largeimage::releaseRows(const QImage&, int, int)
{}
