#include "toolkit/settings/StatusFolder.h"
#include "support/TemporaryFolder.h"

#include <QProcess>
#include <QUrl>
#include <QTest>

#include <fstream>
#include <optional>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr std::chrono::seconds minute = 60s;

std::string readFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

BoardStatus board(const std::string& className, const std::string& mistake = {})
{
    BoardStatus status;
    status.className = className;
    status.computer = "PC-" + className;
    status.version = "2.0.0";
    status.source = "设置来源：共享文件夹 \\\\jiaowu-pc\\倒计时（3 秒前读取）";
    status.mistake = mistake;
    status.clock = "计时按时间服务器 jiaowu-pc：本机慢 3 分 12 秒";
    status.written = "2027-01-04 08:00:00";
    return status;
}

// The page as a browser builds it, its document printed back: text stays text (&lt;), markup
// that became an element shows as a tag. Under Wine, where no browser runs, the page as written.
QString domOf(const fs::path& page)
{
#ifdef _WIN32
    // Quotes in text, as a browser prints them back.
    return QString::fromStdString(readFile(page))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&#39;"), QStringLiteral("'"));
#else
    QProcess browser;
    browser.start(QStringLiteral("chromium"),
                  {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
                   QStringLiteral("--dump-dom"),
                   QUrl::fromLocalFile(QString::fromStdU16String(page.u16string())).toString()});
    browser.waitForFinished(60000);
    return QString::fromUtf8(browser.readAllStandardOutput());
#endif
}

} // namespace

class StatusFolderTest : public QObject {
    Q_OBJECT

private:
    std::optional<TemporaryFolder> share;
    fs::path folder;

    void setWrittenAgo(const std::string& name, std::chrono::seconds ago)
    {
        fs::last_write_time(folder / name, fs::file_time_type::clock::now() - ago);
    }

private slots:
    void init()
    {
        share.emplace();
        folder = *share / statusfolder::folderName;
        fs::create_directories(folder);
    }

    void cleanup() { share.reset(); }

    // Each board keeps its file; the page, rebuilt by one that finds it a minute old, shows all
    // of them by class name, one with a mistake marked, one unseen for three minutes offline.
    void thePageShowsEveryBoard()
    {
        statusfolder::report(folder, "b.txt", board("高三(2)班", "shijian_2end=9点 无法读取"), minute);
        statusfolder::report(folder, "a.txt", board("高三(1)班"), minute);
        const std::string first = readFile(folder / statusfolder::pageName);
        QVERIFY(first.find("高三(2)班") != std::string::npos);
        QVERIFY(first.find("高三(1)班") == std::string::npos); // built by b, a minute not passed

        setWrittenAgo(statusfolder::pageName, 2 * minute);
        setWrittenAgo("b.txt", 4 * minute);
        statusfolder::report(folder, "a.txt", board("高三(1)班"), minute);
        const QString dom = domOf(folder / statusfolder::pageName);
        QVERIFY2(!dom.isEmpty(), "headless Chromium printed nothing");
        const qsizetype one = dom.indexOf(QStringLiteral("<td>高三(1)班</td><td>正常</td>"));
        const qsizetype two = dom.indexOf(QStringLiteral("<td>高三(2)班</td><td>离线</td>"));
        QVERIFY2(one >= 0 && two > one, qPrintable(dom));
        QVERIFY(dom.contains(QStringLiteral("<td>shijian_2end=9点 无法读取</td>")));
        // How far each board's clock is off.
        QVERIFY(dom.contains(QStringLiteral("<th>时钟</th>")));
        QVERIFY(dom.contains(QStringLiteral("<td>计时按时间服务器 jiaowu-pc：本机慢 3 分 12 秒</td>")));
    }

    // Whatever a pupil writes into the folder shows as text, and runs nothing.
    void valuesAreTextNeverMarkup()
    {
        std::ofstream(folder / "pupil.txt", std::ios::binary)
            << "banji=<script>document.title='ran'</script>\r\njisuanji=<img src=x "
               "onerror=\"document.title='ran'\">\r\n"
               "cuowu=</td></tr></table><b>bold</b>\r\n";
        statusfolder::report(folder, "a.txt", board("高三(1)班"), minute);
        const QString dom = domOf(folder / statusfolder::pageName);
        QVERIFY2(!dom.isEmpty(), "headless Chromium printed nothing");
        QVERIFY2(dom.contains(QStringLiteral("&lt;script&gt;document.title='ran'&lt;/script&gt;")), qPrintable(dom));
        QVERIFY(dom.contains(QStringLiteral("&lt;img src=x onerror=\"document.title='ran'\"&gt;")));
        QVERIFY(dom.contains(QStringLiteral("&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;&lt;b&gt;bold")));
        QVERIFY(!dom.contains(QStringLiteral("<img")));
        QVERIFY(!dom.contains(QStringLiteral("<b>")));
        QVERIFY(!dom.contains(QStringLiteral("<title>ran</title>")));
    }

    // A missing status folder costs a look: nothing is made. A link in it is not followed.
    void aMissingFolderOrALinkIsLeftAlone()
    {
        fs::remove_all(folder);
        statusfolder::report(folder, "a.txt", board("高三(1)班"), minute);
        QVERIFY(!fs::exists(folder));
#ifndef _WIN32
        fs::create_directories(folder);
        std::ofstream(*share / "elsewhere") << "kept";
        fs::create_symlink(*share / "elsewhere", folder / "a.txt");
        fs::create_symlink(*share / "elsewhere", folder / statusfolder::pageName);
        statusfolder::report(folder, "a.txt", board("高三(1)班"), minute);
        QCOMPARE(readFile(*share / "elsewhere"), std::string("kept"));
#endif
    }

    // One file a board: two program folders of one computer are two boards.
    void fileNamesTheShareTakes()
    {
        const std::string name = statusfolder::fileNameFor("JIAOSHI-PC", "C:/倒计时/zy/opt.ini");
        QVERIFY2(name.starts_with("JIAOSHI-PC-") && name.ends_with(".txt") && name.size() == 23, name.c_str());
        QCOMPARE(statusfolder::fileNameFor("JIAOSHI-PC", "C:/倒计时/zy/opt.ini"), name);
        QVERIFY(statusfolder::fileNameFor("JIAOSHI-PC", "D:/倒计时/zy/opt.ini") != name);
        QVERIFY(statusfolder::fileNameFor("../a\\b:c", "").starts_with("___a_b_c-"));
        QVERIFY(statusfolder::fileNameFor("教室", "").starts_with("教室-"));
        QVERIFY(statusfolder::fileNameFor("", "").starts_with("board-"));
    }
};

QTEST_GUILESS_MAIN(StatusFolderTest)
#include "StatusFolderTest.moc"
