// The color editor and its palette.
#include "support/ApplicationMain.h"
#include "toolkit/widgets/ColorEdit.h"
#include "toolkit/widgets/ColorValue.h"

#include <QApplication>
#include <QFrame>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <optional>

#ifdef _WIN32
#include <windows.h>

#include <string>
#else
#include <QColorDialog>
#endif

// Works a color editor as a user would, with clicks and keys on its drop-down palette, and checks
// the number it then holds. Each test builds its own editor and takes the palette from
// `dropDown()`, whose buttons are found in palette order with 其他颜色… last, so colors are addressed
// by index. For that last button a dialog must be answered while the click that opened it may
// still be waiting: a timer polls `answerColorDialog`, which handles Windows' own dialog or Qt's
// and hands back the color shown first.
class ColorEditTest : public QObject {
    Q_OBJECT

private slots:
    // The button's 其他颜色… and the title 选择颜色 of Qt's dialog are compared literally below, so the
    // Chinese texts have to be set before the first palette is built.
    void initTestCase() { Application::useChineseTexts(); }

    void colorEditorHoldsAnyValueAndOffersPlainColors()
    {
        QWidget parent;
        ColorEdit edit(&parent);
        QCOMPARE(edit.selectedColor(), colorvalue::none);
        edit.setSelectedColor(0x00123456);
        QCOMPARE(edit.selectedColor(), 0x00123456);
        // A palette entry leaves the top byte zero and keeps its color in the lower three: yellow,
        // 65535, is 0x0000FFFF, with blue at zero.
        for (std::int32_t value : ColorEdit::paletteColors())
            QCOMPARE(static_cast<std::uint32_t>(value) >> 24, 0u);

        QWidget* palette = edit.dropDown();
        const auto swatches = palette->findChildren<QToolButton*>();
        QCOMPARE(swatches.size(), static_cast<qsizetype>(ColorEdit::paletteColors().size()) + 1);
        QCOMPARE(swatches.back()->text(), QStringLiteral("其他颜色…"));
        QTest::mouseClick(swatches[11], Qt::LeftButton);
        QCOMPARE(edit.selectedColor(), 65535); // yellow
    }

