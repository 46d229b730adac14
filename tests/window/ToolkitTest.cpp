// The controls the window is made of, each doing what the window relies on.
#include "WindowTestSupport.h"
#include "core/DateTimeFormat.h"
#include "toolkit/Application.h"
#include "toolkit/BackgroundImage.h"
#include "toolkit/ColorEdit.h"
#include "toolkit/ColorValue.h"
#include "toolkit/DateTimePicker.h"
#include "toolkit/FontComboBox.h"
#include "toolkit/ImageIconEngine.h"
#include "toolkit/Label.h"
#include "toolkit/LargeImage.h"
#include "toolkit/LineEdit.h"
#include "toolkit/PieceShaper.h"
#include "toolkit/Spinner.h"

#include <QFile>
#include <QFrame>
#include <QPointer>
#include <QAbstractItemView>
#include <QClipboard>
#include <QTextLayout>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <stdexcept>

namespace {

// Adds the day part and the time-of-day part into one DateTime. Parts left out count as zero, so
// `moment(2027, 6, 7)` is midnight of that day, and the milliseconds are zero for every call.
DateTime moment(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return datetime::encodeDate({year, month, day}) + datetime::encodeTime({hour, minute, second, 0});
}

// Lays the caption out in a fresh label at font size 30 and returns the size by value, since label
// and parent are gone on return. Sizes compare only with those of labels that also use size 30, as
// in `hiddenLabelTakesItsTextOnceShown`.
QSize labelSize(const std::string& caption)
{
    QWidget parent;
    Label label(&parent);
    label.setFontSize(30);
    label.setCaption(caption);
    return label.size();
}

// Delivers one wheel turn straight to the widget. `delta` goes in as the angle, in eighths of a
// degree, so 120 is one notch of a common mouse wheel and a negative value turns it back. The
// pixel distance stays empty.
void wheel(QWidget* widget, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWheelEvent event(QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    // `sendEvent` handles the event before it returns and does not take ownership, so the event
    // can live on the stack and callers can check the widget at once.
    QApplication::sendEvent(widget, &event);
}

// The common form into which both Qt's glyph runs and the shaper's cached glyphs are brought, so
// that they can be compared one by one. A glyph index means something only within its font, hence
// the family beside it.
struct PlacedGlyph {
    QString family;
    quint32 index;
    QPointF position;
};

// Left to right: Qt gives one run per font, whatever the order of the glyphs on the line.
std::vector<PlacedGlyph> leftToRight(std::vector<PlacedGlyph> glyphs)
{
    // Only x decides the order, which is enough for text on a single line. The vector came in by
    // value, so the caller's own order stays as it was.
    std::sort(glyphs.begin(), glyphs.end(), [](const PlacedGlyph& a, const PlacedGlyph& b) {
        return a.position.x() < b.position.x();
    });
    return glyphs;
}

// Flattens the runs: each glyph gets the family of the run it came from, and the result no longer
// shows where one run ended and the next began.
std::vector<PlacedGlyph> placedGlyphs(const QList<QGlyphRun>& runs)
{
    std::vector<PlacedGlyph> glyphs;
    for (const QGlyphRun& run : runs) {
        // Indexes and positions are parallel lists within a run, so one counter serves both.
        for (qsizetype i = 0; i < run.glyphIndexes().size(); ++i)
            glyphs.push_back({run.rawFont().familyName(), run.glyphIndexes()[i], run.positions()[i]});
    }
    return leftToRight(glyphs);
}

// The counterpart for the shaper's glyphs. It ends in the same sort as the overload for Qt's runs,
// so equal lines give equal lists.
std::vector<PlacedGlyph> placedGlyphs(const std::vector<GlyphCache::Glyph>& glyphs)
{
    std::vector<PlacedGlyph> placed;
    for (const GlyphCache::Glyph& glyph : glyphs)
        placed.push_back({glyph.font.familyName(), glyph.index, glyph.position});
    return leftToRight(placed);
}

// What Qt's own layout of `text` as one line gives.
struct WholeLine {
    qreal width;
    qreal height;
    std::vector<PlacedGlyph> glyphs;
};

// The reference that `piecesAreShapedWhereTheWholeLineWouldBe` measures the shaper against. The
// line has to be created and given its width between `beginLayout` and `endLayout`; the glyph runs
// are read once the layout is complete.
WholeLine wholeLine(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // Makes `height()` count the font's leading too; without it the height would be smaller for
    // fonts that have any.
    line.setLeadingIncluded(true);
    // Wide enough that none of the test texts wraps. The width returned is the natural one, which
    // measures the text and not this limit.
    line.setLineWidth(1e6);
    layout.endLayout();
    return {line.naturalTextWidth(), line.height(), placedGlyphs(layout.glyphRuns())};
}

} // namespace

// Qt Test runs the private slots one after another, `initTestCase` first, and takes a slot ending
// in `_data` as the table for the slot of the same name. The tests build their own controls, so
// apart from the application title and the clipboard nothing carries over between them.
class ToolkitTest : public QObject {
    Q_OBJECT

private slots:
    // `escapingErrorsGetTheStandardReport` expects this title on the message box, so it has to be
    // set before that test runs.
    void initTestCase() { Application::setTitle("Ombrik倒计时软件"); }

