#include "toolkit/widgets/FontComboBox.h"

#include "toolkit/kernel/QtCompat.h"

#include <QAbstractItemView>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>

FontComboBox::FontComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    setMaxVisibleItems(14);
    // Qt lists fontconfig's generic names beside the real families; they are no face to choose.
    const QStringList generic = {QStringLiteral("Monospace"), QStringLiteral("Sans Serif"), QStringLiteral("Serif")};
    QStringList families;
    for (const QString& family : qtcompat::fontFamilies()) {
        if (!qtcompat::isPrivateFontFamily(family) && !generic.contains(family))
            families.append(family);
    }
    std::sort(families.begin(), families.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    addItems(families);
    for (int i = 0; i < count(); ++i)
        setItemData(i, itemText(i), Qt::ToolTipRole);
    setCurrentIndex(-1);
    connect(this, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { setToolTip(shownName()); });
}

void FontComboBox::showPopup()
{
    // Fusion drops the list down as a menu, as tall as the screen allows; it keeps its 14 rows,
    // as the Windows styles' list does. Set here, not at the start: a style sheet costs most of a
    // megabyte, which a countdown that nobody sets up never needs.
    QStyleOptionComboBox box;
    initStyleOption(&box);
    if (style()->styleHint(QStyle::SH_ComboBox_Popup, &box, this))
        setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, view()->fontMetrics().horizontalAdvance(itemText(i)));
    // Beside the text: the frame, the scroll bar and the items' own margins.
    const int margins = 2 * view()->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16;
    view()->setMinimumWidth(widest + margins);
    QComboBox::showPopup();
}

std::string FontComboBox::fontName() const
{
    return shownName().toStdString();
}

void FontComboBox::setFontName(const std::string& name)
{
    const QString face = QString::fromStdString(name);
    unlistedName = face;
    setCurrentIndex(face.isEmpty() ? -1 : findText(face, Qt::MatchFixedString));
    setToolTip(shownName());
}

QString FontComboBox::shownName() const
{
    return currentIndex() < 0 ? unlistedName : currentText();
}

// As QComboBox draws itself, with the unlisted name where no entry is selected.
void FontComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox box;
    initStyleOption(&box);
    box.currentText = shownName();
    painter.drawComplexControl(QStyle::CC_ComboBox, box);
    painter.drawControl(QStyle::CE_ComboBoxLabel, box);
}
