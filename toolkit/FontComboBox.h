#pragma once

#include <QComboBox>

#include <string>

// A font chooser: every font family of the screen, sorted by name, 14 rows when dropped down.
// A face can only be picked from the list. Setting a name selects the entry whose name equals it,
// letter case ignored; with no such entry nothing is selected and the value is an empty text.
// The drop-down list is wide enough for every name, and the chosen name is the box's tip.
class FontComboBox : public QComboBox {
public:
    explicit FontComboBox(QWidget* parent);

    std::string fontName() const;
    void setFontName(const std::string& name);

    void showPopup() override;
};
