// Measures the running program from outside, on the X display in DISPLAY: it starts the program,
// watches the screen for the title and the countdown, and reads the process's figures from /proc.
// Prints one "name value" line for each figure.
//   program-bench PROGRAM SECONDS STARTS [WINE...]
// WINE: the command that runs PROGRAM, a Windows program, under Wine; the processor time of Wine's
// server, which does much of a Windows program's work, then counts as the program's own.
#include "core/settings/Settings.h"
#include "core/settings/SettingsFile.h"
#include "core/settings/SettingsKeys.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>

#include <algorithm>
#include <numeric>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace key = settingskeys;

namespace {

double realtimeMs()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

void sleepUntilMs(double when)
{
    timespec at{};
    at.tv_sec = static_cast<time_t>(when / 1000.0);
    at.tv_nsec = static_cast<long>((when - static_cast<double>(at.tv_sec) * 1000.0) * 1e6);
    while (clock_nanosleep(CLOCK_REALTIME, TIMER_ABSTIME, &at, nullptr) != 0) {}
}

// The mean of the values from the `from`th on.
double meanFrom(const std::vector<double>& values, std::size_t from)
{
    if (values.size() <= from)
        return -1;
    return std::accumulate(values.begin() + static_cast<std::ptrdiff_t>(from), values.end(), 0.0) /
        static_cast<double>(values.size() - from);
}

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Where the title and the countdown stand, from the program's own settings: the band of the
// countdown's first line, and a thin strip through the middle of each label's first line, cheap
// enough to grab again and again while the program starts.
struct Bands {
    QRect countdown;
    QRect titleStrip;
    QRect countdownStrip;
};

Bands bandsOf(const std::filesystem::path& program, const QSize& screen)
{
    const Settings settings = Settings::fromFile(program.parent_path() / "zy" / "opt.ini").value();
    const int titleTop = settings.readNumber(key::titleTop);
    const int titleHeight = settings.readNumber(key::titleSize) * 96 / 72;
    const int countdownTop = settings.readNumber(key::countdownTop);
    const int countdownHeight = settings.readNumber(key::countdownSize) * 96 / 72;
    return Bands{QRect(0, countdownTop, screen.width(), countdownHeight * 3 / 2),
                 QRect(0, titleTop + titleHeight / 2 - 2, screen.width(), 5),
                 QRect(0, countdownTop + countdownHeight / 2 - 2, screen.width(), 5)};
}

QImage grab(const QRect& band)
{
    return QGuiApplication::primaryScreen()->grabWindow(0, band.x(), band.y(), band.width(), band.height()).toImage();
}

int pixelsLike(const QImage& image, bool (*like)(QRgb))
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            count += like(row[x]);
    }
    return count;
}

bool yellow(QRgb pixel)
{
    return qRed(pixel) > 220 && qGreen(pixel) > 220 && qBlue(pixel) < 60;
}

bool white(QRgb pixel)
{
    return qRed(pixel) > 235 && qGreen(pixel) > 235 && qBlue(pixel) > 235;
}

bool showsTitleAndCountdown(const Bands& bands)
{
    return pixelsLike(grab(bands.titleStrip), yellow) > 100 && pixelsLike(grab(bands.countdownStrip), white) > 100;
}

std::size_t fingerprint(const QRect& band)
{
    const QImage image = grab(band);
    return qHashBits(image.constBits(), static_cast<std::size_t>(image.sizeInBytes()));
}

// The columns of `band` that hold white text, widened by the band's height on each side: the
// only part that changes, and at 4K a sixth of the band to grab again and again.
QRect textColumns(const QRect& band)
{
    const QImage image = grab(band);
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (white(row[x])) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    if (right < 0)
        return band;
    const int from = std::max(0, left - band.height());
    const int to = std::min(image.width(), right + 1 + band.height());
    return QRect(band.x() + from, band.y(), to - from, band.height());
}

std::vector<std::filesystem::path> tasksOf(qint64 pid)
{
    std::vector<std::filesystem::path> tasks;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task"))
        tasks.push_back(entry.path());
    return tasks;
}

// The process's threads alive now, by their ids. Looked at twice a second, a thread that starts
// and ends in between is missed: under Wine the server's trace counts them all.
std::set<std::string> threadsOf(qint64 pid)
{
    std::set<std::string> threads;
    for (const auto& task : tasksOf(pid))
        threads.insert(task.filename().string());
    return threads;
}

// Time on a processor, in nanoseconds, of all the process's threads; a thread that has ended
// keeps the time it had when last seen.
class ProcessorTime {
public:
    explicit ProcessorTime(qint64 process) : pid(process) {}