    void labelSizesItselfToItsText()
    {
        const QSize oneLine = labelSize("cdef");
        // The wider line, "cdef", sets the width. The height of exactly two lines shows that CR LF
        // counts as one break: taken as two, it would give three lines.
        QCOMPARE(labelSize("ab\r\ncdef"), QSize(oneLine.width(), 2 * oneLine.height()));
        QCOMPARE(labelSize(""), labelSize(" "));
        QVERIFY(labelSize("").width() > 0);
        // "&" marks a mnemonic and is not drawn; "&&" draws one "&".
        QCOMPARE(labelSize("&x"), labelSize("x"));
        // "a&&b" is drawn as "a&b", one character wider than "ab".
        QVERIFY(labelSize("a&&b").width() > labelSize("ab").width());
        // In "a&&&b" the first two signs draw one "&" and the third marks the "b", so both
        // captions come out as "a&b".
        QCOMPARE(labelSize("a&&b"), labelSize("a&&&b"));
        // Markup is text like any other.
        QVERIFY(labelSize("<b>x</b>").width() > 3 * labelSize("x").width());
    }

    void hiddenLabelTakesItsTextOnceShown()
    {
        QWidget parent;
        Label label(&parent);
        label.setFontSize(30);
        label.hide();
        label.setCaption("ab\r\ncdef");
        // The caption is held as given, line break included, while the label is hidden. The size
        // is checked only after `show()`.
        QCOMPARE(label.caption(), "ab\r\ncdef");
        label.show();
        QCOMPARE(label.size(), labelSize("ab\r\ncdef"));
    }

    void labelKeepsItsLeftEdgeWhenItsTextChanges()
    {
        QWidget parent;
        Label label(&parent);
        label.move(40, 56);
        label.setCaption("a much longer text than before");
        QCOMPARE(label.pos(), QPoint(40, 56));
    }

    // What the window holds after each change of the text must be what a fresh window of the last
    // text holds: the label repaints only what changed, and must leave nothing of the glyphs gone.
    void labelRepaintsWhatItsTextChanges()
    {
        // Shows the captions one after another in a real window and returns the pixels on screen.
        // Called with a single caption it gives the reference picture.
        const auto shown = [](const std::vector<std::string>& captions) {
            QWidget window;
            window.setAutoFillBackground(true);
            window.resize(900, 200);
            Label label(&window);
            label.setFontSize(50);
            label.setFontColor(0xFFFFFF);
            label.setCaption(captions.front());
            window.show();
            // The QVERIFY macros return nothing and so cannot be used in a lambda that returns an
            // image. A null image reports the failure instead, and the caller checks the reference
            // for it.
            if (!QTest::qWaitForWindowExposed(&window))
                return QImage();
            for (const std::string& caption : captions) {
                label.setCaption(caption);
                // Lets each caption be painted before the next is set. Without this the changes
                // would merge into one repaint and the steps between would go untested.
                QCoreApplication::processEvents();
            }
            // Reads the screen and not `window.grab()`, which would paint everything afresh and so
            // hide any remains of older glyphs.
            return window.screen()->grabWindow(window.winId()).toImage();
        };
        // The first row changes a few digits in place. In the second the days lose a digit while
        // the other fields gain one each, so the text grows from 10 to 12 characters and its
        // glyphs move. In the third a narrow "1" must clear all of the "8" before it.
        const std::vector<std::vector<std::string>> changes = {
            {"1天02小时08分59秒", "1天02小时09分00秒", "1天02小时09分01秒"},
            {"10天0小时0分0秒", "9天23小时59分59秒"},
            {"88秒", "11秒"},
        };
        for (const auto& captions : changes) {
            const QImage last = shown({captions.back()});
            QVERIFY(!last.isNull());
            QCOMPARE(shown(captions), last);
        }
    }

