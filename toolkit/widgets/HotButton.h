#pragma once

#include <QPushButton>

#include <cstdint>

// A flat button that lights up under the mouse, in a face color with a frame color. Space and,
// as on Windows, Return press it while it holds the focus.
class HotButton : public QPushButton {
public:
    static constexpr std::int32_t faceColor = 15791348; // hexadecimal F0F4F4
    static constexpr std::int32_t frameColor = 7617536; // hexadecimal 743C00

    HotButton(const QString& caption, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
