// The color editor and its palette.
#include "support/ApplicationMain.h"
#include "toolkit/widgets/ColorEdit.h"
#include "toolkit/widgets/ColorValue.h"

#include <QApplication>
#include <QFrame>
#include <QPointer>
#include <QTest>
#include <QToolButton>

class ColorEditTest : public QObject {
    Q_OBJECT

private slots:
    void colorEditorHoldsAnyValueAndOffersPlainColors()
    {
        QWidget parent;
        ColorEdit edit(&parent);
        QCOMPARE(edit.selectedColor(), colorvalue::none);
        edit.setSelectedColor(0x00123456);
        QCOMPARE(edit.selectedColor(), 0x00123456);
        for (std::int32_t value : ColorEdit::paletteColors())
            QCOMPARE(static_cast<std::uint32_t>(value) >> 24, 0u);

        QWidget* palette = edit.dropDown();
        const auto swatches = palette->findChildren<QToolButton*>();
        QCOMPARE(swatches.size(), static_cast<qsizetype>(ColorEdit::paletteColors().size()));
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
        QTRY_COMPARE(QApplication::focusWidget(), swatches[11]);
        for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up})
            QTest::keyClick(QApplication::focusWidget(), key);
        QCOMPARE(QApplication::focusWidget(), swatches[19]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(edit.selectedColor(), ColorEdit::paletteColors()[19]);
        QTRY_VERIFY(!palette || !palette->isVisible());
    }
};

APPLICATION_TEST_MAIN(ColorEditTest)
#include "ColorEditTest.moc"