    void noColourDrawsInTheWindowTextColour()
    {
        QWidget parent;
        QPalette palette = parent.palette();
        palette.setColor(QPalette::WindowText, QColor(0, 128, 0));
        parent.setPalette(palette);
        auto draw = [&parent](std::int32_t colour) {
            Label label(&parent);
            label.setFontSize(40);
            label.setCaption("HH");
            label.setFontColor(colour);
            return label.grab().toImage();
        };
        // 32768 is 0x008000, green at 128, the same colour as the palette's WindowText above. The
        // comparison with 255, which is red, makes sure that the colour shows in the picture at
        // all.
        QCOMPARE(draw(colorvalue::none), draw(32768));
        QVERIFY(draw(colorvalue::none) != draw(255));
    }

    void spinnerStepsByFiveAndTen()
    {
        QWidget parent;
        Spinner spinner(&parent);
        spinner.setIncrement(5);
        std::vector<int> changes;
        // The handler leaves its last argument alone, so every change goes through; the list holds
        // each new value in order.
        spinner.onChanging = [&changes](Spinner&, int value, bool&) { changes.push_back(value); };

        QTest::mouseClick(spinner.plusButton(), Qt::LeftButton);
        QTest::keyClick(&spinner, Qt::Key_Up);
        QTest::keyClick(&spinner, Qt::Key_Right);
        QTest::keyClick(&spinner, Qt::Key_PageUp);
        QTest::keyClick(&spinner, Qt::Key_Plus, Qt::KeypadModifier);
        QTest::keyClick(&spinner, Qt::Key_Plus);  // not the keypad's: no step
        QTest::keyClick(&spinner, Qt::Key_7);     // no typing
        wheel(&spinner, 120);
        wheel(&spinner, 120, Qt::ControlModifier);
        QTest::keyClick(&spinner, Qt::Key_PageDown);
        QTest::keyClick(&spinner, Qt::Key_Minus, Qt::KeypadModifier);
        QTest::keyClick(&spinner, Qt::Key_Left);
        QTest::keyClick(&spinner, Qt::Key_Down);
        QTest::mouseClick(spinner.minusButton(), Qt::LeftButton);
        wheel(&spinner, -120);
        // Plain steps are 5; Page Up, Page Down and the wheel with Ctrl step by 10. Going up: 5 by
        // the button, 10 and 15 by the arrows, 25 by Page Up, 30 by the keypad, 35 and 45 by the
        // wheel. The "+" and "7" in between add no entry, and the way down ends at 10.
        QCOMPARE(changes, (std::vector<int>{5, 10, 15, 25, 30, 35, 45, 35, 30, 25, 20, 15, 10}));
        QCOMPARE(spinner.value(), 10);
    }

    void spinnerStaysWithinItsRangeAndRunsNothingForNoChange()
    {
        QWidget parent;
        Spinner spinner(&parent);
        spinner.setIncrement(5);
        std::vector<int> changes;
        spinner.onChanging = [&changes](Spinner&, int value, bool&) { changes.push_back(value); };
        spinner.setValue(2000);
        QTest::keyClick(&spinner, Qt::Key_Up);
        spinner.setValue(1000);
        spinner.setValue(-5);
        QTest::mouseClick(spinner.minusButton(), Qt::LeftButton);
        // 2000 is cut to 1000 and reported as such. Up at the top and setting 1000 again change
        // nothing, so the handler is not run. Then -5 becomes 0, and the minus button at 0 is
        // silent again.
        QCOMPARE(changes, (std::vector<int>{1000, 0}));
        QCOMPARE(spinner.value(), 0);
    }

