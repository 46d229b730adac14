/*
 * Asks a yes-or-no question in Qt's own message box, blocking in a nested event loop until it is
 * answered.
 */
#include "toolkit/dialogs/MessageDialog.h"

#include "toolkit/dialogs/MessageDialog_p.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

namespace messagedialog {

namespace {

// A question as Windows asks one: Y and N answer it, Esc does not.
class QuestionBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Dropped here because QMessageBox takes a lone NoRole button for its escape button, so
        // Esc would answer 否.
        if (event->key() == Qt::Key_Escape)
            return;
        QMessageBox::keyPressEvent(event);
    }
};

} // namespace

bool askYesNo(QWidget* owner, const std::string& text, const std::string& caption)
{
    const internal::OpenBox openBox;
    // Declared before the box and so destroyed after it: the focus goes back once the box is gone.
    const internal::FocusKeeper focus;
    QuestionBox box(QMessageBox::Question, QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::NoButton, owner);
    box.setTextFormat(Qt::PlainText);
    QPushButton* yes = box.addButton(QStringLiteral("是"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("否"), QMessageBox::NoRole);
    yes->setShortcut(Qt::Key_Y);
    no->setShortcut(Qt::Key_N);
    box.setDefaultButton(yes);
    box.exec();
    // Closing the box by its frame counts as its escape button, 否, and gives false.
    return box.clickedButton() == yes;
}

} // namespace messagedialog