    double nanoseconds()
    {
        for (const auto& task : tasksOf(pid)) {
            std::ifstream stat(task / "schedstat");
            double running = 0;
            if (stat >> running)
                lastSeen[task.filename().string()] = running;
        }
        double total = 0;
        for (const auto& [thread, running] : lastSeen)
            total += running;
        return total;
    }

private:
    qint64 pid;
    std::map<std::string, double> lastSeen;
};

// For each thread of the process, the times it went to sleep or was put aside: each is a
// wake-up later.
std::map<std::string, long> contextSwitches(qint64 pid)
{
    std::map<std::string, long> switches;
    for (const auto& task : tasksOf(pid)) {
        std::ifstream status(task / "status");
        for (std::string line; std::getline(status, line);) {
            if (line.starts_with("voluntary_ctxt_switches:") || line.starts_with("nonvoluntary_ctxt_switches:"))
                switches[task.filename().string()] += std::stol(line.substr(line.find(':') + 1));
        }
    }
    return switches;
}

// Wake-ups from `before` to `after`; a thread that started or ended meanwhile woke at least once.
long wakeUpsBetween(const std::map<std::string, long>& before, const std::map<std::string, long>& after)
{
    long wakeUps = 0;
    for (const auto& [thread, switches] : after) {
        const auto earlier = before.find(thread);
        wakeUps += earlier == before.end() ? 1 : switches - earlier->second;
    }
    for (const auto& [thread, switches] : before)
        wakeUps += after.contains(thread) ? 0 : 1;
    return wakeUps;
}

// Wine's server, running for the prefix the program runs in.
qint64 wineServerPid()
{
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream comm(entry.path() / "comm");
        std::string name;
        if (comm >> name && name.starts_with("wineserver"))
            return std::stoll(entry.path().filename().string());
    }
    return -1;
}

// A figure of /proc/PID/status in kilobytes: "VmHWM:" (the peak resident memory), "VmRSS:".
long statusKb(qint64 pid, const std::string& field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field))
            return std::stol(line.substr(field.size()));
    }
    return -1;
}

