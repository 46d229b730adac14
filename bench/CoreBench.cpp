// The core's share of the program's work: one tick's computation, one settings read, one save.
#include "core/time/Clock.h"
#include "core/countdown/Countdown.h"
#include "core/countdown/EndMomentReader.h"
#include "core/settings/Settings.h"
#include "core/settings/SettingsFile.h"
#include "core/settings/SettingsKeys.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace key = settingskeys;

namespace {

// Serves both as the file SettingsFolder lays out and as what twelveKeySave writes over it, so
// each timed save puts back the values already there.
const ProfileFile::Values twelveKeys = {
    {key::titleText, "距离2027年高考**还有"},
    {key::titleSize, "72"},
    {key::titleColor, "65535"},
    {key::titleFontName, "微软雅黑"},
    {key::titleTop, "150"},
    {key::countdownSize, "66"},
    {key::countdownColor, "16777215"},
    {key::countdownFontName, "微软雅黑"},
    {key::countdownTop, "560"},
    {key::endText, "高考加油！**金榜题名"},
    {key::endDate, "2027/6/7"},
    {key::endTime, "9:00:00"},
};

// Keep one alive at a time: the folder's name is fixed, so one object's destructor would delete
// the file another is still using.
class SettingsFolder {
public:
    SettingsFolder() : folder(std::filesystem::temp_directory_path() / "ombrik-bench")
    {
        std::filesystem::create_directories(folder);
        SettingsFile(path()).write(twelveKeys);
    }
    ~SettingsFolder() { std::filesystem::remove_all(folder); }
    std::filesystem::path path() const { return folder / "opt.ini"; }

private:
    std::filesystem::path folder;
};

void tickComputation(benchmark::State& state)
{
    // Built before the loop, so its construction is not timed and whatever it keeps between reads
    // carries over to the next pass.
    EndMomentReader endMoments;
    for (auto _ : state) {
        const DateTime end = endMoments.read("2027/6/7", "9:00:00");
        const std::int32_t seconds = countdown::narrow(countdown::distanceInSeconds(end, Clock::now()));
        // DoNotOptimize keeps the compiler from dropping work whose result nobody uses.
        benchmark::DoNotOptimize(countdown::countdownText(seconds));
        benchmark::DoNotOptimize(countdown::hasEnded(seconds, end));
    }
}
BENCHMARK(tickComputation);

void settingsRead(benchmark::State& state)
{
    const SettingsFolder folder;
    // Loads the file anew in each pass, so the time covers loading as well as the lookup. The
    // arrow relies on the load succeeding, hence the folder made first.
    for (auto _ : state)
        benchmark::DoNotOptimize(Settings::fromFile(folder.path())->read(key::endTime));
}
BENCHMARK(settingsRead);

void twelveKeySave(benchmark::State& state)
{
    const SettingsFolder folder;
    const SettingsFile settings(folder.path());
    for (auto _ : state)
        settings.write(twelveKeys);
}
// Reported in microseconds instead of the library's default nanoseconds.
BENCHMARK(twelveKeySave)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
