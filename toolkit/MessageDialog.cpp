#include "toolkit/MessageDialog.h"

#include "toolkit/Application.h"

#include <QMessageBox>
#include <QPushButton>

namespace messagedialog {

namespace {

void showPlain(const std::string& text, QMessageBox::Icon icon)
{
    QMessageBox box(icon, QString::fromStdString(Application::title()), QString::fromStdString(text));
    box.setTextFormat(Qt::PlainText);
    QPushButton* ok = box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

} // namespace

void inform(const std::string& text)
{
    showPlain(text, QMessageBox::NoIcon);
}

void reportError(const std::string& text)
{
    showPlain(text, QMessageBox::Critical);
}

bool askYesNo(QWidget* owner, const std::string& text, const std::string& caption)
{
    QMessageBox box(QMessageBox::Question, QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::NoButton, owner);
    box.setTextFormat(Qt::PlainText);
    QPushButton* yes = box.addButton(QStringLiteral("是"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("否"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

} // namespace messagedialog
