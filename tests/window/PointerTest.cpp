// The pointer over the display: hidden once the display has been still for a while, shown again
// at once on a move or a key, never hidden over the open panel. What the X server shows is read
// back through XFixes, not from the window's own state.
#include "support/ApplicationMain.h"
#include "WindowTestSupport.h"
#include "toolkit/application/Application.h"
#include "window/Unit1.h"

#include <QCursor>
#include <QTest>

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <memory>

class PointerTest : public QObject {
    Q_OBJECT

private:
    SettingsOnDisk settings;
    std::unique_ptr<Display, int (*)(Display*)> display{nullptr, XCloseDisplay};

    // Whether the pointer the X server draws has a pixel that is not fully transparent.
    bool pointerShows() const
    {
        XFixesCursorImage* image = XFixesGetCursorImage(display.get());
        if (!image)
            return false;
        bool shows = false;
        for (int i = 0; i < image->width * image->height; ++i)
            shows = shows || (image->pixels[i] >> 24) != 0;
        XFree(image);
        return shows;
    }

    // Moves the pointer; true once the server shows it.
    bool showsAfterMovingTo(QPoint position) const
    {
        QCursor::setPos(position);
        return QTest::qWaitFor([this] { return pointerShows(); }, 2000);
    }

    // Still for a second the pointer shows; within the still time after that it is hidden.
    bool hidesOnceStill() const
    {
        QTest::qWait(1000);
        return pointerShows() && QTest::qWaitFor([this] { return !pointerShows(); }, PointerHider::stillMilliseconds);
    }

    static constexpr int stillLongEnough = PointerHider::stillMilliseconds + 1000;

private slots:
    void initTestCase()
    {
        Application::setTitle("Ombrik倒计时软件");
        settings.write(SettingsOnDisk::complete());
        display.reset(XOpenDisplay(nullptr));
        QVERIFY(display);
        int eventBase = 0;
        int errorBase = 0;
        QVERIFY(XFixesQueryExtension(display.get(), &eventBase, &errorBase));
    }

    void thePointerHidesOverTheStillDisplay()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QPoint centre = form.mapToGlobal(form.rect().center());
        QVERIFY(showsAfterMovingTo(centre));
        QVERIFY(hidesOnceStill());

        QVERIFY(showsAfterMovingTo(centre + QPoint(20, 0)));
        QVERIFY(hidesOnceStill());

        QTest::keyClick(&form, Qt::Key_Shift);
        QVERIFY(QTest::qWaitFor([this] { return pointerShows(); }, 2000));
    }

    void thePointerStaysOverTheOpenPanel()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.Label2DblClick();
        QVERIFY(showsAfterMovingTo(form.GroupBox1->mapToGlobal(form.GroupBox1->rect().center())));
        QTest::qWait(stillLongEnough);
        QVERIFY(pointerShows());
        QVERIFY(showsAfterMovingTo(form.mapToGlobal(QPoint(20, 20))));
        QTest::qWait(stillLongEnough);
        QVERIFY(pointerShows());
    }
};

APPLICATION_TEST_MAIN(PointerTest)
#include "PointerTest.moc"
