// A save killed at any moment leaves the complete old settings or the complete new ones.
#include "core/settings/Settings.h"
#include "core/settings/SettingsFile.h"
#include "core/settings/SettingsKeys.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

ProfileFile::Values settingsNamed(const std::string& mark)
{
    ProfileFile::Values values;
    for (const settingskeys::Key& key : settingskeys::all)
        values.emplace_back(key.name, mark + std::string(300, 'x') + "倒计时");
    return values;
}

// Which of the two sets the file holds, all twelve keys alike; empty for a mix or a broken file.
std::string heldSet(const SettingsFile& file)
{
    const std::optional<Settings> settings = Settings::fromFile(file.path());
    if (!settings)
        return {};
    std::string mark;
    for (const auto& [key, ignored] : settingsNamed("")) {
        const std::string value = settings->read(key);
        const std::string thisMark = value.substr(0, 1);
        if (value != settingsNamed(thisMark)[0].second || (!mark.empty() && thisMark != mark))
            return {};
        mark = thisMark;
    }
    return mark;
}

std::size_t newFilesBeside(const TemporaryFolder& folder)
{
    return folder.entryCount() - 1;
}

// Waits until the file holds the set the saver writes first, for ten seconds at most.
bool savesSeen(const SettingsFile& settings)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (heldSet(settings) != "B") {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
    }
    return true;
}

// B first, then A, B, ...
[[noreturn]] void saveByTurns(const SettingsFile& settings)
{
    for (int i = 0;; ++i) {
        try {
            settings.write(settingsNamed(i % 2 ? "A" : "B"));
        } catch (const FileWriteError&) {
            // Windows refuses to replace a file while the test has it open for reading.
        }
    }
}

#ifdef _WIN32

constexpr wchar_t saverFileVariable[] = L"OMBRIK_SAVER_FILE";

// The saving child of the test below, which starts this program again for it.
TEST(SaveCrash, SaverChild)
{
    if (!std::getenv("OMBRIK_SAVER_FILE"))
        GTEST_SKIP() << "runs only as the child of KilledSavesLeaveOneCompleteFile";
    saveByTurns(SettingsFile(_wgetenv(saverFileVariable)));
}

// A child process saving the two sets by turns until it is killed.
class Saver {
public:
    explicit Saver(const SettingsFile& settings)
    {
        SetEnvironmentVariableW(saverFileVariable, settings.path().c_str());
        std::wstring commandLine = L"\"" + std::wstring(_wpgmptr) + L"\" --gtest_filter=SaveCrash.SaverChild";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        // Under Wine a start failed once in about ten runs, for a reason not yet found: try again.
        for (int attempt = 0; attempt < 5 && !started; ++attempt) {
            started = CreateProcessW(_wpgmptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                     &startup, &process);
            if (!started) {
                std::fprintf(stderr, "CreateProcessW failed with error %lu\n", GetLastError());
                Sleep(200);
            }
        }
        SetEnvironmentVariableW(saverFileVariable, nullptr);
    }
    ~Saver()
    {
        if (started) {
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        }
    }
    Saver(const Saver&) = delete;
    Saver& operator=(const Saver&) = delete;

    bool isRunning() const { return started; }

    // Whether it was still saving when killed.
    bool kill()
    {
        if (!TerminateProcess(process.hProcess, killedCode))
            return false;
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD code = 0;
        return GetExitCodeProcess(process.hProcess, &code) && code == killedCode;
    }

private:
    static constexpr UINT killedCode = 99;
    PROCESS_INFORMATION process{};
    bool started = false;
};

#else

// A child process saving the two sets by turns until it is killed.
class Saver {
public:
    explicit Saver(const SettingsFile& settings) : child(fork())
    {
        if (child == 0)
            saveByTurns(settings);
    }
    Saver(const Saver&) = delete;
    Saver& operator=(const Saver&) = delete;

    bool isRunning() const { return child > 0; }

    // Whether it was still saving when killed.
    bool kill()
    {
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        return WIFSIGNALED(status);
    }

private:
    pid_t child;
};

#endif

TEST(SaveCrash, KilledSavesLeaveOneCompleteFile)
{
    TemporaryFolder folder;
    const SettingsFile settings(folder / "opt.ini");
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> microseconds(0, 20000);
    int leftovers = 0;
    for (int round = 0; round < 150; ++round) {
        settings.write(settingsNamed("A"));
        Saver saver(settings);
        ASSERT_TRUE(saver.isRunning()) << "round " << round;
        // A child started on Windows takes a while before it saves: the kill must find it saving.
        ASSERT_TRUE(savesSeen(settings)) << "round " << round;
        std::this_thread::sleep_for(std::chrono::microseconds(microseconds(random)));
        ASSERT_TRUE(saver.kill());
        const std::string held = heldSet(settings);
        ASSERT_TRUE(held == "A" || held == "B") << "round " << round;
        // At most the one new file that was named but not yet renamed when the kill came.
        ASSERT_LE(newFilesBeside(folder), 1u) << "round " << round;
        leftovers += static_cast<int>(newFilesBeside(folder));
    }
    settings.write(settingsNamed("A"));
    EXPECT_EQ(newFilesBeside(folder), 0u) << leftovers << " kills left a new file behind";
    EXPECT_EQ(heldSet(settings), "A");
}

} // namespace
