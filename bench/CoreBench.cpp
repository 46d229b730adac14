// The core's share of the program's work: one tick's computation, one settings read, one save.
#include "core/Clock.h"
#include "core/Countdown.h"
#include "core/SettingsFile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace {

const ProfileFile::Values twelveKeys = {
    {"biaoti_text", "距离2027年高考**还有"}, {"biaoti_size", "72"}, {"biaoti_color", "65535"},
    {"biaoti_fontname", "微软雅黑"}, {"biaoti_top", "150"}, {"shijian_size", "66"},
    {"shijian_color", "16777215"}, {"shijian_fontname", "微软雅黑"}, {"shijian_top", "560"},
    {"biaoti_endtext", "高考加油！**金榜题名"}, {"shijian_1end", "2027/6/7"}, {"shijian_2end", "9:00:00"},
};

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
    for (auto _ : state) {
        const DateTime end = countdown::endMoment("2027/6/7", "9:00:00");
        const std::int32_t seconds = countdown::narrow(countdown::distanceInSeconds(end, Clock::now()));
        benchmark::DoNotOptimize(countdown::countdownText(seconds));
        benchmark::DoNotOptimize(countdown::hasEnded(seconds, "2027/6/7", "9:00:00"));
    }
}
BENCHMARK(tickComputation);

void settingsRead(benchmark::State& state)
{
    const SettingsFolder folder;
    const SettingsFile settings(folder.path());
    for (auto _ : state)
        benchmark::DoNotOptimize(settings.read("shijian_2end"));
}
BENCHMARK(settingsRead);

void twelveKeySave(benchmark::State& state)
{
    const SettingsFolder folder;
    const SettingsFile settings(folder.path());
    for (auto _ : state)
        settings.write(twelveKeys);
}
BENCHMARK(twelveKeySave)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
