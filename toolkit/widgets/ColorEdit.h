#pragma once

#include <QPushButton>

#include <cstdint>
#include <vector>

// A color editor: it holds any color value given to it, starting at the no-color value, shows
// it as a swatch, and offers a drop-down palette of plain colors; picking one replaces the value.
// The palette ends with 其他颜色…, which opens the system's color dialog at the current color.
class ColorEdit : public QPushButton {
public:
    explicit ColorEdit(QWidget* parent);

    std::int32_t selectedColor() const { return m_selectedColor; }
    void setSelectedColor(std::int32_t value);

    // The palette's plain colors, as color values.
    static const std::vector<std::int32_t>& paletteColors();

    // Drops the palette down and returns it (it closes itself once a color is picked). It has a
    // frame and marks the current color, which holds the focus; the arrow keys move the focus
    // through it, Return and Space pick the color.
    QWidget* dropDown();
    // Opens the system's color dialog; the color chosen replaces the value, a cancel keeps it.
    void chooseOtherColor();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::int32_t m_selectedColor;
};
