// Pictures decoded upright, small, and only when they are whole.
#include "support/ApplicationMain.h"
#include "support/JpegFile.h"
#include "core/image/ExifOrientation.h"
#include "core/image/PictureRefused.h"
#include "toolkit/image/JpegDecoder.h"
#include "toolkit/image/PictureDecoder.h"

#include <QBuffer>
#include <QFile>
#include <QTest>

#ifndef _WIN32
#include <sys/resource.h>
#endif

// Lets the test tables carry these options as a column. It has to stand outside the namespaces and
// before the first QFETCH of the type.
Q_DECLARE_METATYPE(jpegfile::Options)

namespace {

constexpr int block = 16;

// The buffer reads from `bytes` without owning it, so `bytes` is declared first and outlives it.
QImage decoded(const std::string& jpeg, QSize atLeast, std::stop_token stop = {})
{
    QByteArray bytes = QByteArray::fromStdString(jpeg);
    QBuffer source(&bytes);
    source.open(QIODevice::ReadOnly);
    return jpegdecoder::decode(source, atLeast, std::move(stop));
}

// Why the decoder refuses `jpeg`, as a number; -1 where it decodes it.
int refusalOf(const std::string& jpeg, QSize atLeast, std::stop_token stop = {})
{
    try {
        // A null picture returned without an exception gives -2, which no test expects, so a
        // silent failure can't pass as a decode or as a refusal. Exceptions other than
        // PictureRefused go through to the test.
        return decoded(jpeg, atLeast, std::move(stop)).isNull() ? -2 : -1;
    } catch (const PictureRefused& refused) {
        return static_cast<int>(refused.reason());
    }
}

// A grey picture of one shade, made row by row: a few kilobytes at any size.
std::string greyPicture(int width, int height, jpegfile::Options options = {})
{
    // Forced on whatever the caller passes, because the row writer below fills one byte a pixel.
    options.grey = true;
    return jpegfile::encode(
        width, height, [width](int, unsigned char* row) { std::fill(row, row + width, 128); }, options);
}

#if !defined(_WIN32) && !defined(__SANITIZE_ADDRESS__)
// The bytes of address space this process has mapped.
rlim_t addressSpaceInUse()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The line reads like "VmSize:   2048 kB": the label's 7 characters are dropped, the number is
    // taken up to the space, and 2048 becomes 2097152 bytes.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmSize:"))
            return line.mid(7).trimmed().split(' ').value(0).toULongLong() * 1024;
    return 0;
}
#endif

} // namespace

// Most tests encode a JPEG in memory and pass it to `decoded`, or to `refusalOf` where the reason
// for a refusal matters, since that turns success and each refusal into numbers a table can hold.
class JpegDecoderTest : public QObject {
    Q_OBJECT

private slots:
    void upright_data()
    {
        QTest::addColumn<jpegfile::Options>("options");
        QTest::addColumn<int>("blockSize");
        QTest::addColumn<QSize>("atLeast");
        const QSize small(3 * block, 2 * block);
        // The options are given by position: orientation, big-endian Exif, progressive, grey,
        // CMYK. At this block size the picture is exactly as large as asked for, 48 x 32, so
        // nothing is scaled down.
        for (int orientation = 1; orientation <= 8; ++orientation)
            QTest::addRow("orientation %d", orientation) << jpegfile::Options{orientation} << block << small;
        QTest::newRow("no Exif data") << jpegfile::Options{} << block << small;
        QTest::newRow("Exif in big-endian order, turned") << jpegfile::Options{6, true} << block << small;
        QTest::newRow("progressive, turned") << jpegfile::Options{8, false, true} << block << small;
        QTest::newRow("grey, turned") << jpegfile::Options{3, false, false, true} << block << small;
        QTest::newRow("grey, progressive") << jpegfile::Options{1, false, true, true} << block << small;
        QTest::newRow("CMYK, turned") << jpegfile::Options{6, false, false, false, true} << block << small;
        QTest::newRow("CMYK, large") << jpegfile::Options{1, false, false, false, true} << 256 << small;
        // Decoded at 1/8 and then averaged two by two.
        QTest::newRow("large, upright") << jpegfile::Options{1} << 256 << small;
        QTest::newRow("large, turned") << jpegfile::Options{6} << 256 << small;
        QTest::newRow("large, mirrored, progressive") << jpegfile::Options{2, false, true} << 256 << small;
        // Decoded at 3/8: the fewest eighths that cover the size asked for.
        QTest::newRow("a little larger") << jpegfile::Options{1} << 128 << QSize(140, 90);
    }

