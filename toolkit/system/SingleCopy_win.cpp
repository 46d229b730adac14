#include "toolkit/system/SingleCopy.h"

#include "toolkit/application/Application.h"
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

} // namespace

// The folder's mutex, and the mark on the window by which later starts find it.
struct SingleCopy::Hold : QAbstractNativeEventFilter {
    explicit Hold(const QString& name)
        : mark(name.toStdWString()), mutex(CreateMutexW(nullptr, FALSE, (L"Local\\" + mark).c_str()))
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
        *result = Application::isTerminated() ? 0 : answer;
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
    bool owned = false;
    HWND window = nullptr;
    QObject context;
};

SingleCopy::SingleCopy(const QString& folder) : hold(std::make_unique<Hold>(nameFor(folder)))
{}

SingleCopy::~SingleCopy() = default;

bool SingleCopy::takeLock(int waitMs)
{
    if (!hold->mutex)
        return true;
    switch (WaitForSingleObject(hold->mutex, static_cast<DWORD>(waitMs))) {
    case WAIT_OBJECT_0:
    case WAIT_ABANDONED: // its last holder ended without letting go: killed, say
        hold->owned = true;
        return true;
    case WAIT_TIMEOUT: return false;
    default: return true;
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
    if (IsIconic(search.found))
        ShowWindow(search.found, SW_RESTORE);
    SetForegroundWindow(search.found);
    return true;
}

void SingleCopy::serve(QWidget* window)
{
    hold->window = reinterpret_cast<HWND>(window->winId());
    SetPropW(hold->window, hold->mark.c_str(), reinterpret_cast<HANDLE>(1));
    qApp->installNativeEventFilter(hold.get());
    Hold* held = hold.get();
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &hold->context, [held] { held->unmark(); });
}
