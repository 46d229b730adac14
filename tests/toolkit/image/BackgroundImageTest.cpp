// The background picture repaints exactly what it is asked to, and each repaint of a part shows
// what the whole picture stretched once and drawn at the screen's scale shows there.
#include "support/ApplicationMain.h"
#include "toolkit/image/BackgroundImage.h"

#include "support/JpegFile.h"
#include "support/LogLines.h"
#include "support/ScreenPicture.h"
#include "support/SettledRender.h"
#include "support/TemporaryFolder.h"
#include "core/image/PictureRefused.h"
#include "toolkit/image/JpegDecoder.h"

#include <QFile>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>
#include <utility>

namespace {

// The picture in `file` stretched to `size` in one piece, smoothly, then drawn at the screen's
// scale `ratio` without smoothing.
QImage stretchedInOnePiece(const QString& file, const QSize& size, qreal ratio)
{
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly))
        return QImage();
    const QImage picture = jpegdecoder::decode(source, size);
    QImage stretched(size, QImage::Format_RGB32);
    {
        QPainter painter(&stretched);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(0, 0), size), picture);
    }
    QImage screen = emptyScreen(size, ratio);
    QPainter painter(&screen);
    painter.drawImage(QPoint(0, 0), stretched);
    return screen;
}

void writeStripes(const std::filesystem::path& path, const QColor& first, const QColor& second)
{
    const std::string jpeg = jpegfile::encode(200, 120, [&](int y, unsigned char* row) {
        const QColor color = y % 20 < 10 ? first : second;
        for (std::size_t x = 0; x < 200; ++x) {
            row[3 * x] = static_cast<unsigned char>(color.red());
            row[3 * x + 1] = static_cast<unsigned char>(color.green());
            row[3 * x + 2] = static_cast<unsigned char>(color.blue());
        }
    });
    std::ofstream(path, std::ios::binary | std::ios::trunc) << jpeg;
}

// What the screen shows of `window`, once what is pending is painted.
QImage onScreen(QWidget& window)
{
    QCoreApplication::processEvents();
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// The school's file, not the built-in resource: that is read whole, and decoded from memory.
bool isSchools(QIODevice& source)
{
    const auto* file = qobject_cast<QFile*>(&source);
    return !file || !file->fileName().startsWith(QLatin1Char(':'));
}

// A 320 × 400 window that the background of `files` fills, keeping the rows behind a countdown
// near its top, shown.
struct ShownBackground {
    explicit ShownBackground(std::vector<std::filesystem::path> files,
                             BackgroundImage::Decoder decoder = picturedecoder::decode)
        : background(std::move(files), &window, std::move(decoder)), countdown(&window)
    {
        window.setWindowFlags(Qt::FramelessWindowHint);
        window.resize(320, 400);
        background.resize(window.size());
        countdown.setGeometry(100, 20, 50, 30);
        background.keepRowsBehind(&countdown);
        window.show();
    }

    QWidget window;
    BackgroundImage background;
    QWidget countdown;
};

// A decoder whose school's picture waits until it is let go, or until the decoding is called off.
class HeldDecoder {
public:
    QImage operator()(QIODevice& source, const QSize& atLeast, std::stop_token stop)
    {
        if (isSchools(source)) {
            std::unique_lock lock(mutex);
            if (!letGo.wait(lock, std::move(stop), [this] { return free; }))
                throw PictureRefused(PictureRefusal::TooSlow);
        }
        return jpegdecoder::decode(source, atLeast);
    }

    void release()
    {
        const std::lock_guard lock(mutex);
        free = true;
        letGo.notify_all();
    }

    void hold()
    {
        const std::lock_guard lock(mutex);
        free = false;
    }

private:
    std::mutex mutex;
    std::condition_variable_any letGo;
    bool free = false;
};

} // namespace

