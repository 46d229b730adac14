// The font chooser: the system's families, by name.
#include "support/ApplicationMain.h"
#include "window/WindowTestSupport.h"
#include "toolkit/widgets/FontComboBox.h"

#include <QAbstractItemView>
#include <QTest>

// Checks a font chooser made anew in each test under its own parent, so the tests share no state.
// They cover the order of the list, how a name is matched, how a name outside the list is held,
// and the size of the drop-down. Where a picture or the popup is examined, the chooser first gets
// a geometry and its parent is shown, since both depend on a laid-out widget.
class FontComboBoxTest : public QObject {
    Q_OBJECT

private slots:
    void fontChooserListsTheScreensFamiliesByName()
    {
        QWidget parent;
        FontComboBox chooser(&parent);
        QVERIFY(!chooser.isEditable());
        QCOMPARE(chooser.maxVisibleItems(), 14);
        QVERIFY(chooser.count() > 1);
        // Comparing neighbours is enough to prove the whole list sorted; names that differ just in
        // letter case may stand in either order.
        for (int i = 1; i < chooser.count(); ++i)
            QVERIFY(chooser.itemText(i - 1).compare(chooser.itemText(i), Qt::CaseInsensitive) <= 0);
        QCOMPARE(chooser.fontName(), std::string());
        const std::string face = latinFace();
        // The name goes in as upper case and must come back in the list's own spelling, so the
        // match ignores case.
        chooser.setFontName(QString::fromStdString(face).toUpper().toStdString());
        QCOMPARE(chooser.fontName(), face);
        chooser.setFontName(face);
        // A face is chosen by now, so this shows that an empty name clears a choice.
        chooser.setFontName("");
        QCOMPARE(chooser.fontName(), std::string());
    }

    // A face this machine lacks stays the box's value and is shown, until one is picked.
    void fontChooserKeepsAnUnlistedName()
    {
        QWidget parent;
        FontComboBox chooser(&parent);
        chooser.setGeometry(0, 0, 145, 22);
        parent.show();
        // Taken at the same size as the later picture, so a difference comes from the name drawn
        // in the box.
        const QImage empty = chooser.grab().toImage();
        chooser.setFontName("方正小标宋简体");
        QCOMPARE(chooser.currentIndex(), -1);
        QCOMPARE(chooser.fontName(), std::string("方正小标宋简体"));
        QCOMPARE(chooser.toolTip(), QStringLiteral("方正小标宋简体"));
        QVERIFY(chooser.grab().toImage() != empty);
        chooser.setCurrentIndex(0);
        QCOMPARE(chooser.fontName(), chooser.itemText(0).toStdString());
    }

    void fontChooserShowsRealFamiliesWhole()
    {
        QWidget parent;
        FontComboBox chooser(&parent);
        chooser.setGeometry(0, 0, 145, 21);
        parent.show();
        for (const char* generic : {"Monospace", "Sans Serif", "Serif"})
            QCOMPARE(chooser.findText(QString::fromLatin1(generic), Qt::MatchFixedString), -1);
        // The list gets its final width when it opens, so the popup must be up before the room is
        // measured.
        chooser.showPopup();
        const int room = chooser.view()->viewport()->width();
        for (int i = 0; i < chooser.count(); ++i) {
            QVERIFY2(chooser.view()->fontMetrics().horizontalAdvance(chooser.itemText(i)) < room,
                     qPrintable(chooser.itemText(i)));
            QCOMPARE(chooser.itemData(i, Qt::ToolTipRole).toString(), chooser.itemText(i));
        }
        chooser.hidePopup();
        chooser.setFontName(testFace());
        QCOMPARE(chooser.toolTip().toStdString(), testFace());
    }

    // As on Windows, whatever the style: a list of 14 rows, scrolled, not one as tall as the screen.
    void fontChooserDropsDownFourteenRows()
    {
        QWidget parent;
        FontComboBox chooser(&parent);
        chooser.setGeometry(0, 0, 145, 21);
        parent.show();
        if (chooser.count() <= 14)
            QSKIP("fewer than 15 families here");
        chooser.showPopup();
        const QAbstractItemView* list = chooser.view();
        const int rowHeight = list->visualRect(list->model()->index(0, 0)).height();
        QVERIFY(rowHeight > 0);
        // Integer division drops a partial row: with rows of 20 pixels, 290 pixels still count as
        // 14.
        QCOMPARE(list->viewport()->height() / rowHeight, 14);
        chooser.hidePopup();
    }
};

APPLICATION_TEST_MAIN(FontComboBoxTest)
#include "FontComboBoxTest.moc"
