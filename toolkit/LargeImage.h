#pragma once

#include <QImage>

// A QImage for a picture of many megabytes. On Linux its memory comes in huge pages where the
// system offers them: a 4K picture touched page by page costs thousands of page faults, which
// on a virtual machine delays the first frame by a tenth of a second and more.
QImage largeImage(int width, int height, QImage::Format format);
