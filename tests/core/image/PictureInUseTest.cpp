// The panel's line on the picture in use says which file shows, or why the school's does not.
#include "core/image/PictureInUse.h"

#include <gtest/gtest.h>

namespace {

// One row of the table below. The text in what only labels a failure, and line must match the
// panel's wording exactly, punctuation included.
struct LineCase {
    const char* what;
    PictureInUse picture;
    const char* line;
};

// The braces fill PictureInUse by position: the file that shows, the refused file, why it was
// refused, and whether one is still being read. Reordering those fields would change what the rows
// mean.
const LineCase lineCases[] = {
    {"the school's picture", {"背景.png", {}, {}, false}, "背景图片：背景.png"},
    {"no picture of the school's", {}, "背景图片：内置图片"},
    {"still being decoded", {{}, {}, {}, true}, "背景图片：内置图片（正在读取学校的图片）"},
    {"damaged", {{}, "背景.jpg", PictureRefusal::Damaged, false}, "背景图片：内置图片（背景.jpg 已损坏）"},
    {"progressive and too large",
     {{}, "背景.jpg.jpg", PictureRefusal::ProgressiveTooLarge, false},
     "背景图片：内置图片（背景.jpg.jpg 是渐进式 JPEG，太大）"},
    {"a pipe", {{}, "背景.jpg", PictureRefusal::NotAFile, false}, "背景图片：内置图片（背景.jpg 不是文件）"},
};

TEST(PictureInUseTest, panelLineSaysWhichPictureShowsAndWhy)
{
    for (const LineCase& each : lineCases)
        EXPECT_EQ(each.picture.panelLine(), each.line) << each.what;
}

TEST(PictureInUseTest, everyRefusalHasItsOwnWords)
{
    const PictureRefusal all[] = {PictureRefusal::NotAFile,    PictureRefusal::CannotOpen,
                                  PictureRefusal::NotAPicture, PictureRefusal::Damaged,
                                  PictureRefusal::TooLarge,    PictureRefusal::ProgressiveTooLarge,
                                  PictureRefusal::TooSlow};
    // Goes through both orders of each pair, 42 comparisons for seven refusals. A refusal added to
    // the enum is checked only once it is added to this list.
    for (const PictureRefusal first : all) {
        for (const PictureRefusal second : all) {
            if (first == second)
                continue;
            EXPECT_NE(picturerefusal::chineseReason(first), picturerefusal::chineseReason(second));
            // Compares the characters, since what() returns pointers that would differ even for
            // equal texts.
            EXPECT_STRNE(PictureRefused(first).what(), PictureRefused(second).what());
        }
    }
}

} // namespace
