// Reads one pixel of the X screen named by DISPLAY every few milliseconds, as a camera watching
// the board would, and prints its colour, one "red green blue" line a sample:
//   screen-sampler X Y MILLISECONDS COUNT
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char* argv[])
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: screen-sampler X Y MILLISECONDS COUNT\n");
        return 2;
    }
    const int x = std::atoi(argv[1]);
    const int y = std::atoi(argv[2]);
    const std::chrono::milliseconds every(std::atoi(argv[3]));
    const int count = std::atoi(argv[4]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "screen-sampler: no X display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    auto next = std::chrono::steady_clock::now();
    for (int sample = 0; sample < count; ++sample) {
        XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return 1;
        const unsigned long pixel = XGetPixel(image, 0, 0);
        std::printf("%lu %lu %lu\n", (pixel >> 16) & 255, (pixel >> 8) & 255, pixel & 255);
        XDestroyImage(image);
        next += every;
        std::this_thread::sleep_until(next);
    }
    std::fflush(stdout);
    XCloseDisplay(display);
    return 0;
}
