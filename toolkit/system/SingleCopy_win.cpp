#include "toolkit/system/SingleCopy.h"

#include "toolkit/kernel/QtCompat.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

#include <windows.h>

#include <string>

namespace {

constexpr LRESULT answer = 0x4f4d;

// The message a later start sends the running copy's window; every program that asks for this
// name is given the same number.
UINT forwardMessage()
{
    static const UINT message = RegisterWindowMessageW(L"ombrik-countdown-bring-forward");
    return message;
}

struct Search {
    const wchar_t* mark;
    HWND found;
};

// Windows calls this back in its own calling convention, which 32-bit x86 tells apart.
BOOL CALLBACK noteMarked(HWND window, LPARAM search)
{
    auto* looking = reinterpret_cast<Search*>(search);
    if (!GetPropW(window, looking->mark))
        return TRUE;
    looking->found = window;
    return FALSE;
}

// The system's own words for `error`.
QString systemError(DWORD error)
{
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    const QString words = QString::fromWCharArray(text, static_cast<int>(length)).trimmed();
    LocalFree(text);
    return words.isEmpty() ? QStringLiteral("error %1").arg(error) : words;
}

} // namespace

// The folder's mutex, and the mark on the window by which later starts find it.
struct SingleCopy::Hold : QAbstractNativeEventFilter {
    explicit Hold(const QString& name)
        : mark(name.toStdWString()),
          mutex(CreateMutexW(nullptr, FALSE, (L"Local\\" + mark).c_str())),
          mutexError(mutex ? 0 : GetLastError())
    {}

    ~Hold() override
    {
        if (qApp)
            qApp->removeNativeEventFilter(this);
        unmark();
        if (owned)
            ReleaseMutex(mutex);
        if (mutex)
            CloseHandle(mutex);
    }

    bool nativeEventFilter(const QByteArray&, void* message, qtcompat::NativeEventResult* result) override
    {
        const auto* sent = static_cast<const MSG*>(message);
        if (sent->message != forwardMessage() || !window || sent->hwnd != window)
            return false;
        // Ending: the caller waits for the mutex instead, and runs once it is free.
        *result = isEnding() ? 0 : answer;
        return true;
    }

    void unmark()
    {
        if (window)
            RemovePropW(window, mark.c_str());
        window = nullptr;
    }

    std::wstring mark;
    HANDLE mutex;
    DWORD mutexError;
    bool owned = false;
    HWND window = nullptr;
    std::function<bool()> isEnding;
    QObject context;
};

SingleCopy::SingleCopy(const std::filesystem::path& folder)
    : hold(std::make_unique<Hold>(nameFor(QString::fromStdWString(folder.native()))))
{}

SingleCopy::~SingleCopy() = default;

SingleCopy::Lock SingleCopy::takeLock(int waitMs)
{
    const QString mutexName = QStringLiteral("The mutex Local\\") + QString::fromStdWString(hold->mark);
    if (!hold->mutex) {
        fail(Error::LockError, mutexName, systemError(hold->mutexError));
        return Lock::Unavailable;
    }
    switch (WaitForSingleObject(hold->mutex, static_cast<DWORD>(waitMs))) {
    case WAIT_OBJECT_0:
    case WAIT_ABANDONED: // its last holder ended without letting go: killed, say
        hold->owned = true;
        return Lock::Taken;
    case WAIT_TIMEOUT: return Lock::Busy;
    default: fail(Error::LockError, mutexName, systemError(GetLastError())); return Lock::Unavailable;
    }
}

// Asks the running copy, by its window, whether it runs on. A copy that is starting, ending or
// hung says nothing.
bool SingleCopy::askRunningCopyForward()
{
    Search search{hold->mark.c_str(), nullptr};
    EnumWindows(noteMarked, reinterpret_cast<LPARAM>(&search));
    DWORD_PTR reply = 0;
    if (!search.found ||
        !SendMessageTimeoutW(search.found, forwardMessage(), 0, 0, SMTO_ABORTIFHUNG, answerLimitMs, &reply) ||
        static_cast<LRESULT>(reply) != answer)
        return false;
    // The copy the user just started may bring a window to the front; the running one may not.
    // The box the running copy shows, if one is open, is what waits for the user.
    if (IsIconic(search.found))
        ShowWindow(search.found, SW_RESTORE);
    SetForegroundWindow(GetLastActivePopup(search.found));
    return true;
}

bool SingleCopy::serve(QWidget* window, std::function<bool()> isEnding)
{
    hold->window = reinterpret_cast<HWND>(window->winId());
    hold->isEnding = std::move(isEnding);
    if (!SetPropW(hold->window, hold->mark.c_str(), reinterpret_cast<HANDLE>(1))) {
        hold->window = nullptr;
        return fail(Error::SocketError, QStringLiteral("The window's mark ") + QString::fromStdWString(hold->mark),
                    systemError(GetLastError()));
    }
    qApp->installNativeEventFilter(hold.get());
    Hold* held = hold.get();
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &hold->context, [held] { held->unmark(); });
    return true;
}
