// The one-line editor: a pasted line break becomes two asterisks.
#include "support/ApplicationMain.h"
#include "toolkit/widgets/LineEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

// Checks that a line break reaching the one-line editor turns into "**", whether it comes by paste
// or by setText. The test runs once for each row of its data function, on a new editor, and goes
// through the system clipboard, whose content it replaces.
class LineEditTest : public QObject {
    Q_OBJECT

private slots:
    // The settings file keeps a text on one line, with "**" where the text breaks it.
    void lineEditTakesALineBreakAsTwoAsterisks_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("held");
        QTest::newRow("LF") << "x\ny"
                            << "ax**yb";
        QTest::newRow("CR LF") << "x\r\ny"
                               << "ax**yb";
        QTest::newRow("CR") << "x\ry"
                            << "ax**yb";
        QTest::newRow("two") << "\n\r\n"
                             << "a****b";
        // The first CR stands alone and the CR LF after it counts as one break: two breaks, four
        // asterisks.
        QTest::newRow("CR, then LF") << "\r\r\n"
                                     << "a****b";
    }

    void lineEditTakesALineBreakAsTwoAsterisks()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, held);
        LineEdit edit(nullptr);
        edit.setText(QStringLiteral("ab"));
        edit.setCursorPosition(1);
        QGuiApplication::clipboard()->setText(pasted);
        edit.paste();
        QCOMPARE(edit.text(), held);
        // The cursor must end behind the pasted part and before "b": position 5 in the six
        // characters of "ax**yb".
        QCOMPARE(edit.cursorPosition(), held.size() - 1);
        edit.setText(QStringLiteral("a") + pasted + QStringLiteral("b"));
        QCOMPARE(edit.text(), held);
    }
};

APPLICATION_TEST_MAIN(LineEditTest)
#include "LineEditTest.moc"