// Where OMBRIK_BENCH_CHANGED_SETTINGS names the settings file the program follows: moves the
// title in it down by 100 pixels, and gives the time until the screen shows it there; -1 without
// the file, or where it does not show within 30 s.
double followChangedSettings(const Bands& bands)
{
    const QByteArray changed = qgetenv("OMBRIK_BENCH_CHANGED_SETTINGS");
    if (changed.isEmpty())
        return -1;
    const SettingsFile file(changed.toStdString());
    const QRect moved = bands.titleStrip.translated(0, 100);
    const std::int32_t titleTop = Settings::fromFile(file.path()).value().readNumber(key::titleTop);
    file.write({{key::titleTop, std::to_string(titleTop + 100)}});
    const double written = realtimeMs();
    while (realtimeMs() - written < 30000) {
        if (pixelsLike(grab(moved), yellow) > 100)
            return realtimeMs() - written;
        sleepUntilMs(realtimeMs() + 10);
    }
    return -1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: program-bench PROGRAM SECONDS STARTS [WINE...]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication application(argc, argv);
    const int seconds = std::stoi(argv[2]);
    const int starts = std::stoi(argv[3]);
    const bool underWine = argc > 4;
    QString command = QString::fromLocal8Bit(argv[1]);
    QStringList arguments;
    if (underWine) {
        for (int i = 5; i < argc; ++i)
            arguments.append(QString::fromLocal8Bit(argv[i]));
        arguments.append(command);
        command = QString::fromLocal8Bit(argv[4]);
    }
    const Bands bands = bandsOf(argv[1], QGuiApplication::primaryScreen()->size());

    std::vector<double> firstFrames;
    QProcess process;
    double started = 0;
    for (int start = 1; start <= starts; ++start) {
        started = realtimeMs();
        process.start(command, arguments);
        process.waitForStarted();
        // A look every 2 ms, not one after another: on two cores a watcher that never rests would
        // take a whole core, and much of the X server's time, from the start it is timing.
        while (!showsTitleAndCountdown(bands)) {
            if (realtimeMs() - started > 60000) {
                std::fprintf(stderr, "program-bench: no title and countdown on the screen\n");
                return 1;
            }
            sleepUntilMs(realtimeMs() + 2);
        }
        firstFrames.push_back(realtimeMs() - started);
        if (start < starts) {
            process.kill();
            process.waitForFinished();
        }
    }
    const qint64 pid = process.processId();

    // First the program alone: its processor time and wake-ups, read from /proc each second.
    // Wine's launcher turns into the program itself, keeping its process.
    ProcessorTime processorTime(pid);
    ProcessorTime serverTime(underWine ? wineServerPid() : -1);
    std::vector<double> cpuPerSecond;
    long wakeUpsBetweenTicks = 0;
    double second = std::ceil(realtimeMs() / 1000.0) * 1000.0 + 2000.0;
    sleepUntilMs(second - 500);
    std::vector<double> programCpuPerSecond;
    std::set<std::string> threadsSeen = threadsOf(pid);
    long threadsStarted = 0;
    const auto countThreadsStarted = [&] {
        for (const auto& thread : threadsOf(pid))
            threadsStarted += threadsSeen.insert(thread).second ? 1 : 0;
    };
    // Settled: ten seconds after the start.
    long residentKb = 0;
    // Wake-ups in each second, ticks included; the median leaves out what the start still does
    // once (the pointer hidden, the heap given back).
    std::vector<double> wakeUpsPerSecond;
    auto switchesBefore = contextSwitches(pid);
    double programCpuBefore = processorTime.nanoseconds();
    double serverCpuBefore = underWine ? serverTime.nanoseconds() : 0;
    for (int i = 0; i < seconds; ++i, second += 1000.0) {
        sleepUntilMs(second + 200);
        const auto switchesAfterTick = contextSwitches(pid);
        countThreadsStarted();
        sleepUntilMs(second + 900);
        const auto switchesNow = contextSwitches(pid);
        wakeUpsBetweenTicks += wakeUpsBetween(switchesAfterTick, switchesNow);
        wakeUpsPerSecond.push_back(static_cast<double>(wakeUpsBetween(switchesBefore, switchesNow)));
        switchesBefore = switchesNow;
        countThreadsStarted();
        const double programCpu = processorTime.nanoseconds();
        const double serverCpu = underWine ? serverTime.nanoseconds() : 0;
        programCpuPerSecond.push_back((programCpu - programCpuBefore) / 1e6);
        cpuPerSecond.push_back((programCpu - programCpuBefore + serverCpu - serverCpuBefore) / 1e6);
        programCpuBefore = programCpu;
        serverCpuBefore = serverCpu;
        if (residentKb == 0 && realtimeMs() - started >= 10000)
            residentKb = statusKb(pid, "VmRSS:");
    }

    // Then the screen, watched closely around each second for the countdown's change.
    std::vector<double> delays;
    int missed = 0;
    for (int i = 0; i < seconds; ++i, second += 1000.0) {
        sleepUntilMs(second - 60);
        const QRect watched = textColumns(bands.countdown);
        sleepUntilMs(second - 15);
        const std::size_t before = fingerprint(watched);
        double changed = -1;
        while (realtimeMs() < second + 950) {
            if (fingerprint(watched) != before) {
                changed = realtimeMs() - second;
                break;
            }
            // Look closely around the second, and only now and then after it. Even closely, with a
            // pause: on two cores, looking without one would keep the program from its tick.
            sleepUntilMs(realtimeMs() + (realtimeMs() > second + 100 ? 10 : 1));
        }
        if (changed < 0)
            ++missed;
        else
            delays.push_back(changed);
    }
    const long peakKb = statusKb(pid, "VmHWM:");
    const double followMs = followChangedSettings(bands);
    process.kill();
    process.waitForFinished();

    std::printf("first_frame_ms %.0f\n", median(firstFrames));
    std::printf("cpu_per_tick_ms %.3f\n", median(cpuPerSecond));
    std::printf("program_cpu_per_tick_ms %.3f\n", median(programCpuPerSecond));
    std::printf("threads_started %ld\n", threadsStarted);
    std::printf("resident_mb %.1f\n", static_cast<double>(residentKb) / 1024.0);
    std::printf("peak_resident_mb %.1f\n", static_cast<double>(peakKb) / 1024.0);
    std::printf("wake_ups_between_ticks %ld\n", wakeUpsBetweenTicks);
    std::printf("wake_ups_per_second %.1f\n", median(wakeUpsPerSecond));
    // What a look every few seconds adds, which the median leaves out; from ten seconds on.
    std::printf("wake_ups_per_second_mean %.2f\n", meanFrom(wakeUpsPerSecond, 10));
    std::printf("change_delay_median_ms %.1f\n", median(delays));
    std::printf("change_delay_worst_ms %.1f\n", delays.empty() ? -1 : *std::max_element(delays.begin(), delays.end()));
    std::printf("changes_missed %d\n", missed);
    if (followMs >= 0)
        std::printf("follow_ms %.0f\n", followMs);
    return 0;
}
