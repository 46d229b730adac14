// Writes a JPEG as a phone stores a photo taken held upright: on its side, with Exif orientation
// 6 saying so, and with fine detail everywhere, so that it is as large as a real photo.
//   photo-maker FILE WIDTH HEIGHT
#include "support/JpegFile.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <string>

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: photo-maker FILE WIDTH HEIGHT\n");
        return 2;
    }
    const int width = std::stoi(argv[2]);
    const int height = std::stoi(argv[3]);
    std::minstd_rand noise(1);
    const std::string jpeg = jpegfile::encode(width, height,
                                              [&](int y, unsigned char* row) {
                                                  for (int x = 0; x < width; ++x) {
                                                      const auto grain = static_cast<int>(noise() % 32);
                                                      row[3 * x] = static_cast<unsigned char>(x * 200 / width + grain);
                                                      row[3 * x + 1] = static_cast<unsigned char>(y * 200 / height +
                                                                                                  grain);
                                                      row[3 * x + 2] = static_cast<unsigned char>(100 + grain);
                                                  }
                                              },
                                              {6});
    std::ofstream(argv[1], std::ios::binary) << jpeg;
    return 0;
}
