// A save killed at any moment leaves the complete old settings or the complete new ones.
#include "core/SettingsFile.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

ProfileFile::Values settingsNamed(const std::string& mark)
{
    ProfileFile::Values values;
    for (const char* key : {"biaoti_text", "biaoti_size", "biaoti_color", "biaoti_fontname", "biaoti_top", "shijian_size",
                            "shijian_color", "shijian_fontname", "shijian_top", "biaoti_endtext", "shijian_1end", "shijian_2end"})
        values.emplace_back(key, mark + std::string(300, 'x') + "倒计时");
    return values;
}

// Which of the two sets the file holds, all twelve keys alike; empty for a mix or a broken file.
std::string heldSet(const SettingsFile& settings)
{
    std::string mark;
    for (const auto& [key, ignored] : settingsNamed("")) {
        const std::string value = settings.read(key);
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

TEST(SaveCrash, KilledSavesLeaveOneCompleteFile)
{
    TemporaryFolder folder;
    const SettingsFile settings(folder / "opt.ini");
    settings.write(settingsNamed("A"));
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> microseconds(0, 20000);
    int leftovers = 0;
    for (int round = 0; round < 150; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i)
                settings.write(settingsNamed(i % 2 ? "A" : "B"));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(microseconds(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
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
