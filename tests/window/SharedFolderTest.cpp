// Boards that take their settings and picture from a shared folder that zy/opt.ini names: they
// start from it and keep a copy, follow its changes while they run, start from the copy and say
// nothing while it cannot be reached, hold up nothing while it does not answer, and save to it.
// Under Wine the folder is a share, \\ombrik\倒计时, which Wine finds in its prefix.
#include "support/ApplicationMain.h"
#include "WindowTestSupport.h"
#include "support/TestClock.h"
#include "core/countdown/Countdown.h"
#include "core/settings/Settings.h"
#include "core/text/Text.h"
#include "window/Unit1.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <optional>
#include <set>
#include <thread>

namespace fs = std::filesystem;

namespace {

// A change shows within this many milliseconds.
constexpr int followLimit = 10000;
// A new picture within this many: it is taken once a second look finds it as the first did, and
// under Wine on a loaded machine the looks themselves wait.
constexpr int pictureLimit = 30000;

// The shared settings: all twelve keys, with `changes` over them.
SettingsOnDisk::Keys sharedKeys(const SettingsOnDisk::Keys& changes = {})
{
    SettingsOnDisk::Keys all = {{"biaoti_text", "共享标题"}, {"shijian_1end", "2031/6/7"}};
    all.insert(all.end(), changes.begin(), changes.end());
    return SettingsOnDisk::complete(all);
}

void writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string readFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

QString qtPath(const fs::path& path)
{
    return QString::fromStdU16String(path.u16string());
}

// The picture of one colour that the shared folder holds.
void writePicture(const fs::path& path, QColor colour)
{
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(colour);
    QVERIFY(picture.save(qtPath(path), "PNG"));
}

// The folder the boards share, as zy/opt.ini names it, and where it is on this machine's disk.
class SharedFolder {
public:
    SharedFolder()
    {
        fs::remove_all(disk().parent_path());
        fs::create_directories(disk());
    }
    ~SharedFolder()
    {
        std::error_code ignored;
        fs::permissions(disk() / "opt.ini", fs::perms::owner_write, fs::perm_options::add, ignored);
        fs::remove_all(disk().parent_path(), ignored);
    }
    SharedFolder(const SharedFolder&) = delete;
    SharedFolder& operator=(const SharedFolder&) = delete;

#ifdef _WIN32
    // Wine takes \\SERVER\SHARE for the folder dosdevices/unc/SERVER/SHARE of its prefix, which the
    // test's runner keeps beside the program's folder.
    static fs::path disk()
    {
        return (programfolder::path() / ".." / "prefix" / "dosdevices" / "unc" / "ombrik" / u8"倒计时")
            .lexically_normal();
    }
    static std::string named()
    {
        return "\\\\ombrik\\倒计时";
    }
#else
    static fs::path disk()
    {
        return programfolder::path() / "shares" / u8"倒计时";
    }
    static std::string named()
    {
        const std::u8string name = disk().u8string();
        return std::string(name.begin(), name.end());
    }
#endif
    static fs::path settings()
    {
        return disk() / "opt.ini";
    }
    static fs::path picture()
    {
        return disk() / u8"背景.png";
    }

    void write(const SettingsOnDisk::Keys& keys) const
    {
        writeFile(settings(), SettingsOnDisk::bytesOf(keys));
    }

    // Out of reach as a folder renamed on its server is, and back.
    void takeAway() const
    {
        fs::rename(disk(), away());
    }
    void bringBack() const
    {
        fs::rename(away(), disk());
    }

private:
    static fs::path away()
    {
        return disk().parent_path() / "away";
    }
};

// A board whose zy/opt.ini names the shared folder and holds `localKeys` besides.
void nameTheFolder(const SettingsOnDisk& local, SettingsOnDisk::Keys localKeys = {})
{
    localKeys.insert(localKeys.begin(), {settingskeys::sharedFolder, SharedFolder::named()});
    local.write(localKeys);
}

// Makes the shared folder one that does not answer, as a share whose server has stopped, and
// answering again: a mount whose requests are never answered, over the folder. Under Wine the
// test's runner makes it at the test's word (tests/windows/with-hanging-share.sh).
class HangingMount {
public:
    HangingMount() = default;
    HangingMount(const HangingMount&) = delete;
    HangingMount& operator=(const HangingMount&) = delete;

#ifdef _WIN32
    ~HangingMount()
    {
        end();
    }

    // False where no mount may be made here.
    bool start()
    {
        started = word("hang", "hanging", "cannot-hang");
        return started;
    }

