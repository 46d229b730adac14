#include "toolkit/dialogs/MessageDialog.h"

#include "toolkit/dialogs/MessageDialog_p.h"

#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace messagedialog {

namespace {

// A box of no owner, centred on the screen as Windows centres one: Qt, not knowing the frame yet,
// guesses it and puts the box 40 pixels above the centre and 10 to its left.
class PlainBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        QRect frame = frameGeometry();
        frame.moveCenter(screen()->availableGeometry().center());
        move(frame.topLeft());
    }
};

void showPlain(const std::string& caption, const std::string& text, QMessageBox::Icon icon)
{
    const internal::OpenBox openBox;
    const internal::FocusKeeper focus;
    PlainBox box(icon, QString::fromStdString(caption), QString::fromStdString(text));
    box.setTextFormat(Qt::PlainText);
    QPushButton* ok = box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

} // namespace

int& internal::openBoxes()
{
    static int count = 0;
    return count;
}

bool isOpen()
{
    return internal::openBoxes() > 0;
}

void inform(const std::string& caption, const std::string& text)
{
    showPlain(caption, text, QMessageBox::NoIcon);
}

void reportError(const std::string& caption, const std::string& text)
{
    showPlain(caption, text, QMessageBox::Critical);
}

} // namespace messagedialog