    void upright()
    {
        QFETCH(jpegfile::Options, options);
        QFETCH(int, blockSize);
        QFETCH(QSize, atLeast);
        const QImage upright = jpegfile::blocksPicture(blockSize, options.grey);
        // The pixels are stored turned the way the Exif value says, so a decoder that ignores the
        // value gives a picture that differs from `upright`.
        const QImage stored = jpegfile::storedTurned(upright, options.orientation);
        const QImage image = decoded(jpegfile::encode(stored, options), atLeast);
        QVERIFY(!image.isNull());
        // Covers the size asked for, without being twice as large in either direction.
        QVERIFY2(image.width() >= atLeast.width() && image.height() >= atLeast.height() &&
                     image.width() < 2 * atLeast.width() && image.height() < 2 * atLeast.height(),
                 qPrintable(QStringLiteral("%1 x %2").arg(image.width()).arg(image.height())));
        const QString mismatch = jpegfile::blocksMismatch(image, upright);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    void refusedPicturesSayWhy_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("refusal");
        const std::string whole = jpegfile::encode(jpegfile::blocksPicture(block));
        // Halfway through the coded data, after the header's last segment.
        const std::size_t data = whole.find("\xff\xda");
        // Counted from the marker that starts the first scan: with that at 600 in a file of 1000
        // bytes, this is 800. Cutting at `data` instead leaves a header with no scan at all.
        const std::size_t middle = data + (whole.size() - data) / 2;
        const int damaged = static_cast<int>(PictureRefusal::Damaged);
        QTest::newRow("empty") << QByteArray() << damaged;
        // The length is given because the text holds zero bytes, and without it the array would
        // end at the first one.
        QTest::newRow("not a JPEG") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                                    << static_cast<int>(PictureRefusal::NotAPicture);
        QTest::newRow("cut off in its data") << QByteArray::fromStdString(whole.substr(0, middle)) << damaged;
        QTest::newRow("cut off in its header") << QByteArray::fromStdString(whole.substr(0, data)) << damaged;
        // A marker in the middle of the coded data: libjpeg warns and fills the rest with grey.
        std::string broken = whole;
        // Two bytes are overwritten, none added, so the file keeps its length and only the early
        // end-of-image marker is wrong.
        broken.replace(middle, 2, "\xff\xd9");
        QTest::newRow("broken in its data") << QByteArray::fromStdString(broken) << damaged;
        const int tooLarge = static_cast<int>(PictureRefusal::TooLarge);
        // This row and the next stand on either side of the limit: one more column of 10000 pixels
        // is enough to be refused.
        QTest::newRow("100 000 000 pixels") << QByteArray::fromStdString(greyPicture(10000, 10000)) << -1;
        QTest::newRow("100 010 000 pixels") << QByteArray::fromStdString(greyPicture(10001, 10000)) << tooLarge;
        // A progressive grey picture keeps 2 bytes a pixel while it decodes: 64 MB hold 33 million.
        const int progressiveTooLarge = static_cast<int>(PictureRefusal::ProgressiveTooLarge);
        // 30 million pixels at 2 bytes take 60 000 000 bytes, under the 67 108 864 of 64 MB; the
        // 36 million of the next row take 72 000 000.
        QTest::newRow("progressive, 30 million pixels")
            << QByteArray::fromStdString(greyPicture(6000, 5000, {0, false, true})) << -1;
        QTest::newRow("progressive, 36 million pixels")
            << QByteArray::fromStdString(greyPicture(6000, 6000, {0, false, true})) << progressiveTooLarge;
        // Each scan is a pass over the whole picture: past 500 the decoder gives up.
        const int tooSlow = static_cast<int>(PictureRefusal::TooSlow);
        QTest::newRow("500 scans") << QByteArray::fromStdString(greyPicture(512, 512, {.scans = 500})) << -1;
        QTest::newRow("501 scans") << QByteArray::fromStdString(greyPicture(512, 512, {.scans = 501})) << tooSlow;
    }