    void colorPaletteIsFramedMarksTheColorAndTakesArrowKeys()
    {
        QWidget parent;
        ColorEdit edit(&parent);
        parent.show();
        edit.setSelectedColor(65535); // yellow, the twelfth
        // It deletes itself once closed.
        const QPointer<QFrame> palette = qobject_cast<QFrame*>(edit.dropDown());
        QVERIFY(palette && palette->frameWidth() > 0);
        const auto swatches = palette->findChildren<QToolButton*>();
        for (qsizetype i = 0; i < swatches.size(); ++i)
            QCOMPARE(swatches[i]->isChecked(), i == 11);
        // Down from the last row reaches 其他颜色…, and Up leads back.
        swatches[27]->setFocus();
        // Rows hold eight buttons, so 27 is the fourth in the row that begins at 24. Up from 其他颜色…
        // lands on the start of that row, not on the button the focus came from.
        QTest::keyClick(swatches[27], Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), swatches.back());
        QTest::keyClick(swatches.back(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), swatches[24]);
        swatches[11]->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), swatches[11]);
        // From 11 the focus goes to 12, 20, 28, 27 and 19. Each key is sent to the button the one
        // before it reached, so a single wrong step shows in the end position.
        for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up})
            QTest::keyClick(QApplication::focusWidget(), key);
        QCOMPARE(QApplication::focusWidget(), swatches[19]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(edit.selectedColor(), ColorEdit::paletteColors()[19]);
        // Return chooses and closes. The palette may be hidden or already deleted by the time this
        // looks, so the pointer is tested before it is used.
        QTRY_VERIFY(!palette || !palette->isVisible());
    }

    // A school's own color: 其他颜色… opens the system's color dialog at the current color; the
    // color chosen there is the editor's, a cancel keeps the one it had.
    void otherColorsOpensTheSystemsDialog_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("a color chosen") << true;
        QTest::newRow("cancelled") << false;
    }

    void otherColorsOpensTheSystemsDialog()
    {
        QFETCH(bool, accepted);
        QWidget parent;
        ColorEdit edit(&parent);
        parent.show();
        const QColor start(200, 100, 50);
        const QColor chosen(12, 34, 56);
        edit.setSelectedColor(colorvalue::fromQColor(start));
        const auto swatches = edit.dropDown()->findChildren<QToolButton*>();
        std::optional<QColor> startShown;
        bool answered = false;
        QTimer answerer;
        // The click below may not return before the dialog closes, so the answer has to come from
        // a timer that fires in the dialog's event loop. The timer goes on firing afterwards;
        // without the test of `answered`, a later call that finds no dialog would set it back to
        // false.
        QObject::connect(&answerer, &QTimer::timeout, [&] {
            if (!answered)
                answered = answerColorDialog(accepted ? std::optional(chosen) : std::nullopt, startShown);
        });
        answerer.start(20);
        QTest::mouseClick(swatches.back(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(answered, 30000);
        QTRY_COMPARE(edit.selectedColor(), colorvalue::fromQColor(accepted ? chosen : start));
        QCOMPARE(startShown, std::optional(start));
    }

private:
#ifdef _WIN32
    // Windows calls this back in its own calling convention, which 32-bit x86 tells apart.
    static BOOL CALLBACK noteOwnDialog(HWND window, LPARAM found)
    {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        wchar_t className[16] = {};
        GetClassNameW(window, className, 16);
        // The enumeration passes the top-level windows of other processes too, hence the process
        // check; #32770 is the class Windows gives its standard dialogs. TRUE goes on to the next
        // window, FALSE stops at the first match.
        if (process != GetCurrentProcessId() || !IsWindowVisible(window) || std::wstring(className) != L"#32770")
            return TRUE;
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
#endif

    // Answers the open color dialog with `color`, or cancels it; notes in `start` the color it
    // showed first. False while none is open.
    static bool answerColorDialog(const std::optional<QColor>& color, std::optional<QColor>& start)
    {
#ifdef _WIN32
        HWND dialog = nullptr;
        EnumWindows(noteOwnDialog, reinterpret_cast<LPARAM>(&dialog));
        if (!dialog)
            return false;
        // The dialog's red, green and blue boxes.
        constexpr int red = 706, green = 707, blue = 708;
        // Read before the boxes are overwritten below, or the chosen color would be reported as
        // the one shown first.
        start = QColor(static_cast<int>(GetDlgItemInt(dialog, red, nullptr, FALSE)),
                       static_cast<int>(GetDlgItemInt(dialog, green, nullptr, FALSE)),
                       static_cast<int>(GetDlgItemInt(dialog, blue, nullptr, FALSE)));
        if (color) {
            SetDlgItemInt(dialog, red, static_cast<UINT>(color->red()), FALSE);
            SetDlgItemInt(dialog, green, static_cast<UINT>(color->green()), FALSE);
            SetDlgItemInt(dialog, blue, static_cast<UINT>(color->blue()), FALSE);
        }
        // Posted, not sent: the call returns at once, and the dialog closes from its own message
        // loop after the timer's callback is done.
        PostMessageW(dialog, WM_COMMAND, color ? IDOK : IDCANCEL, 0);
        return true;
#else
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return false;
        // Taken before `setCurrentColor` changes it. Under a wrong title it is replaced by an
        // invalid color, which makes the caller's comparison with the start color fail.
        start = dialog->currentColor();
        // In the program's language.
        if (dialog->windowTitle() != QStringLiteral("选择颜色"))
            start = QColor();
        if (color) {
            dialog->setCurrentColor(*color);
            dialog->accept();
        } else {
            dialog->reject();
        }
        return true;
#endif
    }
};

APPLICATION_TEST_MAIN(ColorEditTest)
#include "ColorEditTest.moc"
