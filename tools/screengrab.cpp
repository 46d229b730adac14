// Saves a picture of the screen of the X display in DISPLAY to the file named first: all of it, or
// the rectangle given after the file's name.
//   screengrab FILE.png [LEFT TOP WIDTH HEIGHT]
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    if (argc != 2 && argc != 6) {
        std::fprintf(stderr, "usage: screengrab FILE.png [LEFT TOP WIDTH HEIGHT]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication application(argc, argv);
    const auto number = [&](int index) { return argc == 6 ? std::atoi(argv[index]) : index < 4 ? 0 : -1; };
    const QPixmap picture = QGuiApplication::primaryScreen()->grabWindow(0, number(2), number(3), number(4), number(5));
    if (picture.isNull() || !picture.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "screengrab: could not save %s\n", argv[1]);
        return 1;
    }
    return 0;
}