class BackgroundImageTest : public QObject {
    Q_OBJECT

private slots:
    // A decoder that fails (no memory for the picture, say) costs the school's picture only: the
    // built-in one shows, and repaints go on.
    void aThrowingDecodeLeavesTheNextPicture()
    {
        const TemporaryFolder folder;
        const std::filesystem::path school = folder.path() / "school.jpg";
        writeStripes(school, Qt::red, Qt::blue);
        const QString schoolName = QString::fromStdU16String(school.u16string());
        const LogLines log;
        QWidget window;
        window.setWindowFlags(Qt::FramelessWindowHint);
        window.resize(320, 400);
        BackgroundImage background({school, ":/background.jpg"}, &window,
                                   [&](QIODevice& source, const QSize& atLeast, const std::stop_token&) {
                                       if (isSchools(source))
                                           throw std::bad_alloc();
                                       return jpegdecoder::decode(source, atLeast);
                                   });
        background.resize(window.size());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto shown = [&] { return onScreen(window); };
        const QImage ours = stretchedInOnePiece(QStringLiteral(":/background.jpg"), window.size(), 1);
        // The first window of a program under Wine may be drawn a moment after it is exposed.
        QTRY_COMPARE(firstDifference(shown(), ours), QString());
        background.repaint(10, 10, 50, 30);
        QTRY_COMPARE(firstDifference(shown(), ours), QString());
        QCOMPARE(log.lines.size(), 1);
        QVERIFY2(log.lines[0].contains(QStringLiteral("school.jpg (it is too large: std::bad_alloc)")),
                 qPrintable(log.lines[0]));
        QCOMPARE(background.pictureInUse(), (PictureInUse{{}, "school.jpg", PictureRefusal::TooLarge, false}));
    }

    // A school's picture that takes its time to decode (a large photo, a slow share) holds up
    // nothing: black shows until it is ready (ours decoded beside it would hold two pictures at
    // once), then it does.
    void theFirstFrameWaitsForNoSchoolPicture()
    {
        const TemporaryFolder folder;
        const std::filesystem::path school = folder.path() / "school.jpg";
        writeStripes(school, Qt::red, Qt::blue);
        const QString schoolName = QString::fromStdU16String(school.u16string());
        HeldDecoder decoder;
        QWidget window;
        window.setWindowFlags(Qt::FramelessWindowHint);
        window.resize(320, 400);
        BackgroundImage background({school, ":/background.jpg"}, &window, std::ref(decoder));
        int changes = 0;
        background.onPictureInUseChanged = [&] { ++changes; };
        background.resize(window.size());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto shown = [&] { return onScreen(window); };
        QImage black = emptyScreen(window.size(), 1);
        black.fill(Qt::black);
        QTRY_COMPARE(firstDifference(shown(), black), QString());
        QCOMPARE(background.pictureInUse(), (PictureInUse{{}, {}, {}, true}));
        decoder.release();
        QTRY_COMPARE(firstDifference(shown(), stretchedInOnePiece(schoolName, window.size(), 1)), QString());
        QCOMPARE(background.pictureInUse(), (PictureInUse{"school.jpg", {}, {}, false}));
        QCOMPARE(changes, 1);
    }

