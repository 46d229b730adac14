// The school's own picture, zy/背景.jpg beside the settings, in place of the built-in one.
#include "support/ApplicationMain.h"
#include "WindowTestSupport.h"
#include "support/JpegFile.h"
#include "support/LogLines.h"
#include "support/SettledRender.h"
#include "window/Unit1.h"

#include <QBuffer>
#include <QFile>
#include <QTest>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

std::filesystem::path ownPicturePath()
{
    return SettingsOnDisk::folder() / u"背景.jpg";
}

void writeOwnPicture(const QByteArray& bytes, const std::filesystem::path& path = ownPicturePath())
{
    QFile file(QString::fromStdU16String(path.u16string()));
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.fileName() + QStringLiteral(": ") + file.errorString()));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A grey JPEG of one shade, made row by row: a few kilobytes at any size.
QByteArray greyJpeg(int width, int height, jpegfile::Options options)
{
    options.grey = true;
    return QByteArray::fromStdString(jpegfile::encode(
        width, height, [width](int, unsigned char* row) { std::fill(row, row + width, 128); }, options));
}

// A file of `kind` at `path`: a picture of `upright` in a format, or something that is not one.
void writeSchoolFile(const std::filesystem::path& path, const QString& kind, const QImage& upright)
{
    if (kind == "folder") {
        QVERIFY(std::filesystem::create_directory(path));
        return;
    }
#ifndef _WIN32
    if (kind == "pipe") {
        QCOMPARE(mkfifo(path.c_str(), 0600), 0);
        return;
    }
#endif
    const std::string jpeg = jpegfile::encode(upright, {0, false, false, false, kind == "CMYK"});
    QByteArray bytes;
    if (kind == "JPEG" || kind == "CMYK") {
        bytes = QByteArray::fromStdString(jpeg);
    } else if (kind == "cut off") {
        bytes = QByteArray::fromStdString(jpeg.substr(0, jpeg.size() / 2));
    } else if (kind == "large progressive") {
        // 2 bytes a pixel while it decodes: past the decoder's 64 MB.
        bytes = greyJpeg(6000, 6000, {0, false, true});
    } else if (kind == "scan bomb") {
        bytes = greyJpeg(512, 512, {.scans = 600});
    } else if (kind != "empty") {
        // PNG, BMP, or a PNG of 6000 x 4000 pixels: more than may be decoded whole.
        const QImage picture = kind == "large PNG" ? upright.scaled(6000, 4000) : upright;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(picture.save(&buffer, kind.right(3).toLatin1().constData()));
    }
    writeOwnPicture(bytes, path);
}

// What the window's background shows, behind the title and the countdown, once it is decoded.
QImage background(const TForm1& form)
{
    QImage shown;
    renderSettled(*form.Image1, [&] { shown = form.Image1->grab().toImage().convertToFormat(QImage::Format_RGB32); });
    return shown;
}

QImage builtInBackground()
{
    SettingsOnDisk settings;
    settings.write(SettingsOnDisk::complete());
    TForm1 form;
    form.show();
    return background(form);
}

} // namespace

