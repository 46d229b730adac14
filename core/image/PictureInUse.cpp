#include "core/image/PictureInUse.h"

std::string PictureInUse::panelLine() const
{
    std::string line = "背景图片：";
    if (!schoolFile.empty())
        return line + schoolFile;
    line += "内置图片";
    if (decoding)
        return line + "（正在读取学校的图片）";
    if (refusal)
        return line + "（" + refusedFile + " " + std::string(picturerefusal::chineseReason(*refusal)) + "）";
    return line;
}
