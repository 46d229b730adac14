/*
 * Checks which file names count as the school's picture and how a folder's matches are ordered.
 * One test feeds bare names to matches; the other puts files into a temporary folder and reads
 * them back through inFolder.
 */
#include "core/image/SchoolPictureName.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <utility>

// What a teacher names the picture, with Windows hiding known extensions or not.
TEST(SchoolPictureName, TakesThePicturesNamesInAnyCaseAlsoDoubled)
{
    // An extension may be doubled but not tripled, and the two may differ: 背景.png.jpg matches,
    // 背景.jpg.jpg.jpg does not.
    const std::pair<const char*, bool> cases[] = {
        {"背景.jpg", true},          {"背景.JPG", true},        {"背景.jpeg", true},    {"背景.png", true},
        {"背景.PNG", true},          {"背景.bmp", true},        {"背景.jpg.jpg", true}, {"背景.png.jpg", true},
        {"背景.Jpeg.JPEG", true},    {"背景", false},           {"背景.", false},       {"背景.gif", false},
        {"背景.jpg.jpg.jpg", false}, {"背景.jpgx", false},      {"背景1.jpg", false},   {"新背景.jpg", false},
        {"背景.jpg.txt", false},     {"background.jpg", false},
    };
    for (const auto& [name, matches] : cases)
        EXPECT_EQ(schoolpicturename::matches(name), matches) << name;
}

TEST(SchoolPictureName, AFoldersPicturesComePlainestFirst)
{
    const TemporaryFolder folder;
    // In UTF-8 as the names are, whatever the system's code page.
    for (const char8_t* name : {u8"背景.jpg.jpg", u8"背景.png", u8"背景.gif", u8"说明.txt"})
        writeBytes(folder.path() / name, "");
    // The files are empty, so the names alone decide.
    const std::vector<std::filesystem::path> found = schoolpicturename::inFolder(folder.path());
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], folder.path() / u8"背景.png");
    EXPECT_EQ(found[1], folder.path() / u8"背景.jpg.jpg");
    // A folder that does not exist gives an empty list, not an exception.
    EXPECT_TRUE(schoolpicturename::inFolder(folder / "absent").empty());
}