    void spinnerChangeCanBeRefused()
    {
        QWidget parent;
        Spinner spinner(&parent);
        // The handler runs before the new value is taken, so clearing `allowChange` leaves the old
        // value, here 0, in place.
        spinner.onChanging = [](Spinner&, int, bool& allowChange) { allowChange = false; };
        spinner.setValue(100);
        QCOMPARE(spinner.value(), 0);
    }

    void colourEditorHoldsAnyValueAndOffersPlainColours()
    {
        QWidget parent;
        ColorEdit edit(&parent);
        QCOMPARE(edit.selectedColor(), colorvalue::none);
        edit.setSelectedColor(0x00123456);
        QCOMPARE(edit.selectedColor(), 0x00123456);
        // The top byte of every palette entry must be zero, which leaves only the three bytes of a
        // plain colour.
        for (std::int32_t value : ColorEdit::paletteColors())
            QCOMPARE(static_cast<std::uint32_t>(value) >> 24, 0u);

        QWidget* palette = edit.dropDown();
        const auto swatches = palette->findChildren<QToolButton*>();
        QCOMPARE(swatches.size(), static_cast<qsizetype>(ColorEdit::paletteColors().size()));
        // The buttons are found in the order of `paletteColors()`, so a position in one list is
        // valid in the other. 65535 is 0x00FFFF, red and green both full.
        QTest::mouseClick(swatches[11], Qt::LeftButton);
        QCOMPARE(edit.selectedColor(), 65535);  // yellow
    }

    void colourPaletteIsFramedMarksTheColourAndTakesArrowKeys()
    {
        QWidget parent;
        ColorEdit edit(&parent);
        parent.show();
        edit.setSelectedColor(65535);  // yellow, the twelfth
        // It deletes itself once closed.
        const QPointer<QFrame> palette = qobject_cast<QFrame*>(edit.dropDown());
        QVERIFY(palette && palette->frameWidth() > 0);
        const auto swatches = palette->findChildren<QToolButton*>();
        for (qsizetype i = 0; i < swatches.size(); ++i)
            QCOMPARE(swatches[i]->isChecked(), i == 11);
        // Focus arrives through the event loop after the palette opens, so it is waited for. The
        // arrow keys start from the swatch that has it.
        QTRY_COMPARE(QApplication::focusWidget(), swatches[11]);
        for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up})
            QTest::keyClick(QApplication::focusWidget(), key);
        // With eight swatches to a row, the keys lead from 11 to 12, 20, 28, 27 and 19. Left
        // undoes Right and Up undoes one Down, which leaves one row down: 11 + 8.
        QCOMPARE(QApplication::focusWidget(), swatches[19]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(edit.selectedColor(), ColorEdit::paletteColors()[19]);
        // The pointer turns null once the palette is deleted, so it is tested before use. Either
        // state, deleted or only hidden, counts as closed.
        QTRY_VERIFY(!palette || !palette->isVisible());
    }

    void fontChooserListsTheScreensFamiliesByName()
    {
        QWidget parent;
        FontComboBox chooser(&parent);
        QVERIFY(!chooser.isEditable());
        QCOMPARE(chooser.maxVisibleItems(), 14);
        QVERIFY(chooser.count() > 1);
        for (int i = 1; i < chooser.count(); ++i)
            QVERIFY(chooser.itemText(i - 1).compare(chooser.itemText(i), Qt::CaseInsensitive) <= 0);
        QCOMPARE(chooser.fontName(), std::string());
        const std::string face = latinFace();
        // The name is looked up without regard to case, and `fontName()` gives back the spelling
        // of the list, not the one passed in.
        chooser.setFontName(QString::fromStdString(face).toUpper().toStdString());
        QCOMPARE(chooser.fontName(), face);
        chooser.setFontName("No Such Face");
        QCOMPARE(chooser.fontName(), std::string());
        chooser.setFontName(face);
        // A listed face was chosen just before, so the empty result below comes from this call and
        // not from the unknown name above.
        chooser.setFontName("");
        QCOMPARE(chooser.fontName(), std::string());
    }

