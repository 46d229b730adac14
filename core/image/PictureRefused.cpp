#include "core/image/PictureRefused.h"

namespace {

const char* englishReason(PictureRefusal reason)
{
    switch (reason) {
    case PictureRefusal::NotAFile: return "it is not a file";
    case PictureRefusal::CannotOpen: return "it cannot be opened";
    case PictureRefusal::NotAPicture: return "it is no JPEG, PNG or BMP picture";
    case PictureRefusal::Damaged: return "it is damaged";
    case PictureRefusal::TooLarge: return "it is too large";
    case PictureRefusal::ProgressiveTooLarge: return "it is a progressive JPEG too large to decode";
    case PictureRefusal::TooSlow: return "its decoding took too long";
    }
    return "it cannot be shown";
}

} // namespace

PictureRefused::PictureRefused(PictureRefusal reason) : std::runtime_error(englishReason(reason)), why(reason)
{}

PictureRefused::PictureRefused(PictureRefusal reason, const std::string& detail)
    : std::runtime_error(englishReason(reason) + (": " + detail)), why(reason)
{}

namespace picturerefusal {

std::string_view chineseReason(PictureRefusal reason)
{
    switch (reason) {
    case PictureRefusal::NotAFile: return "不是文件";
    case PictureRefusal::CannotOpen: return "无法打开";
    case PictureRefusal::NotAPicture: return "不是 JPEG、PNG 或 BMP 图片";
    case PictureRefusal::Damaged: return "已损坏";
    case PictureRefusal::TooLarge: return "太大";
    case PictureRefusal::ProgressiveTooLarge: return "是渐进式 JPEG，太大";
    case PictureRefusal::TooSlow: return "解码超时";
    }
    return "无法显示";
}

} // namespace picturerefusal