    bool end()
    {
        return !std::exchange(started, false) || word("answer", "answering", nullptr);
    }

private:
    // Leaves `said` for the runner, and waits for its answer.
    static bool word(const char* said, const char* yes, const char* no)
    {
        const fs::path folder = programfolder::path();
        std::ofstream(folder / said).put('\n');
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 20000) {
            for (const char* answer : {yes, no}) {
                if (answer && fs::remove(folder / answer))
                    return answer == yes;
            }
            QTest::qWait(50);
        }
        return false;
    }

    bool started = false;
#else
    ~HangingMount()
    {
        end();
    }

    bool start()
    {
        process.start(QStringLiteral(OMBRIK_HANGING_MOUNT), {qtPath(SharedFolder::disk())});
        return process.waitForStarted() && process.waitForReadyRead(5000);
    }

    bool end()
    {
        if (process.state() == QProcess::NotRunning)
            return true;
        process.terminate();
        return process.waitForFinished();
    }

private:
    QProcess process;
#endif
};

#ifndef _WIN32
// The shared folder's files behind a mount that answers nothing while held, as a share whose server
// stopped, and whose files but opt.ini cannot be read while failing, as a share whose disk fails.
class SlowShare {
public:
    SlowShare()
    {
        fs::rename(SharedFolder::disk(), source());
        fs::create_directory(SharedFolder::disk());
    }
    ~SlowShare()
    {
        hold(false);
        process.terminate();
        process.waitForFinished();
    }
    SlowShare(const SlowShare&) = delete;
    SlowShare& operator=(const SlowShare&) = delete;

    // False where no mount may be made here.
    bool start()
    {
        process.start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral(OMBRIK_SLOW_SHARE), qtPath(source()), qtPath(SharedFolder::disk()),
                       qtPath(flag("hold")), qtPath(flag("fail"))});
        return process.waitForStarted() && process.waitForReadyRead(5000);
    }
    void hold(bool on) const { set(flag("hold"), on); }
    void fail(bool on) const { set(flag("fail"), on); }

    static fs::path source() { return SharedFolder::disk().parent_path() / "source"; }

private:
    static fs::path flag(const char* name) { return SharedFolder::disk().parent_path() / name; }
    static void set(const fs::path& path, bool on)
    {
        if (on)
            std::ofstream(path).put('\n');
        else
            fs::remove(path);
    }

    QProcess process;
};
#endif

// A board whose zy/opt.ini names the shared folder, which holds the shared settings.
struct SharedBoard {
    SharedBoard()
    {
        nameTheFolder(local);
        shared.write(sharedKeys());
    }

    SettingsOnDisk local;
    SharedFolder shared;
};

fs::path copyFolder()
{
    return SettingsOnDisk::folder() / "gongxiang";
}

// Makes the follower look now, twice, and gives it the time to hand on what it saw.
void lookTwice(TForm1& form)
{
    for (int look = 0; look < 2; ++look) {
        for (int second = 0; second < 3; ++second)
            form.Timer1->onTimer();
        QTest::qWait(400);
    }
}

// Whether the countdown changed each second for `seconds` seconds of the clock.
bool ticksOn(const TForm1& form, int seconds)
{
    std::set<std::string> shown;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < seconds * qint64{1000}) {
        shown.insert(form.Label14->caption());
        QTest::qWait(50);
    }
    return static_cast<int>(shown.size()) >= seconds;
}

QRgb backgroundColour(TForm1& form)
{
    return form.grab().toImage().pixel(2, 2);
}

std::string shippedTitle()
{
    QFile shipped(QStringLiteral(":/opt.ini"));
    shipped.open(QIODevice::ReadOnly);
    const QByteArray bytes = shipped.readAll();
    return text::expandLineBreaks(
        Settings("opt.ini", std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())))
            .read(settingskeys::titleText));
}

} // namespace

class SharedFolderTest : public QObject {
    Q_OBJECT

private slots:
    void init() { fs::remove_all(copyFolder()); }

    void startsFromTheSharedFolderAndKeepsACopy()
    {
        const SharedBoard board;
        const std::string localBytes = board.local.bytes();
        board.shared.write(sharedKeys({{"biaoti_size", "40"}}));
        writePicture(SharedFolder::picture(), Qt::red);
        MessageBoxAnswerer answerer;
        TForm1 form;
        form.resize(320, 240);
        form.show();
        form.preparePanel();
        QCOMPARE(form.Label2->caption(), std::string("共享标题"));
        QCOMPARE(form.Label2->fontSize(), 40);
        QCOMPARE(form.Edit1->text(), QStringLiteral("共享标题"));
        QCOMPARE(form.RzSpinner1->value(), 40);
        QCOMPARE(EndDateText, std::string("2031/6/7"));
        QTRY_COMPARE(form.Image1->pictureInUse().schoolFile, std::string("背景.png"));
        QCOMPARE(backgroundColour(form), QColor(Qt::red).rgb());
        QCOMPARE(readFile(copyFolder() / "opt.ini"), readFile(SharedFolder::settings()));
        QCOMPARE(readFile(copyFolder() / u8"背景.png"), readFile(SharedFolder::picture()));
        QCOMPARE(board.local.bytes(), localBytes);
        QVERIFY(answerer.seen.empty());
    }

