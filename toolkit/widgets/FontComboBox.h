#pragma once

#include <QComboBox>

#include <string>

// A font chooser: every font family of the screen, sorted by name, 14 rows when dropped down.
// A face can only be picked from the list. Setting a name selects the entry whose name equals it,
// letter case ignored. A name with no entry (a face of another school's computer) selects none;
// the box shows it and keeps it as its value, as Windows' own font box does, until a face is
// picked. The drop-down list is wide enough for every name, and the chosen name is the box's tip.
class FontComboBox : public QComboBox {
public:
    explicit FontComboBox(QWidget* parent);

    std::string fontName() const;
    void setFontName(const std::string& name);

    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString shownName() const;

    QString unlistedName;
};