    void fontChooserShowsRealFamiliesWhole()
    {
        QWidget parent;
        FontComboBox chooser(&parent);
        // The control is narrow on purpose: the names below have to fit the opened list, not these
        // 145 pixels.
        chooser.setGeometry(0, 0, 145, 21);
        parent.show();
        for (const char* generic : {"Monospace", "Sans Serif", "Serif"})
            QCOMPARE(chooser.findText(QString::fromLatin1(generic), Qt::MatchFixedString), -1);
        // The list has to be open before its viewport has the width that is measured next.
        chooser.showPopup();
        const int room = chooser.view()->viewport()->width();
        for (int i = 0; i < chooser.count(); ++i) {
            QVERIFY2(chooser.view()->fontMetrics().horizontalAdvance(chooser.itemText(i)) < room, qPrintable(chooser.itemText(i)));
            QCOMPARE(chooser.itemData(i, Qt::ToolTipRole).toString(), chooser.itemText(i));
        }
        chooser.hidePopup();
        chooser.setFontName(testFace());
        QCOMPARE(chooser.toolTip().toStdString(), testFace());
    }

    // The settings file keeps a text on one line, with "**" where the text breaks it.
    void lineEditTakesALineBreakAsTwoAsterisks_data()
    {
        // The text goes into "ab" between the two letters. CR LF is one break and a lone CR or LF
        // is one as well, so "\n\r\n" and "\r\r\n" each hold two breaks and give four asterisks.
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("held");
        QTest::newRow("LF") << "x\ny" << "ax**yb";
        QTest::newRow("CR LF") << "x\r\ny" << "ax**yb";
        QTest::newRow("CR") << "x\ry" << "ax**yb";
        QTest::newRow("two") << "\n\r\n" << "a****b";
        QTest::newRow("CR, then LF") << "\r\r\n" << "a****b";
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
        // The cursor ends up behind the pasted text and before the "b". For "ax**yb" that is
        // position 5, counted after the breaks have become asterisks.
        QCOMPARE(edit.cursorPosition(), held.size() - 1);
        // `setText` has to convert breaks just as pasting does, so the same rows serve for both.
        edit.setText(QStringLiteral("a") + pasted + QStringLiteral("b"));
        QCOMPARE(edit.text(), held);
    }

    void datePickersHoldAWholeDateTime()
    {
        QWidget parent;
        DateTimePicker date(DateTimePicker::Kind::Date, &parent);
        date.setValue(moment(2017, 7, 18, 19, 46, 4));
        // `setDate` takes only the day from its argument: the 9:00 given here is dropped and the
        // picker's 19:46:04 stays. `setTime` below does the reverse and ignores the day it is
        // given.
        date.setDate(moment(2027, 6, 7, 9));
        QCOMPARE(date.value(), moment(2027, 6, 7, 19, 46, 4));
        QCOMPARE(date.text(), QStringLiteral("2027/6/7"));
        // A date the picker cannot take throws before anything is changed, so the value checked
        // next is still the earlier one.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, date.setDate(moment(1600, 12, 31)));
        QCOMPARE(date.value(), moment(2027, 6, 7, 19, 46, 4));

        DateTimePicker time(DateTimePicker::Kind::Time, &parent);
        time.setValue(moment(2017, 7, 18));
        time.setTime(moment(1899, 12, 30, 9, 0, 0));
        QCOMPARE(time.value(), moment(2017, 7, 18, 9));
        QCOMPARE(time.text().toStdString(), userTime(9, 0, 0));
        // A time typed in keeps the date.
        QTest::keyClick(&time, Qt::Key_Up);
        // The Up key raised the hour from 9 to 10; the day stays 2017/7/18.
        QCOMPARE(time.value(), moment(2017, 7, 18, 10));
    }

    void pickerFormsComeFromWindowsPictures()
    {
        QCOMPARE(DateTimePicker::displayFormat("yyyy/M/d"), QStringLiteral("yyyy/M/d"));
        // The AM/PM mark is "tt" in a Windows picture and "AP" in a Qt format.
        QCOMPARE(DateTimePicker::displayFormat("h:mm:ss tt"), QStringLiteral("h:mm:ss AP"));
        // Qt formats have no single "y" for a year, so it becomes the two-digit "yy". Text in
        // quotes, as in the next case, passes through as it is.
        QCOMPARE(DateTimePicker::displayFormat("d/M/y"), QStringLiteral("d/M/yy"));
        QCOMPARE(DateTimePicker::displayFormat("yyyy'年'M'月'd'日'"), QStringLiteral("yyyy'年'M'月'd'日'"));
    }