    // Title, looks, end moment and picture, changed in the shared folder, show on the running
    // board; an end moment that has passed shows the end text, and a new one counts down again.
    void followsTheChangesOfTheSharedFolder()
    {
        const SharedBoard board;
        writePicture(SharedFolder::picture(), Qt::red);
        MessageBoxAnswerer answerer;
        TForm1 form;
        form.resize(320, 240);
        form.show();
        form.preparePanel();
        QTRY_COMPARE(backgroundColour(form), QColor(Qt::red).rgb());

        board.shared.write(
            sharedKeys({{"biaoti_text", "新的**标题"}, {"biaoti_color", "65280"}, {"shijian_top", "120"}}));
        writePicture(SharedFolder::picture(), Qt::blue);
        QTRY_COMPARE_WITH_TIMEOUT(form.Label2->caption(), std::string("新的\r\n标题"), followLimit);
        QCOMPARE(form.Label2->fontColor(), 65280);
        QCOMPARE(form.Label14->top(), 120);
        QCOMPARE(form.Edit1->text(), QStringLiteral("新的**标题"));
        QTRY_COMPARE_WITH_TIMEOUT(backgroundColour(form), QColor(Qt::blue).rgb(), pictureLimit);

        board.shared.write(sharedKeys({{"shijian_1end", "2020/6/7"}}));
        QTRY_COMPARE_WITH_TIMEOUT(form.Label2->caption(), std::string("高考加油\r\n金榜题名"), followLimit);
        QVERIFY(form.Label14->isHidden());
        board.shared.write(sharedKeys({{"shijian_1end", "2032/6/7"}}));
        QTRY_VERIFY_WITH_TIMEOUT(form.Label14->isVisible(), followLimit);
        QCOMPARE(form.Label2->caption(), std::string("共享标题"));
        QVERIFY(ticksOn(form, 3));
        QVERIFY(answerer.seen.empty());
    }

    // The panel is made at its first opening, from the settings shown then: a change followed
    // before shows in its editors, and filling them moves no label.
    void aPanelFirstOpenedAfterAChangeShowsIt()
    {
        const SharedBoard board;
        MessageBoxAnswerer answerer;
        TForm1 form;
        form.resize(320, 240);
        form.show();
        board.shared.write(sharedKeys({{"biaoti_text", "新标题"}, {"biaoti_top", "1500"}, {"shijian_top", "-20"}}));
        QTRY_COMPARE_WITH_TIMEOUT(form.Label2->caption(), std::string("新标题"), followLimit);
        QVERIFY(!form.GroupBox1);
        form.Label2DblClick();
        QVERIFY(form.GroupBox1->isVisible());
        QCOMPARE(form.Edit1->text(), QStringLiteral("新标题"));
        QCOMPARE(form.RzSpinner3->value(), 1000);
        QCOMPARE(form.Label2->top(), 1500);
        QCOMPARE(form.Label14->top(), -20);
        QVERIFY(answerer.seen.empty());
    }

