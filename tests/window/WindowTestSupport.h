#pragma once

#include "core/text/Codepage936.h"
#include "core/time/DateTimeFormat.h"
#include "core/io/ProgramFolder.h"
#include "core/settings/SettingsKeys.h"
#include "toolkit/kernel/QtCompat.h"

#include <QApplication>
#include <QAbstractButton>
#include <QFile>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#ifdef _WIN32
#include <windows.h>
#endif

#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

// The countdown text worked out from whole seconds alone, apart from the program's arithmetic.
inline std::string textFromWholeSeconds(long long seconds)
{
    char text[64];
    std::snprintf(text, sizeof text, "%02lld天%02lld小时%02lld分%02lld秒", seconds / 86400, seconds % 86400 / 3600,
                  seconds % 3600 / 60, seconds % 60);
    return text;
}

// The first of `names` that this system lists as a font family.
inline std::string listedFamily(std::initializer_list<const char*> names)
{
    const QStringList families = qtcompat::fontFamilies();
    for (const char* name : names) {
        if (families.contains(QString::fromUtf8(name)))
            return name;
    }
    return {};
}

// The CJK fonts installed for the tests.
inline std::string testFace()
{
    return listedFamily({"Noto Sans CJK SC"});
}

inline std::string testMonoFace()
{
    return listedFamily({"Noto Sans Mono CJK SC"});
}

// A listed family whose name has small Latin letters, for matching without letter case.
inline std::string latinFace()
{
    for (const QString& family : qtcompat::fontFamilies()) {
        if (!qtcompat::isPrivateFontFamily(family) && family.contains(QRegularExpression(QStringLiteral("[a-z]"))))
            return family.toStdString();
    }
    return {};
}

// Steps `spinner` up (or down) until `label` moves, at most 40 steps: a label drawn at the
// window's bottom edge moves only once its top comes back within the window.
template <typename SpinnerType, typename LabelType>
inline bool stepUntilMoved(SpinnerType& spinner, const LabelType& label, bool up)
{
    const int before = label.y();
    for (int step = 0; step < 40 && label.y() == before; ++step)
        QTest::mouseClick(up ? spinner.plusButton() : spinner.minusButton(), Qt::LeftButton);
    return label.y() != before;
}

// A time of day as the pickers show it and a save writes it: in the user's time form, which on
// Windows is the locale's own (Wine's Chinese one writes 09:00:00).
inline std::string userTime(int hour, int minute, int second)
{
    return DateTimeFormat::user().formatTime(datetime::encodeTime({hour, minute, second, 0}));
}

// zy/opt.ini beside the test program, written in code page 936 with CRLF line breaks, as the
// program reads it. Removed again, with the folder, when the object goes.
// A path as the program's reports write it: as the system does (backslashes on Windows).
inline QString nativePath(const std::filesystem::path& path)
{
    return QString::fromStdU16String(std::filesystem::path(path).make_preferred().u16string());
}

class SettingsOnDisk {
public:
    using Keys = std::vector<std::pair<std::string, std::string>>;

    SettingsOnDisk() { std::filesystem::remove_all(folder()); }
    ~SettingsOnDisk()
    {
        std::error_code ignored;
        std::filesystem::permissions(path(), std::filesystem::perms::owner_write, std::filesystem::perm_options::add,
                                     ignored);
        std::filesystem::remove_all(folder(), ignored);
    }
    SettingsOnDisk(const SettingsOnDisk&) = delete;
    SettingsOnDisk& operator=(const SettingsOnDisk&) = delete;

    static std::filesystem::path folder() { return programfolder::path() / "zy"; }
    static std::filesystem::path path() { return folder() / "opt.ini"; }

    // All twelve keys, valid, with the values given in `changes` put in place (an empty value
    // stays; a value of "<absent>" drops the key).
    static Keys complete(const Keys& changes = {})
    {
        Keys keys = {
            {settingskeys::titleText, "距离高考**还有"},
            {settingskeys::titleSize, "72"},
            {settingskeys::titleColor, "255"},
            {settingskeys::titleFontName, testFace()},
            {settingskeys::titleTop, "150"},
            {settingskeys::countdownSize, "48"},
            {settingskeys::countdownColor, "16777215"},
            {settingskeys::countdownFontName, testMonoFace()},
            {settingskeys::countdownTop, "500"},
            {settingskeys::endText, "高考加油**金榜题名"},
            {settingskeys::endDate, "2027/6/7"},
            {settingskeys::endTime, "9:00:00"},
        };
        for (const auto& [key, value] : changes) {
            for (auto it = keys.begin(); it != keys.end(); ++it) {
                if (it->first == key) {
                    if (value == "<absent>")
                        keys.erase(it);
                    else
                        it->second = value;
                    break;
                }
            }
        }
        return keys;
    }

    void write(const Keys& keys) const
    {
        std::filesystem::create_directories(folder());
        std::ofstream file(path(), std::ios::binary | std::ios::trunc);
        file << bytesOf(keys);
    }

