/*
 * A button that paints its color value over its own face and changes it through a popup grid. Each
 * click builds a new popup, whose color buttons go through setSelectedColor() and close it, while
 * the last button closes it and queues chooseOtherColor(). The edit filters the key presses of the
 * popup's buttons, which ties eventFilter() to the order and the row length dropDown() builds them
 * in. The value is kept as given and turned into a QColor only for showing.
 */
#include "toolkit/widgets/ColorEdit.h"

#include "toolkit/dialogs/ColorDialog.h"
#include "toolkit/widgets/ColorValue.h"
#include "toolkit/widgets/PixelBorder.h"

#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOption>
#include <QStyleOptionButton>
#include <QToolButton>

#include <algorithm>

namespace {

QIcon swatch(const QColor& color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return QIcon(pixmap);
}

} // namespace

ColorEdit::ColorEdit(QWidget* parent) : QPushButton(parent), m_selectedColor(colorvalue::none)
{
    connect(this, &QPushButton::clicked, this, &ColorEdit::dropDown);
}

void ColorEdit::setSelectedColor(std::int32_t value)
{
    m_selectedColor = value;
    update();
}

const std::vector<std::int32_t>& ColorEdit::paletteColors()
{
    // Built at the first call and kept, so the reference stays good. The table has red in the
    // highest of its three bytes and color values have it in the lowest: 0xFF6347 becomes
    // 0x4763FF.
    static const std::vector<std::int32_t> colors = [] {
        static constexpr unsigned rgb[] = {
            0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
            0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
            0xFFFBF0, 0xF4F4F0, 0xFFA500, 0xFFD700, 0xFF6347, 0xDC143C, 0x8B4513, 0x2E8B57,
            0x4682B4, 0x1E90FF, 0x87CEEB, 0x9370DB, 0xFFC0CB, 0xF5DEB3, 0x556B2F, 0x2F4F4F,
        };
        std::vector<std::int32_t> values;
        for (unsigned value : rgb)
            values.push_back(colorvalue::fromQColor(QColor::fromRgb(value)));
        return values;
    }();
    return colors;
}

QWidget* ColorEdit::dropDown()
{
    auto* popup = new QFrame(this, Qt::Popup);
    popup->setFrameShape(QFrame::Panel);
    popup->setFrameShadow(QFrame::Raised);
    // The popup is deleted once closed, so the pointer returned must not be kept beyond that.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    auto* grid = new QGridLayout(popup);
    grid->setSpacing(2);
    grid->setContentsMargins(3, 3, 3, 3);
    const auto& colors = paletteColors();
    QToolButton* focused = nullptr;
    for (std::size_t index = 0; index < colors.size(); ++index) {
        const std::int32_t value = colors[index];
        auto* button = new QToolButton(popup);
        button->setIcon(swatch(colorvalue::toQColor(value, Qt::black)));
        button->setAutoRaise(true);
        button->setCheckable(true);
        button->setChecked(value == m_selectedColor);
        button->installEventFilter(this);
        // The first button is the fallback, and the current color's button replaces it. With a
        // value outside the palette, such as no color, the focus starts on the first color.
        if (value == m_selectedColor || !focused)
            focused = button;
        connect(button, &QToolButton::clicked, popup, [this, popup, value] {
            setSelectedColor(value);
            popup->close();
        });
        grid->addWidget(button, static_cast<int>(index / 8), static_cast<int>(index % 8));
    }
    auto* other = new QToolButton(popup);
    other->setText(QStringLiteral("其他颜色…"));
    other->setAutoRaise(true);
    other->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    other->installEventFilter(this);
    // Once the palette has gone: the dialog is modal.
    connect(other, &QToolButton::clicked, popup, [this, popup] {
        popup->close();
        // Queued on the edit and not on the popup, whose deletion would drop the call.
        QMetaObject::invokeMethod(this, &ColorEdit::chooseOtherColor, Qt::QueuedConnection);
    });
    // Rounds up to the first free row: 32 colors fill rows 0 to 3 and give row 4, while 33 would
    // give row 5.
    grid->addWidget(other, static_cast<int>((colors.size() + 7) / 8), 0, 1, 8);
    focused->setFocus(Qt::PopupFocusReason);
    popup->move(mapToGlobal(QPoint(0, height())));
    popup->show();
    return popup;
}

void ColorEdit::chooseOtherColor()
{
    // A value that is no plain color opens the dialog at black; a cancel still leaves that value
    // as it was.
    const std::optional<QColor> chosen = colordialog::choose(this, colorvalue::toQColor(m_selectedColor, Qt::black));
    if (chosen)
        setSelectedColor(colorvalue::fromQColor(*chosen));
    setFocus(Qt::OtherFocusReason);
}

// Arrow keys move the focus one color, or one row, on, Down from the last row to 其他颜色…; Return
// picks the focused color.
bool ColorEdit::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<QToolButton*>(watched);
    if (!button || event->type() != QEvent::KeyPress)
        return QPushButton::eventFilter(watched, event);
    // The buttons come in the order dropDown() made them, so a color's index is its row times 8
    // plus its column, and the last index is the other-colors button.
    const QList<QToolButton*> buttons = button->parentWidget()->findChildren<QToolButton*>();
    const qsizetype index = buttons.indexOf(button);
    if (index < 0)
        return false;
    // Must equal the row length used in dropDown(), or Up and Down would land in another column.
    constexpr int columns = 8;
    qsizetype next = index;
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Left: next = index - 1; break;
    case Qt::Key_Right: next = index + 1; break;
    case Qt::Key_Up: next = index - columns; break;
    // With 33 buttons, Down from 27 is held to 32, the last button. Left from 8 goes to 7, the end
    // of the row above, and Up from 3 gives -5, which moves nothing.
    case Qt::Key_Down: next = std::min(index + columns, buttons.size() - 1); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: button->click(); return true;
    // Other keys go on to the button itself, which is how Space still clicks it.
    default: return false;
    }
    if (next >= 0 && next < buttons.size())
        buttons[next]->setFocus(Qt::TabFocusReason);
    // An arrow key is used up even at the grid's edge; otherwise the button would move the focus
    // by Qt's own rules.
    return true;
}

void ColorEdit::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    QPainter painter(this);
    const QRect box = rect().adjusted(4, 4, -4, -4);
    // The color covers where the style marks the focus; the mark goes round it instead.
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = box.adjusted(-2, -2, 2, 2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
    // The same test as in toQColor(): without it these values would be filled with the black
    // fallback and look like real black. They get a diagonal line instead, over the button's face.
    if (static_cast<std::uint32_t>(m_selectedColor) >> 24 != 0) {
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawLine(box.topLeft(), box.bottomRight());
        pixelborder::draw(painter, box, palette().color(QPalette::ButtonText));
        return;
    }
    painter.fillRect(box, colorvalue::toQColor(m_selectedColor, Qt::black));
    pixelborder::draw(painter, box, palette().color(QPalette::Mid));
}
