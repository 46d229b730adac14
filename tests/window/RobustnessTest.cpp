// Long runs and bad settings files.
#include "support/ApplicationMain.h"
#include "WindowTestSupport.h"
#include "support/TestClock.h"
#include "core/countdown/Countdown.h"
#include "core/text/ConvertError.h"
#include "core/time/Clock.h"
#include "core/text/Utf8Text.h"
#include "support/ResidentMemory.h"
#include "toolkit/application/Application.h"
#include "toolkit/widgets/ColorValue.h"
#include "window/Unit1.h"

#include <QTest>

#include <random>

namespace {

// Runs the real window through long and hostile conditions: a week of ticks, damaged or extreme
// settings files, and glyphs of huge size. Each test first puts a settings file on disk, then
// makes a form, whose start reads that file, and judges it by captions, label places, its timer,
// the boxes it raised or the memory it took. A test clock stands in for real time where the date
// matters, so it has to be set before the form is made.
const DateTime end = moment(2027, 6, 7, 9);

// The fixed seed makes mt19937 give the same sequence everywhere, so a failing row fails again
// with the same bytes. The cast keeps the low 8 bits of each number, so NULs and line breaks can
// occur too.
std::string randomBytes(std::size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

// Binary mode keeps Windows from turning each \n into \r\n, which would break the later comparison
// of the file with the row's bytes. The folder is made here because the bad file tests write
// nothing else before it.
void writeRaw(const std::string& bytes)
{
    std::filesystem::create_directories(SettingsOnDisk::folder());
    std::ofstream file(SettingsOnDisk::path(), std::ios::binary | std::ios::trunc);
    file << bytes;
}

// Gives the bytes of a complete file with some keys changed, so that a row can put damage before,
// inside or after otherwise good contents.
std::string validFileWith(const SettingsOnDisk::Keys& changes)
{
    std::string text = "[canshu]\r\n";
    for (const auto& [key, value] : SettingsOnDisk::complete(changes))
        text += key + "=" + value + "\r\n";
    return codepage936::fromUtf8(text);
}

// Tells whether the end date and time can be counted to at all: the seconds are thrown away, and
// only a ConvertError means no. Any other exception goes through and fails the test.
bool countsDown(const std::string& date, const std::string& time)
{
    try {
        countdown::remainingSeconds(date, time, Clock::now());
        return true;
    } catch (const ConvertError&) {
        return false;
    }
}

} // namespace

// Each test declares its settings before its form, so the form is destroyed first, while the
// settings still stand.
class RobustnessTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Application::setTitle("Ombrik倒计时软件"); }

    void aWeekOfTicks()
    {
        SettingsOnDisk settings;
        settings.write(SettingsOnDisk::complete());
        constexpr long long week = 604800;
        // The half second keeps every tick midway between two whole seconds, so the rounding of
        // times held as fractions of a day cannot tip a count. The first tick has 604799.5 seconds
        // left and shows 604799.
        const DateTime start = end - (week - 0.5) / datetime::secondsPerDay;
        TestClock clock(start);
        TForm1 form;
        form.show();
        for (long long tick = 0; tick < week; ++tick) {
            // Computed from the start each time: adding a second 604800 times would pile up
            // rounding errors.
            clock.set(start + static_cast<double>(tick) / datetime::secondsPerDay);
            form.Timer1Timer();
            const long long left = week - 1 - tick;
            if (form.Label14->caption() != textFromWholeSeconds(left))
                QFAIL(qPrintable(
                    QStringLiteral("tick %1 shows %2").arg(tick).arg(QString::fromStdString(form.Label14->caption()))));
            // The timer has to run through tick 604798, with 1 second left, and be off at tick
            // 604799, where 0 are left and the end text takes over.
            if (form.Timer1->isEnabled() != (left > 0))
                QFAIL(
                    qPrintable(QStringLiteral("tick %1: the end came %2").arg(tick).arg(left > 0 ? "early" : "late")));
        }
        QVERIFY(form.Label14->isHidden());
        QCOMPARE(form.Label2->caption(), std::string("高考加油\r\n金榜题名"));
    }

    void badFilesGiveTheirOutcomeAndStayUnchanged_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("loadingFails");
        // What the tick's report must hold, in Chinese: the keys and values as stored.
        QTest::addColumn<QStringList>("tickError");

        // With no end date or time stored, the report has to name both missing keys.
        const QStringList noEnd{"结束时间无法读取", "缺少 shijian_1end", "缺少 shijian_2end"};
        auto bytes = [](const std::string& text) { return QByteArray::fromStdString(text); };
        QTest::newRow("empty") << QByteArray() << "biaoti_text" << true << noEnd;
        QTest::newRow("random bytes") << bytes(randomBytes(4096, 1)) << "biaoti_text" << true << noEnd;
        // No line break parts the NULs from [canshu], and the valid keys after them are expected
        // to stay unread. The 60 KB row below has a break there, and its title is read.
        QTest::newRow("NUL bytes") << bytes(std::string(1000, '\0') + validFileWith({})) << "biaoti_text" << true
                                   << noEnd;
        QTest::newRow("60 KB") << bytes(std::string(60 << 10, 'x') + "\r\n" + validFileWith({})) << "距离高考\r\n还有"
                               << false << QStringList();
        // Of 60000 characters the title keeps the first 2047, and neither the start nor a tick
        // complains.
        QTest::newRow("long line") << bytes(validFileWith({{"biaoti_text", std::string(60000, 'a')}}))
                                   << QString(2047, 'a') << false << QStringList();
        QTest::newRow("bad code page 936") << bytes(validFileWith({}) + "biaoti_endtext=\xFF\xFE\x81\r\n")
                                           << "距离高考\r\n还有" << false << QStringList();
        // 2147483648 is one more than a signed 32-bit number holds. Loading reports it, yet the
        // title is still shown and the ticks still count; the next row's limits themselves load
        // without a message.
        QTest::newRow("beyond 32 bits") << bytes(validFileWith({{"biaoti_size", "2147483648"}})) << "距离高考\r\n还有"
                                        << true << QStringList();
        QTest::newRow("32-bit limits") << bytes(validFileWith({{"biaoti_size", "-2147483648"},
                                                               {"biaoti_top", "2147483647"},
                                                               {"shijian_size", "0"},
                                                               {"shijian_top", "-5"}}))
                                       << "距离高考\r\n还有" << false << QStringList();
        QTest::newRow("no color") << bytes(validFileWith({{"biaoti_color", "536870911"}})) << "距离高考\r\n还有"
                                  << false << QStringList();
        QTest::newRow("date before the picker's range")
            << bytes(validFileWith({{"shijian_1end", "1500/1/1"}})) << "距离高考\r\n还有" << true << QStringList();
        // About 68 and a half years after the test's clock. Loading accepts the date, and the tick
        // reports it with the stored key and value, the reason and what to choose instead.
        QTest::newRow("68 years away") << bytes(validFileWith({{"shijian_1end", "2095/6/1"}})) << "距离高考\r\n还有"
                                       << false
                                       << QStringList{"shijian_1end=2095/6/1", "距今 68 年以上", "选择 2095年"};
    }

    void badFilesGiveTheirOutcomeAndStayUnchanged()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, title);
        QFETCH(bool, loadingFails);
        QFETCH(QStringList, tickError);
        SettingsOnDisk settings;
        writeRaw(contents.toStdString());
        TestClock clock(moment(2026, 12, 15, 10));
        // Made before the form so that the start's message is caught as well.
        MessageBoxAnswerer answerer;
        TForm1 form;
        form.show();
        // Resized after the labels were first placed, so that the centring checked below has to
        // come from a later tick.
        form.resize(1000, 700);
        QCOMPARE(QString::fromStdString(form.Label2->caption()), title);
        // The start's message, and the reports of the ticks, from the first one on once the window is
        // on screen.
        if (tickError.isEmpty())
            QCOMPARE(answerer.seen.size(), std::size_t(loadingFails));
        else
            QTRY_VERIFY(answerer.seen.size() > std::size_t(loadingFails));
        // The index skips the start's message where there is one: with loadingFails true the first
        // tick's report is seen[1], otherwise seen[0].
        for (const QString& part : tickError)
            QVERIFY2(answerer.seen[std::size_t(loadingFails)].text.contains(part),
                     qPrintable(answerer.seen[std::size_t(loadingFails)].text));
        // Ticks that cannot count keep the display's shape: the placeholder, both labels centred.
        if (!countsDown(EndDateText, EndTimeText)) {
            QCOMPARE(form.Label14->caption(), std::string("--天--小时--分--秒"));
            // Centred again at the next tick across the window's new width.
            QTRY_COMPARE(form.Label2->x(), (form.width() - form.Label2->width()) / 2);
        }
        // Neither the start nor the ticks may write the file back, however little of it could be
        // read.
        QCOMPARE(QByteArray::fromStdString(settings.bytes()), contents);
    }

    void hugeAndNegativeLooksAreAppliedAsStored()
    {
        SettingsOnDisk settings;
        settings.write(
            SettingsOnDisk::complete({{"biaoti_size", "-40"}, {"shijian_size", "0"}, {"biaoti_top", "-300"}}));
        TForm1 form;
        form.show();
        form.preparePanel();
        form.resize(1000, 700);
        QCOMPARE(form.Label2->fontSize(), -40);
        QCOMPARE(form.Label14->fontSize(), 0);
        // Drawn whole at the top edge; the file's top is kept.
        QCOMPARE(form.Label2->y(), 0);
        // y() is where the label stands, top() the stored value: the first is held at the edge,
        // the second stays -300.
        QCOMPARE(form.Label2->top(), -300);
        QCOMPARE(form.RzSpinner1->value(), 0);
        QVERIFY(!form.grab().isNull());
    }

    // Each glyph drawn at size 1000 is a picture of megabytes: kept for every character of a
    // long title, they would take gigabytes.
    void manyLargeCharactersTakeBoundedMemory_data()
    {
        QTest::addColumn<int>("titleSize");
        QTest::addColumn<int>("countdownSize");
        QTest::addColumn<int>("characters");
        QTest::newRow("1000 characters at the spinner's largest size") << 1000 << 48 << 1000;
        QTest::newRow("the countdown at 10000") << 72 << 10000 << 8;
    }

    void manyLargeCharactersTakeBoundedMemory()
    {
        QFETCH(int, titleSize);
        QFETCH(int, countdownSize);
        QFETCH(int, characters);
        std::string title;
        // Consecutive code points, so no glyph repeats and none can be reused. In code page 936
        // each takes two bytes: 1000 make 2000, under the 2047 at which the long line row is cut.
        for (int index = 0; index < characters; ++index)
            utf8text::append(title, static_cast<char32_t>(U'一' + index));
        SettingsOnDisk settings;
        settings.write(SettingsOnDisk::complete({{"biaoti_text", title},
                                                 {"biaoti_size", std::to_string(titleSize)},
                                                 {"shijian_size", std::to_string(countdownSize)}}));
        const std::uint64_t before = residentBytes();
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.Timer1Timer();
        // Grabbing paints the whole window, so the glyphs are drawn before the memory is measured,
        // with the form still alive.
        QVERIFY(!form.grab().isNull());
        // Two caches of 4 MB each, the window's own pixels, and what Qt and the fonts take.
        // Memory an earlier row let go may leave the process smaller than before: no growth.
        const std::uint64_t after = residentBytes();
        // Both numbers are unsigned: without the comparison a smaller process would wrap round to
        // an enormous growth.
        const std::uint64_t grown = after > before ? after - before : 0;
        QVERIFY2(grown < 96u << 20, qPrintable(QStringLiteral("%1 MB").arg(grown >> 20)));
        QCOMPARE(form.Label2->caption(), title);
    }
};

APPLICATION_TEST_MAIN(RobustnessTest)
#include "RobustnessTest.moc"