    void handWrittenFormsAreTaken_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("a time without seconds") << "shijian_2end"
                                                << "9:00";
        QTest::newRow("the Chinese date") << "shijian_1end"
                                          << "2031年6月7日";
        QTest::newRow("a date with dots") << "shijian_1end"
                                          << "2031.6.7";
        QTest::newRow("a date with dashes") << "shijian_1end"
                                            << "2031-6-7";
        QTest::newRow("blanks around it") << "shijian_2end"
                                          << "  9:00:00  ";
    }

    // What a teacher writes by hand into the shared file, in forms a save would not write.
    void handWrittenFormsAreTaken()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        const SharedBoard board;
        board.shared.write(sharedKeys({{"biaoti_text", "手写"}, {key.toStdString(), value.toStdString()}}));
        MessageBoxAnswerer answerer;
        TForm1 form;
        form.resize(320, 240);
        form.show();
        form.preparePanel();
        QCOMPARE(form.Label2->caption(), std::string("手写"));
        QCOMPARE(countdown::endMoment(EndDateText, EndTimeText), moment(2031, 6, 7, 9));
        const DateTimeFormat& forms = DateTimeFormat::user();
        QCOMPARE(forms.formatDate(form.DateTimePicker1->value()), forms.formatDate(moment(2031, 6, 7)));
        QCOMPARE(forms.formatTime(form.DateTimePicker2->value()), forms.formatTime(moment(1899, 12, 30, 9)));
        QVERIFY(answerer.seen.empty());
    }

    // A line that names the shared settings file means its folder.
    void aLineNamingTheSharedFileIsFollowed()
    {
        SettingsOnDisk local;
        const SharedFolder shared;
#ifdef _WIN32
        const std::string file = SharedFolder::named() + "\\opt.ini";
#else
        const std::string file = SharedFolder::named() + "/opt.ini";
#endif
        local.write({{settingskeys::sharedFolder, file}});
        shared.write(sharedKeys({{"biaoti_text", "文件名也行"}}));
        MessageBoxAnswerer answerer;
        TForm1 form;
        form.resize(320, 240);
        form.show();
        QCOMPARE(form.Label2->caption(), std::string("文件名也行"));
        QVERIFY(answerer.seen.empty());
    }

    // The panel names where the settings come from: the local file, or the shared folder, read
    // how long ago, with the mistake its file holds once it holds one; and the picture's line that
    // the picture comes from there. No box says any of it.
    // A picture copied slowly into the share (in 16 pieces over 8 s, as over a school's network)
    // takes the old one's place in one step: sampled every 40 ms, the background is the old
    // picture, then the new one, never black or the built-in picture between them.
    void aPictureCopiedInSlowlyReplacesTheOldInOneStep()
    {
        const SharedBoard board;
        writePicture(SharedFolder::picture(), Qt::red);
        TForm1 form;
        form.resize(320, 240);
        form.show();
        QTRY_COMPARE(backgroundColour(form), QColor(Qt::red).rgb());
        QImage blue(640, 360, QImage::Format_RGB32);
        blue.fill(Qt::blue);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(blue.save(&buffer, "BMP"));
        std::thread copier([&bytes] {
            std::ofstream file(SharedFolder::picture(), std::ios::binary | std::ios::trunc);
            const qsizetype piece = (bytes.size() + 15) / 16;
            for (qsizetype at = 0; at < bytes.size(); at += piece) {
                file.write(bytes.constData() + at, std::min(piece, bytes.size() - at));
                file.flush();
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
            }
        });
        QString fault;
        std::optional<qint64> turnedBlueAt;
        QElapsedTimer watched;
        watched.start();
        // Until the new picture has stayed for two seconds, or for as long as a picture may take.
        while (watched.elapsed() < 8000 + pictureLimit && fault.isEmpty() &&
               !(turnedBlueAt && watched.elapsed() - *turnedBlueAt > 2000)) {
            const QRgb shown = backgroundColour(form);
            if (shown == QColor(Qt::blue).rgb())
                turnedBlueAt = turnedBlueAt.value_or(watched.elapsed());
            else if (shown != QColor(Qt::red).rgb() || turnedBlueAt)
                fault = QStringLiteral("at %1 ms: %2").arg(watched.elapsed()).arg(QColor(shown).name());
            QTest::qWait(40);
        }
        copier.join();
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QVERIFY(turnedBlueAt);
    }

    // The file server stamps the shared file by its own clock: a board more than a minute behind
    // that is wrong for certain, and says so under the countdown until the stamp is not ahead.
    void aClockBehindTheSharedFileIsSaid()
    {
        const SharedBoard board;
        fs::last_write_time(SharedFolder::settings(), fs::file_time_type::clock::now() + std::chrono::minutes(10));
        TForm1 form;
        form.show();
        form.preparePanel();
        QTRY_VERIFY_WITH_TIMEOUT(form.Label18->isVisible(), followLimit);
        const QString line = QString::fromStdString(form.Label18->caption());
        QVERIFY2(line.contains("时钟") && line.contains("本机慢 9 分"), qPrintable(line));
        QVERIFY(form.Label17->text().endsWith("本机时钟不对"));

        fs::last_write_time(SharedFolder::settings(), fs::file_time_type::clock::now() - std::chrono::minutes(1));
        lookTwice(form);
        QTRY_VERIFY_WITH_TIMEOUT(form.Label18->isHidden(), followLimit);
        QCOMPARE(form.Label17->text(), QStringLiteral("计时按本机时钟"));
    }

    void thePanelSaysWhereTheSettingsComeFrom()
    {
        {
            SettingsOnDisk local;
            local.write(SettingsOnDisk::complete());
            TForm1 form;
            form.show();
            form.preparePanel();
            QCOMPARE(form.Label16->text(), "设置来源：本机 " + nativePath(SettingsOnDisk::path()));
        }
        const SharedBoard board;
        writePicture(SharedFolder::picture(), Qt::red);
        MessageBoxAnswerer answerer;
        TForm1 form;
        form.resize(320, 240);
        form.show();
        form.preparePanel();
        const QString folder = QString::fromStdString(SharedFolder::named());
        QVERIFY2(form.Label16->text().startsWith("设置来源：共享文件夹 " + folder + "（"),
                 qPrintable(form.Label16->text()));
        QVERIFY2(form.Label16->text().endsWith("秒前读取）"), qPrintable(form.Label16->text()));
        QTRY_COMPARE(form.Label15->text(), QStringLiteral("背景图片：背景.png（来自共享文件夹）"));

        board.shared.write(sharedKeys({{"biaoti_text", "有错的标题"}, {"shijian_2end", "9点"}}));
        QTRY_VERIFY_WITH_TIMEOUT(form.Label16->text().contains("shijian_2end=9点"), followLimit);
        QVERIFY2(form.Label16->text().endsWith("，显示的是上次正确的设置"), qPrintable(form.Label16->text()));
        QCOMPARE(form.Label2->caption(), std::string("共享标题"));
        board.shared.write(sharedKeys({{"biaoti_text", "改好了"}}));
        QTRY_COMPARE_WITH_TIMEOUT(form.Label2->caption(), std::string("改好了"), followLimit);
        QVERIFY2(!form.Label16->text().contains("有错"), qPrintable(form.Label16->text()));
        QVERIFY(answerer.seen.empty());
    }

    // A line appended from a Linux shell, in UTF-8, to the code page 936 file: the reading that
    // names a folder there is the one followed.
    void aLineInTheOtherEncodingIsFollowed()
    {
        SettingsOnDisk local;
        local.write(SettingsOnDisk::complete({{"biaoti_text", "本机标题"}}));
        std::ofstream(SettingsOnDisk::path(), std::ios::binary | std::ios::app)
            << "gongxiang_mulu=" << SharedFolder::named() << "\r\n";
        const SharedFolder shared;
        shared.write(sharedKeys({{"biaoti_text", "共享的标题"}}));
        MessageBoxAnswerer answerer;
        TForm1 form;
        form.resize(320, 240);
        form.show();
        form.preparePanel();
        QCOMPARE(form.Label2->caption(), std::string("共享的标题"));
        const QString folder = QString::fromStdString(SharedFolder::named());
        QVERIFY2(form.Label16->text().startsWith("设置来源：共享文件夹 " + folder + "（"),
                 qPrintable(form.Label16->text()));
        QVERIFY(answerer.seen.empty());
    }

    void whatCannotBeAppliedIsNotApplied_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("caught half-written") << "half";
        QTest::newRow("a colour that is no number") << "colour";
        QTest::newRow("an end date that cannot be read") << "date";
        QTest::newRow("an end the countdown cannot count to") << "far";
        QTest::newRow("emptied") << "empty";
        QTest::newRow("a folder in its place") << "folder";
    }

    // The display keeps what it shows and says nothing; the next good file shows.
    void whatCannotBeAppliedIsNotApplied()
    {
        QFETCH(QString, kind);
        const SharedBoard board;
        MessageBoxAnswerer answerer;
        TForm1 form;
        form.show();
        const std::string good = readFile(SharedFolder::settings());
        if (kind == "half")
            writeFile(SharedFolder::settings(),
                      SettingsOnDisk::bytesOf(sharedKeys({{"biaoti_text", "半截"}})).substr(0, 150));
        else if (kind == "colour")
            board.shared.write(sharedKeys({{"biaoti_text", "坏的"}, {"biaoti_color", "黄色"}}));
        else if (kind == "date")
            board.shared.write(sharedKeys({{"biaoti_text", "坏的"}, {"shijian_1end", "2031/13/45"}}));
        else if (kind == "far")
            board.shared.write(sharedKeys({{"biaoti_text", "坏的"}, {"shijian_1end", "2200/1/1"}}));
        else if (kind == "empty")
            writeFile(SharedFolder::settings(), "");
        else {
            fs::remove(SharedFolder::settings());
            fs::create_directory(SharedFolder::settings());
        }
        lookTwice(form);
        QCOMPARE(form.Label2->caption(), std::string("共享标题"));
        QCOMPARE(EndDateText, std::string("2031/6/7"));
        QCOMPARE(readFile(copyFolder() / "opt.ini"), good);
        QVERIFY(answerer.seen.empty());

        fs::remove_all(SharedFolder::settings());
        board.shared.write(sharedKeys({{"biaoti_text", "好的"}}));
        QTRY_COMPARE_WITH_TIMEOUT(form.Label2->caption(), std::string("好的"), followLimit);
        QVERIFY(answerer.seen.empty());
    }

    // A year mistyped in the shared file before the boards start: none of them shows it, keeps it
    // as its last copy, or stands with a box until someone closes it.
    void anEndTooFarIsNotShownAtTheStart()
    {
        const SharedBoard board;
        board.shared.write(sharedKeys({{"biaoti_text", "坏的"}, {"shijian_1end", "2200/1/1"}}));
        MessageBoxAnswerer answerer;
        TForm1 form;
        form.show();
        QVERIFY(form.Label2->caption() != "坏的");
        QVERIFY(ticksOn(form, 4));
        QVERIFY(!fs::exists(copyFolder() / "opt.ini"));
        QVERIFY(answerer.seen.empty());
    }

    // Renamed on its server: the board ticks on without a word, and follows once it is back.
    void aFolderOutOfReachHoldsNothingUp()
    {
        const SharedBoard board;
        MessageBoxAnswerer answerer;
        TForm1 form;
        form.show();
        board.shared.takeAway();
        QVERIFY(ticksOn(form, 4));
        QCOMPARE(form.Label2->caption(), std::string("共享标题"));
        board.shared.bringBack();
        board.shared.write(sharedKeys({{"biaoti_text", "回来了"}}));
        QTRY_COMPARE_WITH_TIMEOUT(form.Label2->caption(), std::string("回来了"), followLimit);
        QVERIFY(answerer.seen.empty());
    }

    // A server that stopped answering: every look into the folder waits. The board ticks on, a
    // board started meanwhile shows the last copy, and both follow once it answers again.
    void aFolderThatDoesNotAnswerHoldsNothingUp()
    {
        const SharedBoard board;
        MessageBoxAnswerer answerer;
        TForm1 form;
        form.show();
        form.preparePanel();
        HangingMount hanging;
        if (!hanging.start())
            QSKIP("no file system may be mounted here");
        lookTwice(form);
        QVERIFY(ticksOn(form, 4));
        // A save waits for the folder no longer than the user would, and says so.
        form.RzButton1Click();
        QVERIFY(ticksOn(form, 4));
        QTRY_COMPARE_WITH_TIMEOUT(answerer.seen.size(), std::size_t(1), 15000);
        QVERIFY2(answerer.seen[0].text.contains(QStringLiteral("无法访问")), qPrintable(answerer.seen[0].text));
        answerer.seen.clear();

        TForm1 second;
        second.show();
        QCOMPARE(second.Label2->caption(), std::string("共享标题"));
        QVERIFY(ticksOn(second, 2));

        QVERIFY(hanging.end());
        board.shared.write(sharedKeys({{"biaoti_text", "又能读了"}}));
        QTRY_COMPARE_WITH_TIMEOUT(form.Label2->caption(), std::string("又能读了"), followLimit);
        QTRY_COMPARE_WITH_TIMEOUT(second.Label2->caption(), std::string("又能读了"), followLimit);
        QVERIFY(answerer.seen.empty());
    }