class SchoolPictureTest : public QObject {
    Q_OBJECT

private slots:
    // A phone held turned stores the photo on its side and says so in its Exif data.
    void aTurnedPhotoShowsUpright()
    {
        SettingsOnDisk settings;
        settings.write(SettingsOnDisk::complete());
        const QImage upright = jpegfile::blocksPicture(200);
        writeOwnPicture(QByteArray::fromStdString(jpegfile::encode(jpegfile::storedTurned(upright, 6), {6})));
        TForm1 form;
        form.show();
        QTRY_VERIFY(!form.Image1->pictureInUse().decoding);
        const QImage shown = background(form);
        QCOMPARE(shown.size(), form.size() * form.devicePixelRatio());
        const QString mismatch = jpegfile::blocksMismatch(shown, upright);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // Whatever a teacher puts there under a name the panel's Windows shows as 背景: the picture as
    // it is, whatever the name says; else ours, the panel saying why, and the log once, without a
    // box, as a board nobody watches needs.
    void eachFileShowsItsPictureOrSaysWhy_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("logged");
        QTest::newRow("a renamed PNG") << "背景.jpg"
                                       << "PNG"
                                       << "背景图片：背景.jpg"
                                       << "";
        QTest::newRow("背景.PNG") << "背景.PNG"
                                  << "PNG"
                                  << "背景图片：背景.PNG"
                                  << "";
        QTest::newRow("背景.jpg.jpg") << "背景.jpg.jpg"
                                      << "JPEG"
                                      << "背景图片：背景.jpg.jpg"
                                      << "";
        QTest::newRow("a BMP") << "背景.bmp"
                               << "BMP"
                               << "背景图片：背景.bmp"
                               << "";
        QTest::newRow("a CMYK JPEG") << "背景.jpg"
                                     << "CMYK"
                                     << "背景图片：背景.jpg"
                                     << "";
        QTest::newRow("a folder") << "背景.jpg"
                                  << "folder"
                                  << "背景图片：内置图片（背景.jpg 不是文件）"
                                  << "背景.jpg (it is not a file)";
#ifndef _WIN32
        // Opening a pipe of that name would wait for a writer for good, the window black and deaf.
        QTest::newRow("a pipe") << "背景.jpg"
                                << "pipe"
                                << "背景图片：内置图片（背景.jpg 不是文件）"
                                << "背景.jpg (it is not a file)";
#endif
        QTest::newRow("cut off") << "背景.jpg"
                                 << "cut off"
                                 << "背景图片：内置图片（背景.jpg 已损坏）"
                                 << "背景.jpg (it is damaged)";
        QTest::newRow("empty") << "背景.jpg"
                               << "empty"
                               << "背景图片：内置图片（背景.jpg 不是 JPEG、PNG 或 BMP 图片）"
                               << "背景.jpg (it is no JPEG, PNG or BMP picture)";
        QTest::newRow("a PNG too large to decode whole") << "背景.png"
                                                         << "large PNG"
                                                         << "背景图片：内置图片（背景.png 太大）"
                                                         << "背景.png (it is too large)";
        QTest::newRow("a progressive JPEG past the bound") << "背景.jpg"
                                                           << "large progressive"
                                                           << "背景图片：内置图片（背景.jpg 是渐进式 JPEG，太大）"
                                                           << "背景.jpg (it is a progressive JPEG too large to decode)";
        QTest::newRow("a JPEG of endless scans") << "背景.jpg"
                                                 << "scan bomb"
                                                 << "背景图片：内置图片（背景.jpg 解码超时）"
                                                 << "背景.jpg (its decoding took too long)";
    }

    void eachFileShowsItsPictureOrSaysWhy()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, line);
        QFETCH(QString, logged);
        const QImage ours = builtInBackground();
        SettingsOnDisk settings;
        settings.write(SettingsOnDisk::complete());
        const std::filesystem::path path = SettingsOnDisk::folder() / name.toStdU16String();
        const QImage upright = jpegfile::blocksPicture(70);
        writeSchoolFile(path, kind, upright);
        MessageBoxAnswerer answerer;
        const LogLines log;
        TForm1 form;
        form.show();
        form.preparePanel();
        QTRY_VERIFY_WITH_TIMEOUT(!form.Image1->pictureInUse().decoding, 10000);
        QCOMPARE(form.Label15->text(), line);
        if (logged.isEmpty()) {
            const QString mismatch = jpegfile::blocksMismatch(background(form), upright);
            QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
            QVERIFY(log.lines.empty());
        } else {
            QVERIFY(background(form) == ours);
            QCOMPARE(log.lines.size(), 1);
            QVERIFY2(log.lines[0].contains(logged), qPrintable(log.lines[0]));
        }
        // And the display runs on: the countdown still ticks, and no box was shown.
        form.Image1->repaint();
        form.Timer1Timer();
        QVERIFY(form.Timer1->isEnabled());
        QVERIFY(answerer.seen.empty());
        QCOMPARE(log.lines.size(), logged.isEmpty() ? 0 : 1);
    }
};

APPLICATION_TEST_MAIN(SchoolPictureTest)
#include "SchoolPictureTest.moc"
