// The settings panel.
#include "support/ApplicationMain.h"
#include "WindowTestSupport.h"
#include "core/time/DateTimeFormat.h"
#include "core/settings/Settings.h"
#include "support/TestClock.h"
#include "toolkit/application/Application.h"
#include "toolkit/widgets/ColorValue.h"
#include "window/Unit1.h"

#include <QClipboard>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <optional>

#ifndef _WIN32
#include <sys/mount.h>
#include <unistd.h>

#include <fstream>
#endif

namespace {

// Drives a TForm1 and its settings panel with clicks, keys and drags, and checks what the window
// shows and what reaches the settings file. A test first writes the file through SettingsOnDisk,
// then builds the window over it, opens or prepares the panel, works its editors, and ends with a
// cancel, a save or plain checks. That order matters: a TForm1 built before the write would start
// from other settings. Saves are judged by the message boxes a MessageBoxAnswerer collected, by
// the file's bytes and by the values in the window. Tests that depend on the date hand this moment
// to a TestClock.
const DateTime today = moment(2026, 12, 15, 10);

} // namespace

#ifndef _WIN32
// A disk of its own over a folder, for as long as it lives: the folder itself read-only, or a small
// one that can be filled.
class Mount {
public:
    // Makes the folder alone read-only, while the disk around it stays writable. Linux ignores the
    // read-only flag on the call that creates a bind mount, so a second call remounts the bind
    // with MS_RDONLY; the && leaves that out when the first call failed.
    static Mount readOnly(const std::filesystem::path& folder)
    {
        Mount mount(folder);
        mount.mounted = ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
            ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
        return mount;
    }
    static Mount fullDisk(const std::filesystem::path& folder)
    {
        Mount mount(folder);
        // The new tmpfs starts empty and hides whatever the folder held until it is unmounted, so
        // a file needed on it has to be written again afterwards.
        mount.mounted = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") == 0;
        return mount;
    }
    // The exchange leaves the source with mounted false, so that one object alone owes the
    // unmount. Without it the destructor of a moved-from Mount would take the disk away while the
    // new owner still needs it.
    Mount(Mount&& other) noexcept : folder(std::move(other.folder)), mounted(std::exchange(other.mounted, false)) {}
    // A copy would unmount the same folder a second time, so ownership passes by move construction
    // alone.
    Mount(const Mount&) = delete;
    Mount& operator=(const Mount&) = delete;
    Mount& operator=(Mount&&) = delete;
    ~Mount()
    {
        // MNT_DETACH takes the mount out of the tree even while a file on it is still open, where
        // a plain unmount would fail as busy. The folder's former content shows again.
        if (mounted)
            umount2(folder.c_str(), MNT_DETACH);
    }

    // Leaves no byte free.
    void fill() const
    {
        // Meant for the small disk of fullDisk, as the loop below has no end but a refused write.
        std::ofstream filler(folder / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        // Ends at the first write or flush that fails. 64k holds 16 blocks of 4096 bytes, so at
        // most 16 rounds succeed, fewer by what other files already take. The flush hands each
        // block to the system at once, so a refusal shows in the round it happens.
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {}
    }

private:
    // Private, so that a Mount comes from readOnly or fullDisk, which set the flag from the result
    // of their mount calls.
    explicit Mount(std::filesystem::path over) : folder(std::move(over)) {}

    std::filesystem::path folder;
    // Whether the destructor owes an unmount; false until mounting succeeded and again after a
    // move.
    bool mounted = false;
};
#endif

// Qt Test runs the private slots as tests in the order they are declared, and calls a test once
// per row of the slot with the same name plus _data. The class holds no fields, so the tests share
// nothing through it and each builds its own settings and window.
class PanelTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the tests. saveFailures expects this title on its message box.
    void initTestCase() { Application::setTitle("Ombrik倒计时软件"); }

