#pragma once

#include <QWidget>

#include <algorithm>
#include <functional>
#include <optional>

class QLabel;
class QToolButton;

// An integer spinner from 0 to 1000 that cannot be typed in: a minus button on the left and a plus
// button on the right step by the increment (as do the arrow keys, the keypad's minus and plus and
// each notch of the mouse wheel); Page Up and Page Down, and the wheel with Ctrl held, step by 10.
// A held button repeats after 400 ms, then every 100 ms. The changing handler runs only when the
// value really changes, with the value about to be taken; it may refuse the change.
class Spinner : public QWidget {
public:
    using ChangingHandler = std::function<void(Spinner& sender, int newValue, bool& allowChange)>;

    static constexpr int minimum = 0;
    static constexpr int maximum = 1000;
    static constexpr int pageIncrement = 10;

    explicit Spinner(QWidget* parent);

    // The value a new spinner, at its minimum, hands its changing handler when set to `value`;
    // none where that is no change.
    static std::optional<int> changeFromStart(int value);

    int value() const { return m_value; }
    // A value beyond the range is brought to the nearer bound.
    void setValue(int value);
    void setIncrement(int increment) { m_increment = increment; }
    int increment() const { return m_increment; }

    QToolButton* minusButton() const { return m_minusButton; }
    QToolButton* plusButton() const { return m_plusButton; }

    ChangingHandler onChanging;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QToolButton* makeButton(const QString& text, int direction);
    void showFocus(bool focused);
    void stepBy(int delta);
    static int inRange(int value) { return std::clamp(value, minimum, maximum); }

    int m_value = minimum;
    int m_increment = 1;
    int wheelTurn = 0; // the wheel's movement not yet taken as a whole notch, in eighths of a degree
    QToolButton* m_minusButton;
    QLabel* display;
    QToolButton* m_plusButton;
};
