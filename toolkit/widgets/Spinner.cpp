/*
 * Shows a bordered number between two buttons and turns clicks, keys and wheel notches into steps.
 * They all go through stepBy() to setValue(), which clamps the number, asks the handler and then
 * updates m_value and the display together. Pressing a button gives the focus to the spinner
 * itself, and the number shows it in the highlight colors.
 */
#include "toolkit/widgets/Spinner.h"

#include "toolkit/widgets/PixelBorder.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace {

// The number, in a box whose border is one whole line of pixels at any display scale.
class NumberDisplay : public QLabel {
public:
    // The starting text has to match the spinner's minimum, since setValue() returns early for an
    // unchanged value and would not write it.
    explicit NumberDisplay(QWidget* parent) : QLabel(QStringLiteral("0"), parent)
    {
        setAlignment(Qt::AlignCenter);
        setTextFormat(Qt::PlainText);
        setContentsMargins(1, 1, 1, 1);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QLabel::paintEvent(event);
        QPainter painter(this);
        // Drawn after the label so that the label's background cannot cover it; the color stays
        // WindowText even while the focus switches the foreground role.
        pixelborder::draw(painter, rect(), palette().color(QPalette::WindowText));
    }
};

} // namespace

Spinner::Spinner(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    m_minusButton = makeButton(QStringLiteral("-"), -1);
    display = new NumberDisplay(this);
    m_plusButton = makeButton(QStringLiteral("+"), +1);
    layout->addWidget(m_minusButton);
    layout->addWidget(display, 1);
    layout->addWidget(m_plusButton);
}

QToolButton* Spinner::makeButton(const QString& text, int direction)
{
    auto* button = new QToolButton(this);
    button->setText(text);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(400);
    button->setAutoRepeatInterval(100);
    connect(button, &QToolButton::pressed, this, [this] { setFocus(Qt::MouseFocusReason); });
    // A held button emits clicked at each repeat, so each repeat steps; the increment is read at
    // that moment, so a later setIncrement() applies.
    connect(button, &QToolButton::clicked, this, [this, direction] { stepBy(direction * m_increment); });
    return button;
}

// Clamps as setValue() does: 1500 gives 1000, while -5 becomes 0, the minimum, and gives none.
std::optional<int> Spinner::changeFromStart(int value)
{
    const int wanted = inRange(value);
    if (wanted == minimum)
        return std::nullopt;
    return wanted;
}

void Spinner::setValue(int value)
{
    // Clamped before the comparison, so a step up from 1000 is no change and never reaches the
    // handler.
    const int wanted = inRange(value);
    if (wanted == m_value)
        return;
    bool allowChange = true;
    // While the handler runs, value() still returns the old number.
    if (onChanging)
        onChanging(*this, wanted, allowChange);
    if (!allowChange)
        return;
    m_value = wanted;
    display->setText(QString::number(m_value));
}

void Spinner::stepBy(int delta)
{
    setValue(m_value + delta);
}

void Spinner::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    showFocus(true);
}

void Spinner::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    showFocus(false);
}

// As the number in a Windows spin box, selected while the spinner holds the focus.
void Spinner::showFocus(bool focused)
{
    display->setAutoFillBackground(focused);
    display->setBackgroundRole(focused ? QPalette::Highlight : QPalette::Window);
    display->setForegroundRole(focused ? QPalette::HighlightedText : QPalette::WindowText);
}

void Spinner::keyPressEvent(QKeyEvent* event)
{
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    int delta = 0;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Right: delta = m_increment; break;
    case Qt::Key_Down:
    case Qt::Key_Left: delta = -m_increment; break;
    case Qt::Key_PageUp: delta = pageIncrement; break;
    case Qt::Key_PageDown: delta = -pageIncrement; break;
    // The main keyboard's plus and minus leave delta at 0 and go on to the base class.
    case Qt::Key_Plus: delta = keypad ? m_increment : 0; break;
    case Qt::Key_Minus: delta = keypad ? -m_increment : 0; break;
    default: break;
    }
    if (delta == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    stepBy(delta);
}

void Spinner::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (delta == 0) {
        event->ignore();
        return;
    }
    // Touchpads, smooth wheels and touch boards send parts of a notch: they add up to whole
    // notches, each one step; a turn the other way starts afresh.
    if ((wheelTurn < 0) != (delta < 0))
        wheelTurn = 0;
    wheelTurn += delta;
    const int perNotch = event->modifiers() & Qt::ControlModifier ? pageIncrement : m_increment;
    // With 120 to a notch, two turns of 80 make 160: one step is taken and 40 is kept for the next
    // event.
    while (std::abs(wheelTurn) >= QWheelEvent::DefaultDeltasPerStep) {
        const int direction = wheelTurn > 0 ? 1 : -1;
        wheelTurn -= direction * QWheelEvent::DefaultDeltasPerStep;
        stepBy(direction * perNotch);
    }
    event->accept();
}