    void backgroundRepaintsExactlyTheAreasAskedFor()
    {
        QFile picture(QStringLiteral(":/background.jpg"));
        QVERIFY(picture.open(QIODevice::ReadOnly));
        QWidget parent;
        BackgroundImage background(picture.readAll(), &parent);
        const QSize size(64, 48);
        background.resize(size);
        // The complete picture is the reference. It is brought to the same pixel format as the
        // partial one, so that single pixels can be compared.
        const QImage whole = background.grab().toImage().convertToFormat(QImage::Format_RGB32);

        // Two areas apart, as when two digits of the countdown change.
        const QRegion areas = QRegion(4, 4, 10, 30) + QRegion(30, 10, 20, 12);
        QImage painted(size, QImage::Format_RGB32);
        // Magenta marks what has not been painted, so drawing outside the areas shows up as a
        // changed pixel.
        painted.fill(Qt::magenta);
        // render() puts the region's top left corner at the offset given.
        background.render(&painted, areas.boundingRect().topLeft(), areas, QWidget::DrawChildren);
        for (int y = 0; y < painted.height(); ++y) {
            for (int x = 0; x < painted.width(); ++x) {
                // Inside the areas the pixel must match the full picture; elsewhere it must still
                // be magenta. That includes columns 14 to 29, which lie between the two areas but
                // within their common bounding rectangle, so painting the whole rectangle fails.
                const QRgb expected = areas.contains(QPoint(x, y)) ? whole.pixel(x, y) : QColor(Qt::magenta).rgb();
                QCOMPARE(painted.pixel(x, y), expected);
            }
        }
    }