    void refusedPicturesSayWhy()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, refusal);
        QCOMPARE(refusalOf(bytes.toStdString(), QSize(640, 480)), refusal);
    }

    // The display going away, or another size wanted: the decoder stops where it is.
    void aDecodeCalledOffStops()
    {
        std::stop_source stop;
        // Stopped before the decoding starts, so the result does not depend on timing. The same
        // picture is then decoded with a token that can't be stopped, which shows that the refusal
        // came from the stop alone.
        stop.request_stop();
        const std::string jpeg = jpegfile::encode(jpegfile::blocksPicture(block));
        QCOMPARE(refusalOf(jpeg, QSize(48, 32), stop.get_token()), static_cast<int>(PictureRefusal::TooSlow));
        QCOMPARE(refusalOf(jpeg, QSize(48, 32)), -1);
    }

    // A PNG or BMP, which Qt decodes whole, stops as well.
    void aWholeDecodeCalledOffStops_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("PNG") << QByteArray("PNG");
        QTest::newRow("BMP") << QByteArray("BMP");
    }

    void aWholeDecodeCalledOffStops()
    {
        QFETCH(QByteArray, format);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(jpegfile::blocksPicture(block).save(&buffer, format.constData()));
        buffer.close();
        buffer.open(QIODevice::ReadOnly);
        std::stop_source stop;
        stop.request_stop();
        try {
            picturedecoder::decode(buffer, QSize(48, 32), stop.get_token());
            QFAIL("decoded although called off");
        } catch (const PictureRefused& refused) {
            QCOMPARE(refused.reason(), PictureRefusal::TooSlow);
        }
        // The refused decode may already have read part of the buffer, so the second one has to
        // start from the beginning again.
        buffer.seek(0);
        QVERIFY(!picturedecoder::decode(buffer, QSize(48, 32)).isNull());
    }

    // No memory for the decoded picture (an 8000 x 6000 photo in a 32-bit program, say): refused,
    // not a crash. The address space is held to less than the picture needs while it decodes.
    void aPictureWithoutMemoryIsRefused()
    {
#if defined(_WIN32) || defined(__SANITIZE_ADDRESS__)
        QSKIP("The address space is held to a limit on Linux only, and not under AddressSanitizer's shadow");
#else
        constexpr int width = 8000;
        constexpr int height = 6000;
        // Encoded before the limit is lowered, since the encoder needs memory too.
        const std::string jpeg = greyPicture(width, height);
        rlimit before{};
        QCOMPARE(getrlimit(RLIMIT_AS, &before), 0);
        rlimit held = before;
        // Leaves 67 108 864 bytes beyond what is mapped now, while 48 million pixels at 4 bytes
        // each take 192 000 000. Only the soft limit is lowered, so the process may raise it
        // again.
        held.rlim_cur = addressSpaceInUse() + (64 << 20);
        QCOMPARE(setrlimit(RLIMIT_AS, &held), 0);
        const int refusal = refusalOf(jpeg, QSize(width, height));
        // The limit is put back before the refusal is compared: a failed QCOMPARE leaves the
        // function at once, and the tests after it would run short of memory.
        QCOMPARE(setrlimit(RLIMIT_AS, &before), 0);
        QCOMPARE(refusal, static_cast<int>(PictureRefusal::TooLarge));
        // With the limit gone the same picture decodes, so it was refused for want of memory and
        // not for its number of pixels.
        QCOMPARE(refusalOf(jpeg, QSize(width, height)), -1);
#endif
    }

    void exifOrientationReadsOnlyWhatIsThere_data()
    {
        QTest::addColumn<QByteArray>("segment");
        QTest::addColumn<int>("orientation"); // 0: none
        const auto segment = [](int orientation, bool bigEndian) {
            return QByteArray::fromStdString(jpegfile::exifSegment(orientation, bigEndian));
        };
        QTest::newRow("little-endian") << segment(3, false) << 3;
        QTest::newRow("big-endian") << segment(8, true) << 8;
        QTest::newRow("out of range") << segment(9, false) << 0;
        QTest::newRow("zero") << segment(0, false) << 0;
        // Ends just after the entry's type, before its count and value.
        QTest::newRow("cut off in its entry") << segment(6, false).left(20) << 0;
        QTest::newRow("no Exif header (XMP)") << QByteArray("http://ns.adobe.com/xap/1.0/\0", 29) << 0;
        QByteArray unknownOrder = segment(6, false);
        // The first six bytes are the Exif header, so this is the first of the two letters that
        // give the byte order.
        unknownOrder[6] = 'X';
        QTest::newRow("unknown byte order") << unknownOrder << 0;
        QByteArray farDirectory = segment(6, false);
        // The low byte of the directory's offset in little-endian order: 127 bytes on from the
        // byte order mark lies beyond the segment.
        farDirectory[10] = '\x7f';
        QTest::newRow("directory past the end") << farDirectory << 0;
        QByteArray longType = segment(6, false);
        // The low byte of the entry's type, where 3 is a short and 4 a long. The value itself is
        // still a valid 6, so the type alone makes it refused.
        longType[18] = 4;
        QTest::newRow("stored as a long") << longType << 0;
    }

    void exifOrientationReadsOnlyWhatIsThere()
    {
        QFETCH(QByteArray, segment);
        QFETCH(int, orientation);
        // The length is passed along because a segment holds zero bytes. A segment without a
        // usable orientation gives an empty optional, which becomes the table's 0.
        QCOMPARE(exiforientation::read(std::string_view(segment.constData(), static_cast<std::size_t>(segment.size())))
                     .value_or(0),
                 orientation);
    }
};

APPLICATION_TEST_MAIN(JpegDecoderTest)
#include "JpegDecoderTest.moc"
