#include "toolkit/widgets/LineEdit.h"

#include <QRegularExpression>
#include <QValidator>

#include <limits>

namespace {

// The line editor hands every change to its validator, which may rewrite it: so pasting,
// dropping and setting the text all come through here.
class LineBreakFolder : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& position) const override
    {
        static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
        if (input.contains(lineBreak)) {
            position = static_cast<int>(input.left(position).replace(lineBreak, QStringLiteral("**")).size());
            input.replace(lineBreak, QStringLiteral("**"));
        }
        return Acceptable;
    }
};

} // namespace

LineEdit::LineEdit(QWidget* parent) : QLineEdit(parent)
{
    setMaxLength(std::numeric_limits<int>::max());
    setValidator(new LineBreakFolder(this));
}
