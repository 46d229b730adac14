#pragma once

#include <array>
#include <string_view>

// The keys of the settings file, spelled once: a misspelt key reads as its own name and fails
// silently.
namespace settingskeys {

// The section that holds them all.
inline constexpr char section[] = "canshu";

inline constexpr char titleText[] = "biaoti_text";
inline constexpr char titleSize[] = "biaoti_size";
inline constexpr char titleColor[] = "biaoti_color";
inline constexpr char titleFontName[] = "biaoti_fontname";
inline constexpr char titleTop[] = "biaoti_top";
inline constexpr char countdownSize[] = "shijian_size";
inline constexpr char countdownColor[] = "shijian_color";
inline constexpr char countdownFontName[] = "shijian_fontname";
inline constexpr char countdownTop[] = "shijian_top";
inline constexpr char endText[] = "biaoti_endtext";
inline constexpr char endDate[] = "shijian_1end";
inline constexpr char endTime[] = "shijian_2end";

// The local file's only key of its own: the shared folder whose opt.ini and picture are used instead.
inline constexpr char sharedFolder[] = "gongxiang_mulu";
// The school's time server (时间服务器), in the shared settings or the local ones: a host, an
// optional port after a colon.
inline constexpr char timeServer[] = "shijian_fuwuqi";
// Whether the board starts the program at login (开机启动): 1 or 0, in the shared settings or the
// local ones; absent, the login's entries are left as they are.
inline constexpr char autostart[] = "kaiji_qidong";
// The class the board stands in (高三(2)班), as the shared folder's status page names it.
inline constexpr char className[] = "banji";

// What a value is, and so which kind of editor of the panel holds it.
enum class Kind {
    Text,   // a line edit; a save trims it
    Number, // a spinner
    Color,  // a color editor: a number, 0x00BBGGRR
    Face,   // a font box: a face's name
    Date,   // the end date's picker, in the user's short date form
    Time,   // the end time's picker, in the user's time form
};

struct Key {
    std::string_view name;
    Kind kind;
    // Where the start fills its editor: not the saving order, and where loading stops at a bad
    // value, which editors keep their first values depends on it.
    int loadingPlace;
    // The panel's editor that holds the value.
    std::string_view editor;
};

// All twelve, in the order a save writes them.
inline constexpr std::array<Key, 12> all{{
    {titleText, Kind::Text, 0, "Edit1"},
    {titleSize, Kind::Number, 1, "RzSpinner1"},
    {titleColor, Kind::Color, 5, "RzColorEdit1"},
    {titleFontName, Kind::Face, 7, "RzFontComboBox1"},
    {titleTop, Kind::Number, 2, "RzSpinner3"},
    {countdownSize, Kind::Number, 3, "RzSpinner2"},
    {countdownColor, Kind::Color, 6, "RzColorEdit2"},
    {countdownFontName, Kind::Face, 8, "RzFontComboBox2"},
    {countdownTop, Kind::Number, 4, "RzSpinner4"},
    {endText, Kind::Text, 9, "Edit2"},
    {endDate, Kind::Date, 10, "DateTimePicker1"},
    {endTime, Kind::Time, 11, "DateTimePicker2"},
}};

// The twelve in the order the start fills the editors.
constexpr std::array<Key, 12> inLoadingOrder()
{
    std::array<Key, 12> order{};
    for (const Key& key : all)
        order.at(static_cast<std::size_t>(key.loadingPlace)) = key;
    return order;
}

// The row of one of the twelve; nullptr for any other name.
constexpr const Key* find(std::string_view name)
{
    for (const Key& key : all) {
        if (key.name == name)
            return &key;
    }
    return nullptr;
}

constexpr bool isEndMoment(const Key& key)
{
    return key.kind == Kind::Date || key.kind == Kind::Time;
}

} // namespace settingskeys