    // A picture let go after a whole repaint is decoded again beside the window, never on its
    // thread, however long that takes (a progressive JPEG of hundreds of scans): a repaint meanwhile
    // draws from its preview, the event loop that runs the seconds goes on, and once the picture is
    // back the repainted part shows it sharp.
    void aPictureLetGoIsDecodedAgainBesideTheWindow()
    {
        const TemporaryFolder folder;
        const std::filesystem::path school = folder.path() / "school.jpg";
        writeStripes(school, Qt::red, Qt::blue);
        HeldDecoder held;
        held.release();
        std::atomic<int> onTheWindowsThread = 0;
        const auto decoder = [&](QIODevice& source, const QSize& atLeast, std::stop_token stop) {
            // Held there, it would hold the test too.
            if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
                ++onTheWindowsThread;
                return jpegdecoder::decode(source, atLeast);
            }
            return held(source, atLeast, std::move(stop));
        };
        ShownBackground shown({school, ":/background.jpg"}, decoder);
        QWidget& window = shown.window;
        BackgroundImage& background = shown.background;
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage expected = stretchedInOnePiece(QString::fromStdU16String(school.u16string()), window.size(), 1);
        QTRY_COMPARE(firstDifference(onScreen(window), expected), QString());
        held.hold();
        background.repaint();
        // A title changed, far from the countdown's rows.
        background.repaint(0, 300, 320, 60);
        int timerTicks = 0;
        QTimer seconds;
        QObject::connect(&seconds, &QTimer::timeout, [&] { ++timerTicks; });
        seconds.start(20);
        QTest::qWait(300);
        QVERIFY2(timerTicks >= 5, qPrintable(QString::number(timerTicks)));
        QVERIFY(background.pictureInUse().decoding);
        held.release();
        QTRY_COMPARE(firstDifference(onScreen(window), expected), QString());
        QCOMPARE(onTheWindowsThread.load(), 0);
    }

    // A new school's picture takes the old one's place in one repaint once it is decoded: until
    // then the old one stays, never black or the built-in picture between them.
    void aNewPictureReplacesTheOldInOneStep()
    {
        const TemporaryFolder folder;
        const std::filesystem::path old = folder.path() / "old.jpg";
        const std::filesystem::path next = folder.path() / "next.jpg";
        writeStripes(old, Qt::red, Qt::darkRed);
        writeStripes(next, Qt::blue, Qt::darkBlue);
        HeldDecoder decoder;
        decoder.release();
        ShownBackground onWindow({old, ":/background.jpg"}, std::ref(decoder));
        QWidget& window = onWindow.window;
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage before = stretchedInOnePiece(QString::fromStdU16String(old.u16string()), window.size(), 1);
        QTRY_COMPARE(firstDifference(onScreen(window), before), QString());
        decoder.hold();
        onWindow.background.showSchoolPictures({next});
        for (int frame = 0; frame < 10; ++frame) {
            QCOMPARE(firstDifference(onScreen(window), before), QString());
            QTest::qWait(30);
        }
        QVERIFY(onWindow.background.pictureInUse().decoding);
        decoder.release();
        const QImage after = stretchedInOnePiece(QString::fromStdU16String(next.u16string()), window.size(), 1);
        // Under Wine on a loaded machine a grab alone may take a second.
        QTRY_COMPARE_WITH_TIMEOUT(firstDifference(onScreen(window), after), QString(), 20000);
    }

    // A decoding still held when the display goes is called off, not waited for.
    void aHeldDecodeIsCalledOffWhenTheDisplayGoes()
    {
        const TemporaryFolder folder;
        const std::filesystem::path school = folder.path() / "school.jpg";
        writeStripes(school, Qt::red, Qt::blue);
        HeldDecoder decoder;
        {
            QWidget window;
            BackgroundImage background({school, ":/background.jpg"}, &window, std::ref(decoder));
            background.prepare(QSize(320, 400));
            QVERIFY(background.pictureInUse().decoding);
        }
    }

    void backgroundRepaintsExactlyTheAreasAskedFor()
    {
        QWidget parent;
        BackgroundImage background({":/background.jpg"}, &parent);
        const QSize size(64, 48);
        background.resize(size);
        QTRY_VERIFY(!background.pictureInUse().decoding);
        const QImage whole = background.grab().toImage().convertToFormat(QImage::Format_RGB32);

        // Two areas apart, as when two digits of the countdown change.
        const QRegion areas = QRegion(4, 4, 10, 30) + QRegion(30, 10, 20, 12);
        QImage painted(size, QImage::Format_RGB32);
        painted.fill(Qt::magenta);
        // render() puts the region's top left corner at the offset given.
        renderSettled(background, [&] {
            background.render(&painted, areas.boundingRect().topLeft(), areas, QWidget::DrawChildren);
        });
        for (int y = 0; y < painted.height(); ++y) {
            for (int x = 0; x < painted.width(); ++x) {
                const QRgb expected = areas.contains(QPoint(x, y)) ? whole.pixel(x, y) : QColor(Qt::magenta).rgb();
                QCOMPARE(painted.pixel(x, y), expected);
            }
        }
    }

    void eachRepaintShowsThePictureStretchedInOnePiece_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("100 %") << 1.0;
        QTest::newRow("125 %") << 1.25;
        QTest::newRow("150 %") << 1.5;
        QTest::newRow("200 %") << 2.0;
    }

    // A start, then what a display goes through: ticks behind the countdown, a panel closed over
    // rows the kept ones do not hold, areas apart, and a new size.
    void eachRepaintShowsThePictureStretchedInOnePiece()
    {
        QFETCH(qreal, ratio);
        QWidget parent;
        BackgroundImage background({":/background.jpg"}, &parent);
        QWidget countdown(&parent);
        countdown.setGeometry(190, 140, 150, 60);
        background.keepRowsBehind(&countdown);
        for (const QSize& size : {QSize(640, 400), QSize(333, 517)}) {
            background.resize(size);
            const QImage expected = stretchedInOnePiece(QStringLiteral(":/background.jpg"), size, ratio);
            QImage screen = emptyScreen(size, ratio);
            const QList<QRegion> repaints = {
                QRegion(0, 0, size.width(), size.height()),
                QRegion(200, 150, 120, 40),
                QRegion(233, 151, 31, 37),
                QRegion(size.width() - 290, size.height() - 300, 280, 290),
                QRegion(10, 10, 20, 20) + QRegion(10, 300, 20, 20),
                QRegion(200, 150, 120, 40),
                QRegion(0, 63, size.width(), 2),
                QRegion(5, 61, size.width() - 10, size.height() - 70),
            };
            for (const QRegion& area : repaints) {
                renderSettled(background, [&] {
                    background.render(&screen, area.boundingRect().topLeft(), area, QWidget::DrawChildren);
                });
                const QString difference = firstDifference(screen, expected);
                QVERIFY2(difference.isEmpty(),
                         qPrintable(QStringLiteral("after a repaint of %1, %2, %3 x %4: %5")
                                        .arg(area.boundingRect().x())
                                        .arg(area.boundingRect().y())
                                        .arg(area.boundingRect().width())
                                        .arg(area.boundingRect().height())
                                        .arg(difference)));
            }
        }
    }

    // A file replaced while the display runs: a repaint that decodes it again shows all of the new
    // picture, not a part of it over the old one.
    void aReplacedFileIsShownWhole()
    {
        TemporaryFolder folder;
        const std::filesystem::path path = folder / "picture.jpg";
        writeStripes(path, Qt::red, Qt::darkRed);
        const QString file = QString::fromStdU16String(path.u16string());
        ShownBackground onWindow({path});
        QWidget& window = onWindow.window;
        BackgroundImage& background = onWindow.background;
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto shown = [&] { return onScreen(window); };
        QTRY_COMPARE(firstDifference(shown(), stretchedInOnePiece(file, window.size(), 1)), QString());
        // Twice behind the countdown: the second needs only the kept rows, and the picture goes.
        background.repaint(100, 20, 50, 30);
        background.repaint(100, 20, 50, 30);
        writeStripes(path, Qt::blue, Qt::darkBlue);
        background.repaint(0, 100, 320, 300);
        QTRY_COMPARE(firstDifference(shown(), stretchedInOnePiece(file, window.size(), 1)), QString());
    }
};

APPLICATION_TEST_MAIN(BackgroundImageTest)
#include "BackgroundImageTest.moc"