#ifndef _WIN32
    // A share that stops answering while a save is under way, and answers again once the board has
    // said that nothing was saved: the save does not land afterwards on every board.
    void aSaveGivenUpNeverLandsLater()
    {
        const SharedBoard board;
        SlowShare share;
        if (!share.start())
            QSKIP("no file system may be mounted here");
        const std::string before = readFile(share.source() / "opt.ini");
        MessageBoxAnswerer answerer;
        {
            TForm1 form;
            form.show();
            form.preparePanel();
            QCOMPARE(form.Label2->caption(), std::string("共享标题"));
            form.Edit1->setText(QStringLiteral("说了没保存"));
            share.hold(true);
            form.RzButton1Click();
            QTRY_COMPARE_WITH_TIMEOUT(answerer.seen.size(), std::size_t(1), 15000);
            share.hold(false);
            const QString text = answerer.seen[0].text;
            // Time for the save to land, had it gone on.
            QTest::qWait(3000);
            if (text.contains(QStringLiteral("本机没有保存任何设置")))
                QCOMPARE(readFile(share.source() / "opt.ini"), before);
            else
                QVERIFY2(text.contains(QStringLiteral("可能已经保存")), qPrintable(text));
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(share.source()))
            QVERIFY2(entry.path().filename().string().find(".new-") == std::string::npos, entry.path().c_str());
    }

    // The share's disk fails as the board starts, then is mended: the picture's copy that failed is
    // made at a later look, though the picture has not changed.
    void aPictureCopyThatFailedIsMadeLater()
    {
        const SharedBoard board;
        writePicture(SharedFolder::picture(), Qt::green);
        SlowShare share;
        share.fail(true);
        if (!share.start())
            QSKIP("no file system may be mounted here");
        MessageBoxAnswerer answerer;
        TForm1 form;
        form.show();
        lookTwice(form);
        QVERIFY(!fs::exists(copyFolder() / u8"背景.png"));
        share.fail(false);
        lookTwice(form);
        QCOMPARE(readFile(copyFolder() / u8"背景.png"), readFile(share.source() / u8"背景.png"));
        QVERIFY(answerer.seen.empty());
    }
