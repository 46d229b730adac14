#pragma once

#include <QLineEdit>

// A single-line editor for a text the settings file keeps on one line: a line break put in by
// pasting or dropping (CR LF, LF or CR) becomes the file's own form of one, "**".
class LineEdit : public QLineEdit {
public:
    explicit LineEdit(QWidget* parent);
};
