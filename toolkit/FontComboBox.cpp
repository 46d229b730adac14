/*
 * Fills a list with the font families that are not private and translates between the selected row
 * and a name, with row -1 standing for the empty name.
 */
#include "toolkit/FontComboBox.h"

#include <QFontDatabase>

#include <algorithm>

FontComboBox::FontComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    setMaxVisibleItems(14);
    QStringList families;
    for (const QString& family : QFontDatabase::families()) {
        if (!QFontDatabase::isPrivateFamily(family))
            families.append(family);
    }
    // Plain comparison would put lower-case names after "Z".
    std::sort(families.begin(), families.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    addItems(families);
    // Adding items to an empty box selects the first one; this undoes it.
    setCurrentIndex(-1);
}

std::string FontComboBox::fontName() const
{
    return currentIndex() < 0 ? std::string() : currentText().toStdString();
}

void FontComboBox::setFontName(const std::string& name)
{
    setCurrentIndex(name.empty() ? -1 : findText(QString::fromStdString(name), Qt::MatchFixedString));
}
