#include "core/io/AtomicFile.h"
#include "core/io/CommitGate.h"
#include "core/io/FileError.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> entriesOf(const fs::path& folder)
{
    std::vector<fs::path> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename());
    return names;
}

} // namespace

// A save given up before it replaced the file leaves the file as it was and no new file beside it;
// one that entered the gate first cannot be given up any more.
TEST(AtomicFile, ASaveGivenUpLeavesTheFile)
{
    const TemporaryFolder folder;
    writeBytes(folder / "opt.ini", "old");
    CommitGate givenUp;
    EXPECT_TRUE(givenUp.giveUp());
    EXPECT_THROW(atomicfile::replace(folder / "opt.ini", "new", &givenUp), FileError);
    EXPECT_EQ(readBytes(folder / "opt.ini"), "old");
    EXPECT_EQ(entriesOf(folder.path()), std::vector<fs::path>{"opt.ini"});

    CommitGate open;
    atomicfile::replace(folder / "opt.ini", "new", &open);
    EXPECT_EQ(readBytes(folder / "opt.ini"), "new");
    EXPECT_FALSE(open.giveUp());
}

#ifndef _WIN32
// A folder the user may not enter (made by an administrator's start) fails as FileError, with the
// problem the user can mend, not with another kind of exception that nobody catches.
TEST(AtomicFile, AFolderThatMayNotBeEnteredFailsAsAFileError)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can run as a user whom the folder's mode stops";
    const TemporaryFolder folder;
    const fs::path closed = folder / "gongxiang";
    fs::create_directory(closed);
    fs::permissions(closed, fs::perms::owner_all, fs::perm_options::replace);
    constexpr uid_t nobody = 65534;
    ASSERT_EQ(seteuid(nobody), 0);
    FileProblem problem = FileProblem::None;
    try {
        atomicfile::replace(closed / "opt.ini", "settings");
    } catch (const FileError& error) {
        problem = error.problem();
    } catch (...) {
        problem = FileProblem::Other;
    }
    if (seteuid(0) != 0)
        std::abort();
    EXPECT_EQ(problem, FileProblem::NoPermission);
}
#endif