    // The opt.ini the program ships, byte for byte, from a test program built with it as the
    // resource :/shipped/opt.ini; false where the program has none.
    bool writeShipped() const
    {
        QFile shipped(QStringLiteral(":/shipped/opt.ini"));
        if (!shipped.open(QIODevice::ReadOnly))
            return false;
        std::filesystem::create_directories(folder());
        std::ofstream(path(), std::ios::binary | std::ios::trunc) << shipped.readAll().toStdString();
        return true;
    }

    // The file that write() makes of `keys`.
    static std::string bytesOf(const Keys& keys)
    {
        std::string text = "[canshu]\r\n";
        for (const auto& [key, value] : keys)
            text += key + "=" + value + "\r\n";
        return codepage936::fromUtf8(text);
    }

    std::string bytes() const
    {
        std::ifstream file(path(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
};

// Answers the program's message boxes as a person would: it waits for a box to open, notes what
// it says, and presses one of its buttons (by its text), the next answer in line or "确定".
class MessageBoxAnswerer {
public:
    struct Box {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        QStringList buttons;
    };

    explicit MessageBoxAnswerer(std::deque<QString> queued = {}) : answers(std::move(queued))
    {
        QObject::connect(&poll, &QTimer::timeout, [this] { answerOpenBoxes(); });
        poll.start(5);
    }

    // While held, boxes are noted but left open.
    void hold(bool value) { holding = value; }

    std::vector<Box> seen;

private:
#ifdef _WIN32
    // Windows calls these back in its own calling convention, which 32-bit x86 tells apart.
    static BOOL CALLBACK noteDialog(HWND window, LPARAM found)
    {
        wchar_t className[16] = {};
        GetClassNameW(window, className, 16);
        if (IsWindowVisible(window) && std::wstring(className) == L"#32770")
            reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
        return TRUE;
    }

    static BOOL CALLBACK noteButton(HWND child, LPARAM found)
    {
        wchar_t className[16] = {};
        GetClassNameW(child, className, 16);
        if (std::wstring(className) == L"Button" && IsWindowVisible(child))
            reinterpret_cast<std::vector<std::pair<HWND, QString>>*>(found)->emplace_back(child, windowText(child));
        return TRUE;
    }

    // The system's own boxes (the quit question): dialogs of this thread's, answered by the
    // button whose text begins with the answer.
    void answerSystemBoxes()
    {
        std::vector<HWND> dialogs;
        EnumThreadWindows(GetCurrentThreadId(), noteDialog, reinterpret_cast<LPARAM>(&dialogs));
        for (HWND dialog : dialogs) {
            Box box{windowText(dialog), windowText(GetDlgItem(dialog, 0xFFFF)), QMessageBox::NoIcon, {}};
            // The icon's control: 0x14 on Windows, 0x440 under Wine.
            for (const int icon : {0x14, 0x440}) {
                if (SendDlgItemMessageW(dialog, icon, STM_GETICON, 0, 0) ==
                    reinterpret_cast<LRESULT>(LoadIconW(nullptr, IDI_QUESTION)))
                    box.icon = QMessageBox::Question;
            }
            std::vector<std::pair<HWND, QString>> buttons;
            EnumChildWindows(dialog, noteButton, reinterpret_cast<LPARAM>(&buttons));
            for (const auto& [button, text] : buttons)
                box.buttons << text.left(1);
            if (!notedDialogs.contains(dialog)) {
                notedDialogs.append(dialog);
                seen.push_back(box);
            }
            if (holding)
                continue;
            const QString answer = answers.empty() ? QStringLiteral("确定") : answers.front();
            for (const auto& [button, text] : buttons) {
                if (text.startsWith(answer)) {
                    if (!answers.empty())
                        answers.pop_front();
                    notedDialogs.removeAll(dialog);
                    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                                 reinterpret_cast<LPARAM>(button));
                    return;
                }
            }
        }
    }

    static QString windowText(HWND window)
    {
        wchar_t text[512] = {};
        GetWindowTextW(window, text, 512);
        return QString::fromWCharArray(text);
    }

    QList<HWND> notedDialogs;
#endif

    void answerOpenBoxes()
    {
#ifdef _WIN32
        answerSystemBoxes();
#endif
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box || !box->isVisible())
                continue;
            if (!noted.contains(box)) {
                noted.append(box);
                QStringList buttons;
                for (QAbstractButton* button : box->buttons())
                    buttons << button->text();
                seen.push_back(Box{box->windowTitle(), box->text(), box->icon(), buttons});
            }
            if (holding)
                continue;
            const QString answer = answers.empty() ? QStringLiteral("确定") : answers.front();
            for (QAbstractButton* button : box->buttons()) {
                if (button->text() == answer) {
                    if (!answers.empty())
                        answers.pop_front();
                    noted.removeAll(box);
                    button->click();
                    return;
                }
            }
        }
    }

    std::deque<QString> answers;
    QList<QMessageBox*> noted;
    QTimer poll;
    bool holding = false;
};