#endif

    void aStartWithoutTheFolderShowsTheLastCopy_data()
    {
        QTest::addColumn<bool>("copied");
        QTest::addColumn<QStringList>("localKeys"); // key=value, beside the folder's name
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("source"); // as the panel's line begins
        QTest::newRow("the last copy") << true << QStringList{} << "共享标题"
                                       << "设置来源：上次的副本（共享文件夹 ";
        QTest::newRow("no copy: the local settings")
            << false << QStringList{"biaoti_text=本机标题", "biaoti_size=30",        "biaoti_color=255",
                                    "biaoti_fontname=",     "biaoti_top=10",         "shijian_size=30",
                                    "shijian_color=255",    "shijian_fontname=",     "shijian_top=200",
                                    "biaoti_endtext=完",    "shijian_1end=2031/6/7", "shijian_2end=9:00:00"}
            << "本机标题"
            << "设置来源：本机设置（共享文件夹 ";
        QTest::newRow("no copy, and only the folder's name")
            << false << QStringList{} << QString::fromStdString(shippedTitle())
            << "设置来源：随附的默认设置（共享文件夹 ";
    }

    // A board started while the network is not up yet says nothing.
    void aStartWithoutTheFolderShowsTheLastCopy()
    {
        QFETCH(bool, copied);
        QFETCH(QStringList, localKeys);
        QFETCH(QString, title);
        QFETCH(QString, source);
        const SharedBoard board;
        SettingsOnDisk::Keys keys;
        for (const QString& entry : localKeys)
            keys.emplace_back(entry.section(QLatin1Char('='), 0, 0).toStdString(),
                              entry.section(QLatin1Char('='), 1).toStdString());
        nameTheFolder(board.local, keys);
        if (copied) {
            TForm1 first;
            first.show();
            QCOMPARE(first.Label2->caption(), std::string("共享标题"));
        }
        board.shared.takeAway();
        MessageBoxAnswerer answerer;
        TForm1 form;
        form.show();
        form.preparePanel();
        QCOMPARE(QString::fromStdString(form.Label2->caption()), title);
        // Which stand-in shows, and why the folder is not read.
        const QString folder = QString::fromStdString(SharedFolder::named());
        QVERIFY2(form.Label16->text().startsWith(source + folder + " 无法访问："), qPrintable(form.Label16->text()));
        QVERIFY(ticksOn(form, 2));
        QVERIFY(answerer.seen.empty());
        board.shared.bringBack();
        QTRY_COMPARE_WITH_TIMEOUT(form.Label2->caption(), std::string("共享标题"), followLimit);
        QTRY_VERIFY_WITH_TIMEOUT(form.Label16->text().startsWith("设置来源：共享文件夹 " + folder + "（"), followLimit);
    }

    void aSaveThatCannotBeMadeSaysWhereTheSettingsLive_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("cause");
        QTest::newRow("read-only") << "read-only"
                                   << "共享设置只读";
        QTest::newRow("out of reach") << "away"
                                      << "无法访问";
    }

    void aSaveThatCannotBeMadeSaysWhereTheSettingsLive()
    {
        QFETCH(QString, kind);
        QFETCH(QString, cause);
        const SharedBoard board;
        const std::string localBytes = board.local.bytes();
        const std::string sharedBytes = readFile(SharedFolder::settings());
        MessageBoxAnswerer answerer;
        TForm1 form;
        form.show();
        form.preparePanel();
        if (kind == "read-only")
            fs::permissions(SharedFolder::settings(),
                            fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove);
        else
            board.shared.takeAway();
        form.Edit1->setText(QStringLiteral("保存不了"));
        form.RzButton1Click();
        QTRY_COMPARE_WITH_TIMEOUT(answerer.seen.size(), std::size_t(1), followLimit + 5000);
        const QString text = answerer.seen[0].text;
        QVERIFY2(text.startsWith(QStringLiteral("保存失败！请查验。\n")), qPrintable(text));
        QVERIFY2(text.contains(cause), qPrintable(text));
        QVERIFY2(text.contains(QString::fromStdString(SharedFolder::named())), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("本机没有保存任何设置")), qPrintable(text));
        QCOMPARE(board.local.bytes(), localBytes);
        if (kind == "away")
            board.shared.bringBack();
        QCOMPARE(readFile(SharedFolder::settings()), sharedBytes);
        QVERIFY(form.RzButton1->isEnabled());
    }

    // Without a shared folder the local file is followed: an IT person's edit shows within
    // seconds; one the panel could not take is said once, and not applied.
    void aHandEditedLocalFileIsFollowed()
    {
        SettingsOnDisk local;
        local.write(sharedKeys());
        MessageBoxAnswerer answerer;
        TForm1 form;
        form.show();
        local.write(sharedKeys({{"biaoti_text", "手改的"}, {"biaoti_size", "20"}}));
        QTRY_COMPARE_WITH_TIMEOUT(form.Label2->caption(), std::string("手改的"), followLimit);
        QCOMPARE(form.Label2->fontSize(), 20);

        local.write(sharedKeys({{"biaoti_text", "改坏的"}, {"biaoti_size", "大"}}));
        QTRY_COMPARE_WITH_TIMEOUT(answerer.seen.size(), std::size_t(1), followLimit);
        QVERIFY2(answerer.seen[0].text.contains(QStringLiteral("biaoti_size=大")), qPrintable(answerer.seen[0].text));
        lookTwice(form);
        QCOMPARE(answerer.seen.size(), std::size_t(1));
        QCOMPARE(form.Label2->caption(), std::string("手改的"));
        QVERIFY(!fs::exists(copyFolder()));

        local.write(sharedKeys({{"biaoti_text", "改好了"}}));
        QTRY_COMPARE_WITH_TIMEOUT(form.Label2->caption(), std::string("改好了"), followLimit);
    }

    // Edits that cannot be applied, one after another while nobody is there to close the box: one
    // box stands, not one over the other.
    void unusableEditsOpenOneBoxAtATime()
    {
        SettingsOnDisk local;
        local.write(sharedKeys());
        MessageBoxAnswerer answerer;
        answerer.hold(true);
        TForm1 form;
        form.show();
        std::size_t mostOpen = 0;
        for (int edit = 0; edit < 3; ++edit) {
            // Each a few looks after the one before, from inside the box's own loop once it is open.
            QTimer::singleShot(edit * 4000, [&local, edit] {
                local.write(sharedKeys({{"biaoti_size", "大" + std::to_string(edit)}}));
            });
        }
        QTimer::singleShot(13000, [&] {
            mostOpen = answerer.seen.size();
            answerer.hold(false);
        });
        QTest::qWait(14000);
        QCOMPARE(mostOpen, std::size_t(1));
    }
    // Two boards follow one share: the one that saves stays and shows the change, the other follows.
    void aSaveWritesTheSharedFile()
    {
        const SharedBoard board;
        const std::string localBytes = board.local.bytes();
        writeFile(SharedFolder::settings(), SettingsOnDisk::bytesOf(sharedKeys()) + "[other]\r\nkept=1\r\n");
        MessageBoxAnswerer answerer;
        TForm1 form;
        form.show();
        TForm1 other;
        other.show();
        form.Label2DblClick();
        form.Edit1->setText(QStringLiteral("保存到共享"));
        form.RzButton1Click();
        QTRY_COMPARE(answerer.seen.size(), std::size_t(1));
        QCOMPARE(answerer.seen[0].text, QStringLiteral("保存成功！"));
        QVERIFY(!Application::isTerminated());
        QVERIFY(form.GroupBox1->isHidden());
        QTRY_COMPARE_WITH_TIMEOUT(form.Label2->caption(), std::string("保存到共享"), followLimit);
        QTRY_COMPARE_WITH_TIMEOUT(other.Label2->caption(), std::string("保存到共享"), followLimit);
        const Settings saved(SharedFolder::settings(), readFile(SharedFolder::settings()));
        QCOMPARE(saved.read(settingskeys::titleText), std::string("保存到共享"));
        QVERIFY(readFile(SharedFolder::settings()).ends_with("[other]\r\nkept=1\r\n"));
        QCOMPARE(board.local.bytes(), localBytes);
    }
};

APPLICATION_TEST_MAIN(SharedFolderTest)
#include "SharedFolderTest.moc"
