// The school's own picture, zy/背景.jpg beside the settings, in place of the built-in one.
#include "support/ApplicationMain.h"
#include "WindowTestSupport.h"
#include "support/JpegFile.h"
#include "support/LogLines.h"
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

// What the window's background shows, behind the title and the countdown.
QImage background(const TForm1& form)
{
    return form.Image1->grab().toImage().convertToFormat(QImage::Format_RGB32);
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
        const QImage shown = background(form);
        QCOMPARE(shown.size(), form.size() * form.devicePixelRatio());
        const QString mismatch = jpegfile::blocksMismatch(shown, upright);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    void aPictureThatCannotBeShownLeavesOurs_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const std::string whole = jpegfile::encode(jpegfile::blocksPicture(200));
        QTest::newRow("cut off") << QByteArray::fromStdString(whole.substr(0, whole.size() / 2));
        QTest::newRow("not a JPEG") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
        QTest::newRow("empty") << QByteArray();
    }

    // Left aside without a box, as a board nobody watches needs, but said once in the log.
    void aPictureThatCannotBeShownLeavesOurs()
    {
        QFETCH(QByteArray, bytes);
        const QImage ours = builtInBackground();
        SettingsOnDisk settings;
        settings.write(SettingsOnDisk::complete());
        writeOwnPicture(bytes);
        MessageBoxAnswerer answerer;
        const LogLines log;
        TForm1 form;
        form.show();
        QVERIFY(background(form) == ours);
        form.Image1->repaint();
        form.Timer1Timer();
        // And the display runs on: the countdown still ticks.
        QVERIFY(form.Timer1->isEnabled());
        QVERIFY(answerer.seen.empty());
        QCOMPARE(log.lines.size(), 1);
        QVERIFY2(log.lines[0].contains(
                     QString::fromUtf8("背景.jpg (it is no JPEG, PNG or BMP picture, or is damaged or too large)")),
                 qPrintable(log.lines[0]));
    }

    // Whatever a teacher puts there under a name the panel's Windows shows as 背景: the picture as
    // it is, whatever the name says; too large to be decoded whole, ours.
    void otherPicturesAndNamesShow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("shown");
        QTest::newRow("a renamed PNG") << "背景.jpg"
                                       << "PNG" << 200 << true;
        QTest::newRow("背景.PNG") << "背景.PNG"
                                  << "PNG" << 200 << true;
        QTest::newRow("背景.jpg.jpg") << "背景.jpg.jpg"
                                      << "JPEG" << 200 << true;
        QTest::newRow("a BMP") << "背景.bmp"
                               << "BMP" << 200 << true;
        QTest::newRow("a CMYK JPEG") << "背景.jpg"
                                     << "CMYK" << 200 << true;
        QTest::newRow("a PNG too large to decode whole") << "背景.png"
                                                         << "PNG" << 6000 << false;
    }

    void otherPicturesAndNamesShow()
    {
        QFETCH(QString, name);
        QFETCH(QString, format);
        QFETCH(int, width);
        QFETCH(bool, shown);
        const QImage ours = builtInBackground();
        SettingsOnDisk settings;
        settings.write(SettingsOnDisk::complete());
        const QImage upright = jpegfile::blocksPicture(width / 3);
        QByteArray bytes;
        if (format == "JPEG" || format == "CMYK") {
            bytes = QByteArray::fromStdString(jpegfile::encode(upright, {0, false, false, false, format == "CMYK"}));
        } else {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QVERIFY(upright.save(&buffer, format.toLatin1().constData()));
        }
        writeOwnPicture(bytes, SettingsOnDisk::folder() / name.toStdU16String());
        TForm1 form;
        form.show();
        if (shown) {
            const QString mismatch = jpegfile::blocksMismatch(background(form), upright);
            QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        } else {
            QVERIFY(background(form) == ours);
        }
    }

#ifndef _WIN32
    // Opening a pipe of that name would wait for a writer for good, the window black and deaf.
    void aPipeOfThatNameIsPassedOver()
    {
        const QImage ours = builtInBackground();
        SettingsOnDisk settings;
        settings.write(SettingsOnDisk::complete());
        QCOMPARE(mkfifo(ownPicturePath().c_str(), 0600), 0);
        const LogLines log;
        TForm1 form;
        form.show();
        QVERIFY(background(form) == ours);
        QCOMPARE(log.lines.size(), 1);
        QVERIFY2(log.lines[0].contains(QString::fromUtf8("背景.jpg (it is not a file)")), qPrintable(log.lines[0]));
    }
#endif
};

APPLICATION_TEST_MAIN(SchoolPictureTest)
#include "SchoolPictureTest.moc"