    void mappingRowsAheadKeepsWhatTheyHold()
    {
        // Several megabytes, so that the rows span whole pages and huge pages alike.
        QImage image(1024, 1536, QImage::Format_RGB32);
        // The colour changes from pixel to pixel and from row to row, so a row that was cleared or
        // shifted would not compare equal.
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                row[x] = qRgb(x, y, x ^ y);
        }
        // `copy()` gives the reference its own pixels. A plain assignment would share the buffer,
        // and the comparison could then miss a change.
        const QImage before = image.copy();
        // In order: the whole image, rows within it, a start above the top, an end past the last
        // row, a range wholly below the image, and no rows at all. Ranges outside the image have
        // to be tolerated, not only valid ones.
        const std::pair<int, int> rows[] = {{0, 1536}, {100, 50}, {-10, 20}, {1530, 100}, {1600, 5}, {7, 0}};
        for (const auto& [top, height] : rows) {
            mapRowsAhead(image, top, height);
            QCOMPARE(image, before);
        }
    }

    void piecesAreShapedWhereTheWholeLineWouldBe()
    {
        struct FontCase {
            const char* family;
            int pixels;
            bool bold;
        };
        // Where SimHei is missing, its digits come from one font and its characters from another;
        // the last family has both.
        const FontCase fonts[] = {{"SimHei", 16, false}, {"SimHei", 75, false}, {"SimHei", 75, true}, {"Noto Sans CJK SC", 75, false}};
        for (const char* text : {"12天03小时45分07秒", "0天0小时0分0秒", "9秒", "12345天", "1111天", "1234567890秒"}) {
            for (const FontCase& fontCase : fonts) {
                QFont font(QString::fromUtf8(fontCase.family));
                font.setPixelSize(fontCase.pixels);
                font.setBold(fontCase.bold);
                const QString line = QString::fromUtf8(text);
                // `shape` is called only for text that `canShape` accepts; the list at the end of
                // this test shows what it turns down.
                QVERIFY(PieceShaper::canShape(line));
                // A new shaper for each line starts with an empty cache, so these results do not
                // depend on the lines before. The loop further down covers the reused one.
                const PieceShaper::Line pieces = PieceShaper().shape(line, font);
                const WholeLine whole = wholeLine(line, font);
                QCOMPARE(pieces.width, whole.width);
                QCOMPARE(pieces.height, whole.height);
                const std::vector<PlacedGlyph>& expected = whole.glyphs;
                const std::vector<PlacedGlyph> actual = placedGlyphs(pieces.glyphs);
                // A failed comparison ends the test here, so the loop below cannot run past the
                // end of the shorter list.
                QCOMPARE(actual.size(), expected.size());
                for (std::size_t i = 0; i < actual.size(); ++i) {
                    QCOMPARE(actual[i].family, expected[i].family);
                    QCOMPARE(actual[i].index, expected[i].index);
                    QCOMPARE(actual[i].position, expected[i].position);
                }
            }
        }
        // One shaper over many lines of new characters: its cache grows in the middle of lines too.
        QFont font(QStringLiteral("SimHei"));
        font.setPixelSize(40);
        PieceShaper shaper;
        // Each line has three numbers, each followed by a character not used before: the first
        // line is 0, 1, 2 with U+4E00 to U+4E02, the last ends at 899. Only the widths are
        // compared here.
        for (int n = 0; n < 300; ++n) {
            QString line;
            for (int piece = 0; piece < 3; ++piece)
                line += QString::number(3 * n + piece) + QChar(0x4E00 + 3 * n + piece);
            QCOMPARE(shaper.shape(line, font).width, wholeLine(line, font).width);
        }
        // The texts accepted above are digits followed by characters, once or several times over.
        // These break that form: empty, without digits, beginning with a character, ending in
        // digits, or holding a space, a minus sign, a Latin letter, a line separator or an "&".
        for (const char* text : {"", "1234567890", "秒", "天9", "12天3", "12 天", "-1天", "a1天", "1天\u20282秒", "12天&3秒"})
            QVERIFY2(!PieceShaper::canShape(QString::fromUtf8(text)), text);
    }

    void imageIconGivesEverySizeAskedFor()
    {
        QImage image(64, 64, QImage::Format_ARGB32);
        image.fill(Qt::red);
        // The icon takes ownership of the engine and deletes it.
        const QIcon icon(new ImageIconEngine(image));
        QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(64, 64)});
        for (const int side : {16, 64, 256}) {
            const QImage drawn = icon.pixmap(side).toImage();
            // A smaller size is scaled down, but the image is not enlarged: 16 gives 16, while 256
            // gives the image's own 64.
            QCOMPARE(drawn.size(), QSize(std::min(side, 64), std::min(side, 64)));
            QCOMPARE(drawn.pixelColor(drawn.width() / 2, drawn.height() / 2), QColor(Qt::red));
        }
    }

    void errorReportAddsAFullStopAfterLettersDigitsAndChinese()
    {
        // The last character alone decides: "(a)" ends in a bracket and stays as it is, though a
        // letter stands before it. The empty message has no last character and stays empty.
        const std::pair<const char*, const char*> cases[] = {
            {"'x' is not a valid date and time", "'x' is not a valid date and time."},
            {"9", "9."}, {"有错", "有错."}, {"done.", "done."}, {"wow!", "wow!"}, {"a,", "a,"},
            {"(a)", "(a)"}, {"a-", "a-"}, {"a ", "a "}, {"", ""},
        };
        for (const auto& [message, report] : cases)
            QCOMPARE(Application::errorReportText(message), std::string(report));
    }

    void escapingErrorsGetTheStandardReport()
    {
        // Has to exist before the error is reported, since it answers the message box and records
        // what it showed.
        MessageBoxAnswerer answerer;
        // `guard` keeps the exception from going further and turns it into the box. The full stop
        // that the message lacks here is there in the text shown.
        Application::guard([] { throw std::runtime_error("'2147558400' is not a valid integer value"); });
        QCOMPARE(answerer.seen.size(), std::size_t(1));
        QCOMPARE(answerer.seen[0].text, QStringLiteral("'2147558400' is not a valid integer value."));
        QCOMPARE(answerer.seen[0].title, QStringLiteral("Ombrik倒计时软件"));
        QCOMPARE(answerer.seen[0].icon, QMessageBox::Critical);
        QCOMPARE(answerer.seen[0].buttons, QStringList{QStringLiteral("确定")});
    }
};

// Supplies `main` with a QApplication, which widgets need. The include after it brings in the
// meta-object code, as the class is declared in a source file and not in a header.
QTEST_MAIN(ToolkitTest)
#include "ToolkitTest.moc"