    void opensInTheBottomRightCornerWhereItCoversNeitherLabel_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QPoint>("place");
        // The panel measures 673 by 295 and keeps 15 pixels from the right and bottom edges, so
        // its top left corner comes to 1232, 770.
        QTest::newRow("1920 x 1080") << QSize(1920, 1080) << QPoint(1920 - 673 - 15, 1080 - 295 - 15);
        // Smaller than the panel: its top left corner stays on the screen.
        QTest::newRow("smaller than the panel") << QSize(600, 250) << QPoint(0, 0);
    }

    void opensInTheBottomRightCornerWhereItCoversNeitherLabel()
    {
        QFETCH(QSize, screen);
        QFETCH(QPoint, place);
        SettingsOnDisk settings;
        settings.write(SettingsOnDisk::complete());
        TForm1 form;
        form.show();
        // Comes after show and before the double-click, so that the row's size is the one the
        // panel is placed in.
        form.resize(screen);
        QTest::mouseDClick(form.Label2, Qt::LeftButton);
        QVERIFY(form.GroupBox1->isVisible());
        QCOMPARE(form.GroupBox1->pos(), place);
        // A second double-click places it again and leaves it open.
        form.GroupBox1->move(100, 100);
        // The panel was moved to 100, 100 first, so it can stand in the right place now only if
        // this double-click puts it there.
        QTest::mouseDClick(form.Label2, Qt::LeftButton);
        QCOMPARE(form.GroupBox1->pos(), place);
    }

    // On the commonest classroom laptop, with settings as shipped: the bottom right corner would
    // cover the countdown whose size and top the teacher adjusts. The panel stands elsewhere, and
    // moves again when a step of the countdown's top brings it under the panel.
    void theCountdownIsNeverUnderThePanel()
    {
        SettingsOnDisk settings;
        settings.write(SettingsOnDisk::complete(
            {{"biaoti_size", "72"}, {"biaoti_top", "150"}, {"shijian_size", "66"}, {"shijian_top", "560"}}));
        TForm1 form;
        form.show();
        form.resize(1366, 768);
        // Called directly instead of waiting for a tick, and before the panel opens, so that the
        // panel is placed against the countdown as a tick leaves it.
        form.Timer1Timer();
        form.Label2DblClick();
        // Both rectangles are in the window's coordinates and are read anew at each call, since a
        // step can move the label as well as the panel.
        const auto countdownUnderThePanel = [&] {
            return form.GroupBox1->geometry().intersects(form.Label14->geometry());
        };
        QVERIFY(!countdownUnderThePanel());
        QVERIFY(form.rect().contains(form.GroupBox1->geometry()));
        // Steps the countdown up, then back down over the same way. The check follows each click,
        // because an overlap halfway would not show in the final position.
        for (int step = 0; step < 80; ++step) {
            QTest::mouseClick(form.RzSpinner4->minusButton(), Qt::LeftButton);
            QVERIFY2(!countdownUnderThePanel(), qPrintable(QStringLiteral("at top %1").arg(form.Label14->y())));
        }
        for (int step = 0; step < 80; ++step) {
            QTest::mouseClick(form.RzSpinner4->plusButton(), Qt::LeftButton);
            QVERIFY2(!countdownUnderThePanel(), qPrintable(QStringLiteral("at top %1").arg(form.Label14->y())));
        }
    }

    // By any part that is not a control, here its own caption's row; never past the screen's edges.
    void thePanelIsDraggedWithinTheScreen()
    {
        SettingsOnDisk settings;
        settings.write(SettingsOnDisk::complete());
        TForm1 form;
        form.show();
        form.resize(1920, 1080);
        form.Label2DblClick();
        FloatingGroupBox* panel = form.GroupBox1;
        const QPoint start = panel->pos();
        const QPoint grip(300, 5);
        // Guards the test's premise: the grip lies on the bare panel. With a child at that point,
        // the presses below would say nothing about dragging by the caption row.
        QCOMPARE(panel->childAt(grip), nullptr);
        const auto dragBy = [&](QPoint offset) {
            QTest::mousePress(panel, Qt::LeftButton, Qt::NoModifier, grip);
            // Built by hand so that it states the left button as held: a move event has no button
            // of its own, and the held ones go in the argument after it.
            QMouseEvent move(QEvent::MouseMove, grip + offset, panel->mapToGlobal(grip + offset), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(panel, &move);
            QTest::mouseRelease(panel, Qt::LeftButton, Qt::NoModifier, grip + offset);
        };
        dragBy(QPoint(-400, -300));
        // At this size the panel opens at 1232, 770, so this drag ends at 832, 470, clear of the
        // edges, and the offset must arrive unchanged.
        QCOMPARE(panel->pos(), start + QPoint(-400, -300));
        dragBy(QPoint(-5000, -5000));
        QCOMPARE(panel->pos(), QPoint(0, 0));
        dragBy(QPoint(5000, 5000));
        // 1920 - 673 = 1247 and 1080 - 295 = 785 are the furthest the corner can go with the whole
        // panel in view. The margin of 15 used on opening does not apply to a drag.
        QCOMPARE(panel->pos(), QPoint(1920 - 673, 1080 - 295));
        // A press on a control is the control's, also on a part of it that lets the press pass.
        for (QWidget* control :
             {static_cast<QWidget*>(form.Edit1), static_cast<QWidget*>(form.RzSpinner1->findChild<QLabel*>())}) {
            const QPoint inside(control->width() / 2, control->height() / 2);
            QTest::mousePress(control, Qt::LeftButton, Qt::NoModifier, inside);
            // The panel stands in the bottom right corner now, so a drag up and left by 200 would
            // have room to move it; staying put cannot be the work of the edges. Qt passes a mouse
            // event that a child ignores on to its parent, which is how a press on the spinner's
            // QLabel could reach the panel.
            QMouseEvent move(QEvent::MouseMove, inside - QPoint(200, 200),
                             control->mapToGlobal(inside - QPoint(200, 200)), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(control, &move);
            QTest::mouseRelease(control, Qt::LeftButton, Qt::NoModifier, inside);
            QCOMPARE(panel->pos(), QPoint(1920 - 673, 1080 - 295));
        }
    }

    void emptyTitleStillOpensThePanel()
    {
        SettingsOnDisk settings;
        settings.write(SettingsOnDisk::complete({{"biaoti_text", ""}}));
        TestClock clock(today);
        TForm1 form;
        form.show();
        form.Timer1Timer();
        // The label needs some width even with no text, as it is what the user double-clicks to
        // reach the settings.
        QVERIFY(form.Label2->width() > 0);
        QTest::mouseDClick(form.Label2, Qt::LeftButton);
        QVERIFY(form.GroupBox1->isVisible());
    }

    void topSpinnersMoveTheLabelsLive()
    {
        SettingsOnDisk settings;
        settings.write(SettingsOnDisk::complete({{"biaoti_top", "100"}}));
        TForm1 form;
        form.show();
        form.Label2DblClick();
        QTest::mouseClick(form.RzSpinner3->plusButton(), Qt::LeftButton);
        // One click steps by 5, from the stored 100 to 105, and the label follows without a save.
        QCOMPARE(form.RzSpinner3->value(), 105);
        QCOMPARE(form.Label2->y(), 105);
        QTest::mouseClick(form.RzSpinner3->minusButton(), Qt::LeftButton);
        QCOMPARE(form.Label2->y(), 100);
        QTest::keyClick(form.RzSpinner4, Qt::Key_PageUp);
        // Page Up steps by 10, from 500 to 510.
        QCOMPARE(form.Label14->y(), 510);
    }

    // 取消 | 关闭设置 undoes what the top spinners previewed, as the file still holds it; also a top
    // beyond the spinners' range, which the spinner showed at its bound.
    void cancelPutsTheTopsBack_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("spinner");
        QTest::newRow("within the spinner's range") << 100 << 100;
        // The stored top lies below the spinner's lowest value, so the label stands at -300 while
        // the spinner shows 0.
        QTest::newRow("above the screen") << -300 << 0;
    }

    void cancelPutsTheTopsBack()
    {
        QFETCH(int, stored);
        QFETCH(int, spinner);
        SettingsOnDisk settings;
        settings.write(SettingsOnDisk::complete({{"biaoti_top", std::to_string(stored)}}));
        TForm1 form;
        form.show();
        form.Label2DblClick();
        // From 100 the three clicks give 105, 100 and 95. From -300 the spinner starts at its
        // bound and gives 5, 0 and 0 again. Either way the label ends away from the stored top, so
        // the cancel has something to undo.
        QTest::mouseClick(form.RzSpinner3->plusButton(), Qt::LeftButton);
        QTest::mouseClick(form.RzSpinner3->minusButton(), Qt::LeftButton);
        QTest::mouseClick(form.RzSpinner3->minusButton(), Qt::LeftButton);
        QTest::keyClick(form.RzSpinner4, Qt::Key_PageUp);
        QVERIFY(form.Label2->top() != stored);
        QTest::mouseClick(form.RzButton2, Qt::LeftButton);
        QVERIFY(form.GroupBox1->isHidden());
        // The label returns to the file's value and not to the spinner's: in the second row it
        // must be -300 again, though the spinner can show no less than 0.
        QCOMPARE(form.Label2->top(), stored);
        QCOMPARE(form.RzSpinner3->value(), spinner);
        QCOMPARE(form.Label14->y(), 500);
        QCOMPARE(form.RzSpinner4->value(), 500);
        // Opened again, the panel starts from there.
        form.Label2DblClick();
        // Nothing was changed this time, so a label that moved would have been pulled to the
        // spinner's bound by opening or cancelling alone.
        QTest::mouseClick(form.RzButton2, Qt::LeftButton);
        QCOMPARE(form.Label2->top(), stored);
    }

    // What the editors hold is drawn in the panel's own face: where that face is missing, a
    // system may substitute one that draws nothing (Wine did, for MS Sans Serif).
    void editorsDrawWhatTheyHold()
    {
        SettingsOnDisk settings;
        settings.write(SettingsOnDisk::complete());
        TForm1 form;
        form.show();
        form.Label2DblClick();
        const std::pair<const char*, QWidget*> editors[] = {
            {"Edit1", form.Edit1},
            {"Edit2", form.Edit2},
            {"DateTimePicker1", form.DateTimePicker1},
            {"DateTimePicker2", form.DateTimePicker2},
        };
        for (const auto& [name, editor] : editors) {
            // Inside the frame, left of any drop-down or spin buttons.
            const QImage image = editor->grab().toImage().copy(editor->rect().adjusted(4, 4, -24, -4));
            // Counts pixels darker than the middle of qGray's range of 0 to 255. An editor whose
            // face draws nothing leaves this cut-out without dark text pixels, and the 30 asked
            // for below keep a few stray ones from passing as text.
            int dark = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x)
                    dark += qGray(image.pixel(x, y)) < 128;
            }
            QVERIFY2(dark >= 30, name);
        }
    }

    void noControlCoversItsGroupsFrameOrCaption()
    {
        SettingsOnDisk settings;
        settings.write(SettingsOnDisk::complete());
        TForm1 form;
        form.show();
        form.Label2DblClick();
        QStringList covered;
        // The cast gives the list a single element type, since GroupBox1 is a FloatingGroupBox.
        for (GroupBox* group :
             {static_cast<GroupBox*>(form.GroupBox1), form.GroupBox2, form.GroupBox3, form.GroupBox4}) {
            // Direct children only: hiding a child hides all inside it, and the controls of an
            // inner group are measured against that group in its own round.
            const QList<QWidget*> controls = group->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
            for (QWidget* control : controls)
                control->hide();
            // Taken while the controls are hidden, so the image holds just the frame, the caption
            // and the background. The controls are shown again before the next group is looked at;
            // their geometry stays the same throughout.
            const QImage bare = group->grab().toImage();
            for (QWidget* control : controls)
                control->show();
            for (const QWidget* control : controls) {
                // Where the control stands, the bare group draws one color: no line and no letter.
                const QRect area = control->geometry();
                // The area's first pixel serves as the reference, and the search stops at the
                // first pixel that differs. QRect's bottom and right are the last row and column
                // inside, hence the <= in both loops.
                const QRgb first = bare.pixel(area.topLeft());
                std::optional<QPoint> other;
                for (int y = area.top(); y <= area.bottom() && !other; ++y) {
                    for (int x = area.left(); x <= area.right() && !other; ++x) {
                        if (bare.pixel(x, y) != first)
                            other = QPoint(x, y);
                    }
                }
                if (other) {
                    // Collected instead of failing at once, so that a single run names the
                    // overlaps of all four groups.
                    covered.append(QStringLiteral("%1: under the %2 at %3, %4, another color at %5, %6")
                                       .arg(group->title(), control->metaObject()->className())
                                       .arg(area.left())
                                       .arg(area.top())
                                       .arg(other->x())
                                       .arg(other->y()));
                }
            }
        }
        QVERIFY2(covered.isEmpty(), qPrintable(covered.join(QStringLiteral("; "))));
    }

    void otherEditorsChangeNothingBeforeASave()
    {
        SettingsOnDisk settings;
        settings.write(SettingsOnDisk::complete());
        TForm1 form;
        form.show();
        form.Label2DblClick();
        const std::string caption = form.Label2->caption();
        const QRect geometry = form.Label2->geometry();
        form.Edit1->setText(QStringLiteral("别的标题"));
        QTest::mouseClick(form.RzSpinner1->plusButton(), Qt::LeftButton);
        form.RzColorEdit1->setSelectedColor(0);
        form.RzFontComboBox1->setFontName(testMonoFace());
        // Unlike the top spinners, these editors have no live preview: text, size, color and face
        // must still be the ones shown before the edits.
        QCOMPARE(form.Label2->caption(), caption);
        QCOMPARE(form.Label2->geometry(), geometry);
        QCOMPARE(form.Label2->fontColor(), 255);
        QCOMPARE(form.Label2->fontName(), testFace());
    }

    // Each cause gets its own second line, and nothing is written.
    void saveFailures_data()
    {
        // The state tells saveFailures what to spoil before the save; the cause is a piece of text
        // the message must hold after its first line. A read-only file and a read-only disk share
        // one cause.
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("cause");
        QTest::newRow("folder zy missing") << "no folder"
                                           << "不存在或不是文件夹";
        QTest::newRow("file read-only") << "read-only file"
                                        << "是只读的";
#ifndef _WIN32
        QTest::newRow("a read-only disk") << "read-only disk"
                                          << "是只读的";
        QTest::newRow("a full disk") << "full disk"
                                     << "磁盘已满";
        QTest::newRow("no permission") << "no permission"
                                       << "当前用户没有写入";
#endif
    }

    void saveFailures()
    {
        QFETCH(QString, state);
        QFETCH(QString, cause);
        SettingsOnDisk settings;
        settings.write(SettingsOnDisk::complete());
        TForm1 form;
        form.show();
        form.Label2DblClick();
        // The window is loaded and edited while the folder is still in order, so what goes wrong
        // later concerns the save alone.
        form.Edit1->setText(QStringLiteral("新的标题"));
#ifndef _WIN32
        // Declared outside the branches so that the mount outlasts the save and the checks. Being
        // declared after settings and form, it is destroyed before them, so they find the plain
        // folder again.
        std::optional<Mount> mount;
#endif
        if (state == "no folder") {
            std::filesystem::remove_all(SettingsOnDisk::folder());
        } else if (state == "read-only file") {
            // Mode 0444 takes the write bits from everyone, yet Linux lets root write regardless.
            // Run as root, this row can therefore not rely on a refused write.
            std::filesystem::permissions(SettingsOnDisk::path(), std::filesystem::perms(0444));
#ifndef _WIN32
        } else if (geteuid() != 0) {
            // Reached by the last three states alone, as the branches above have taken the other
            // two.
            QSKIP("Only root can mount a disk or save as another user");
        } else if (state == "read-only disk") {
            mount.emplace(Mount::readOnly(SettingsOnDisk::folder()));
        } else if (state == "full disk") {
            mount.emplace(Mount::fullDisk(SettingsOnDisk::folder()));
            // The fresh disk hides the file written at the start, so it is written once more, and
            // before fill leaves no room for it.
            settings.write(SettingsOnDisk::complete());
            mount->fill();
#endif
        }
        // Read after the setup, so that for the full disk it is the file on that disk which is
        // compared later.
        const std::string before = settings.bytes();
        MessageBoxAnswerer answerer;
        {
#ifndef _WIN32
            // Just the effective user changes, so the process may take root back afterwards. The
            // && keeps the other states from switching at all.
            const bool asNobody = state == "no permission" && seteuid(65534) == 0;
#endif
            QTest::mouseClick(form.RzButton1, Qt::LeftButton);
#ifndef _WIN32
            // Root returns before the checks below, because a failing QCOMPARE or QVERIFY leaves
            // the function and would let later tests run as the other user.
            if (asNobody)
                QCOMPARE(seteuid(0), 0);
#endif
        }
        QCOMPARE(answerer.seen.size(), std::size_t(1));
        const QString text = answerer.seen[0].text;
        QCOMPARE(text.section(QLatin1Char('\n'), 0, 0), QStringLiteral("保存失败！请查验。"));
        QVERIFY2(text.section(QLatin1Char('\n'), 1).contains(cause), qPrintable(text));
        QCOMPARE(answerer.seen[0].title, QStringLiteral("Ombrik倒计时软件"));
        // The panel stays open after a failure, so the entered title is still there for another
        // try.
        QVERIFY(form.GroupBox1->isVisible());
        QVERIFY(!Application::isTerminated());
        // A save must not create the missing folder; in the other states the file has to be the
        // same byte for byte.
        if (state == "no folder")
            QVERIFY(!std::filesystem::exists(SettingsOnDisk::folder()));
        else
            QCOMPARE(settings.bytes(), before);
    }

    void bothTextEditorsTakeAPastedLineBreakAsTwoAsterisks()
    {
        SettingsOnDisk settings;
        settings.write(SettingsOnDisk::complete());
        TForm1 form;
        form.show();
        form.preparePanel();
        // Kept as a line break, this paste would put a line of its own into the settings file,
        // reading there as the key biaoti_top with the value abc.
        QGuiApplication::clipboard()->setText(QStringLiteral("考试\r\nbiaoti_top=abc"));
        for (QLineEdit* edit : {static_cast<QLineEdit*>(form.Edit1), static_cast<QLineEdit*>(form.Edit2)}) {
            edit->clear();
            edit->paste();
            // CR LF counts as one break: two asterisks, not four.
            QCOMPARE(edit->text(), QStringLiteral("考试**biaoti_top=abc"));
        }
    }

    // A countdown drawn large over the title leaves the title its double-click where they overlap.
    void theTitleOpensThePanelUnderALargeCountdown()
    {
        SettingsOnDisk settings;
        settings.write(SettingsOnDisk::complete({{"shijian_size", "1000"}, {"shijian_top", "100"}}));
        TestClock clock(today);
        TForm1 form;
        form.show();
        form.resize(1920, 1080);
        form.Timer1Timer();
        const QRect both = form.Label2->geometry() & form.Label14->geometry();
        QVERIFY(!both.isEmpty());
        // The proof of the test: childAt names the child the mouse would reach at that point. The
        // double-click below is sent straight to Label2 and would arrive even with the countdown
        // on top.
        QCOMPARE(form.childAt(both.center()), form.Label2);
        QTest::mouseDClick(form.Label2, Qt::LeftButton, Qt::NoModifier, form.Label2->mapFrom(&form, both.center()));
        QVERIFY(form.GroupBox1->isVisible());
    }

    // At 1366 × 768 no place leaves both labels whole: the panel opens off the countdown, over the
    // title, and goes off the title once its top is stepped, then off the countdown once its is.
    void thePanelGoesOffTheLabelBeingAdjusted()
    {
        SettingsOnDisk settings;
        settings.write(SettingsOnDisk::complete());
        TestClock clock(today);
        TForm1 form;
        form.show();
        form.resize(1366, 768);
        form.Timer1Timer();
        form.Label2DblClick();
        QVERIFY(form.GroupBox1->geometry().intersects(form.Label2->geometry()));
        QVERIFY(stepUntilMoved(*form.RzSpinner3, *form.Label2, true));
        QVERIFY(!form.GroupBox1->geometry().intersects(form.Label2->geometry()));
        // Off the title, the panel now lies over the countdown, which shows that one label had to
        // be covered and that the choice follows the spinner last used.
        QVERIFY(form.GroupBox1->geometry().intersects(form.Label14->geometry()));
        QVERIFY(stepUntilMoved(*form.RzSpinner4, *form.Label14, true));
        QVERIFY(!form.GroupBox1->geometry().intersects(form.Label14->geometry()));
    }

    void saveStoresEveryEditorAndKeepsTheProgram()
    {
        SettingsOnDisk settings;
        // Loading stops at the title color: both color editors keep the no-color value and no
        // face is selected; the keys of the editors that were never loaded and are left alone stay
        // as they are.
        settings.write(SettingsOnDisk::complete({{"biaoti_color", "yellow"}, {"biaoti_top", "1200"}}));
        TestClock clock(today);
        MessageBoxAnswerer answerer;
        TForm1 form;
        form.show();
        form.Label2DblClick();
        // Blanks and the tab around the text are dropped on saving, while the two asterisks inside
        // it stay in the file as the mark of a line break.
        form.Edit1->setText(QStringLiteral("  新的标题**第二行 \t"));
        form.RzFontComboBox1->setFontName(testFace());
        QTest::mouseClick(form.RzSpinner1->plusButton(), Qt::LeftButton);
        form.Edit2->setText(QStringLiteral(" 结束啦 "));
        form.DateTimePicker1->setDate(moment(2028, 1, 2));
        // The date part does not reach the file: the key gets 8:30:00 as userTime writes it.
        form.DateTimePicker2->setTime(moment(1899, 12, 30, 8, 30, 0));
        QTest::mouseClick(form.RzButton1, Qt::LeftButton);

        // One box came up before this one, hence index 1. In aSaveShowsWhatItSaved, whose settings
        // load without a stop, the success message is the first.
        QCOMPARE(answerer.seen[1].text, QStringLiteral("保存成功！"));
        QVERIFY(!Application::isTerminated());
        QVERIFY(form.GroupBox1->isHidden());

        const Settings saved = Settings::fromFile(SettingsOnDisk::path()).value();
        // The size is the stored 76 plus one click. The top of 1200 comes out as 1000 though its
        // spinner was not touched, and yellow stays a word because its editor was left alone.
        const std::pair<const char*, std::string> expected[] = {
            {"biaoti_text", "新的标题**第二行"},
            {"biaoti_size", "77"},
            {"biaoti_color", "yellow"},
            {"biaoti_fontname", testFace()},
            {"biaoti_top", "1000"},
            {"shijian_size", "48"},
            {"shijian_color", "16777215"},
            {"shijian_fontname", testMonoFace()},
            {"shijian_top", "500"},
            {"biaoti_endtext", "结束啦"},
            {"shijian_1end", "2028/1/2"},
            {"shijian_2end", userTime(8, 30, 0)},
        };
        for (const auto& [key, value] : expected)
            QCOMPARE(saved.read(key), value);
        // D0 C2 is the GBK code of 新; UTF-8 would begin with E6 96 B0. Lines end in CR LF.
        QVERIFY(settings.bytes().starts_with("[canshu]\r\nbiaoti_text=\xD0\xC2"));

        // A second window over the saved file shows that it can be read back: the two asterisks
        // return as CR LF, and the word yellow becomes the color 65535.
        TForm1 next;
        next.show();
        QCOMPARE(next.Label2->caption(), std::string("新的标题\r\n第二行"));
        QCOMPARE(next.Label2->top(), 1000);
        QCOMPARE(next.Label2->fontColor(), 65535);
        QCOMPARE(next.Label14->fontName(), std::string("MS Sans Serif"));
        QCOMPARE(EndDateText, std::string("2028/1/2"));
        QCOMPARE(EndTimeText, userTime(8, 30, 0));
        QCOMPARE(EndTitleText, std::string("结束啦"));
    }

    // The program stays after a save, the panel closed, and shows what it saved at once.
    void aSaveShowsWhatItSaved()
    {
        SettingsOnDisk settings;
        settings.write(SettingsOnDisk::complete());
        TestClock clock(today);
        MessageBoxAnswerer answerer;
        TForm1 form;
        form.show();
        form.Label2DblClick();
        form.Edit1->setText(QStringLiteral("新的标题"));
        QTest::mouseClick(form.RzSpinner1->plusButton(), Qt::LeftButton);
        form.Edit2->setText(QStringLiteral("结束啦"));
        QTest::mouseClick(form.RzButton1, Qt::LeftButton);
        QCOMPARE(answerer.seen.size(), std::size_t(1));
        QCOMPARE(answerer.seen[0].text, QStringLiteral("保存成功！"));
        QVERIFY(!Application::isTerminated());
        QVERIFY(form.GroupBox1->isHidden());
        // Retries while events are processed, as the new title may appear only after the click has
        // returned. Once it is there, the checks below can compare directly.
        QTRY_COMPARE(form.Label2->caption(), std::string("新的标题"));
        QCOMPARE(form.Label2->fontSize(), 77);
        QCOMPARE(EndTitleText, std::string("结束啦"));
        // Still one box, so showing the saved values has raised no message of its own.
        QCOMPARE(answerer.seen.size(), std::size_t(1));
    }

    void saveAfterAStoppedLoadKeepsWhatWasNeverLoaded_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("empty size") << "biaoti_size"
                                    << "";
        // One more than 2147483647, the largest signed 32-bit value.
        QTest::newRow("top beyond 32 bits") << "biaoti_top"
                                            << "2147483648";
        QTest::newRow("word in a color") << "biaoti_color"
                                         << "yellow";
        QTest::newRow("countdown color") << "shijian_color"
                                         << "0x";
        // June has 30 days, so the text has the form of a date without being one.
        QTest::newRow("end date") << "shijian_1end"
                                  << "2027/6/31";
        QTest::newRow("end time") << "shijian_2end"
                                  << "shijian_2end";
    }

    void saveAfterAStoppedLoadKeepsWhatWasNeverLoaded()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        SettingsOnDisk settings;
        const SettingsOnDisk::Keys stored = SettingsOnDisk::complete({{key.toStdString(), value.toStdString()}});
        settings.write(stored);
        TestClock clock(today);
        MessageBoxAnswerer answerer;
        TForm1 form;
        form.show();
        form.preparePanel();
        form.RzButton1Click();
        // Nothing was edited, so the save must leave the file byte for byte as it was, the
        // unreadable value included.
        QCOMPARE(settings.bytes(), SettingsOnDisk::bytesOf(stored));
        // An editor the load never reached, changed by the user, is written.
        form.DateTimePicker2->setTime(moment(1899, 12, 30, 8, 30, 0));
        form.RzButton1Click();
        SettingsOnDisk::Keys changed = stored;
        // Relies on the end time being the last key that complete returns.
        changed.back().second = userTime(8, 30, 0);
        QCOMPARE(settings.bytes(), SettingsOnDisk::bytesOf(changed));
    }

    // Faces of another school's computer that this machine lacks, saved with another field
    // changed: both names come back as they were.
    void saveKeepsFacesThisMachineLacks()
    {
        SettingsOnDisk settings;
        const SettingsOnDisk::Keys stored = SettingsOnDisk::complete(
            {{"biaoti_fontname", "方正小标宋简体"}, {"shijian_fontname", "Ombrik Digits 7"}});
        settings.write(stored);
        TestClock clock(today);
        MessageBoxAnswerer answerer;
        TForm1 form;
        form.show();
        form.preparePanel();
        // Neither name is in this machine's list, so no face is selected. The save has to tell
        // that from a choice by the user, or it would overwrite the stored name.
        QCOMPARE(form.RzFontComboBox1->currentIndex(), -1);
        QTest::mouseClick(form.RzSpinner1->plusButton(), Qt::LeftButton);
        form.RzButton1Click();
        // Besides the size, stepped from 76 to 77, the end time changes its spelling: this load
        // got as far as that editor, so it is written back in userTime's form.
        QCOMPARE(settings.bytes(),
                 SettingsOnDisk::bytesOf(SettingsOnDisk::complete({{"biaoti_fontname", "方正小标宋简体"},
                                                                   {"shijian_fontname", "Ombrik Digits 7"},
                                                                   {"biaoti_size", "77"},
                                                                   {"shijian_2end", userTime(9, 0, 0)}})));
    }
};

// The moc include after this is needed because the Q_OBJECT class is defined in a .cpp file;
// without it the class's meta-object code would be missing at link time.
APPLICATION_TEST_MAIN(PanelTest)
#include "PanelTest.moc"
