// The pointer over the display: hidden once the display has been still for a while, shown again
// at once on a move or a key, never hidden over the open panel. What the X server shows is read
// back through XFixes, not from the window's own state.
#include "WindowTestSupport.h"
#include "toolkit/Application.h"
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

    static void movePointerTo(QPoint position)
    {
        QCursor::setPos(position);
        QTest::qWait(300);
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
        movePointerTo(centre);
        QVERIFY(pointerShows());

        QTest::qWait(stillLongEnough);
        QVERIFY(!pointerShows());

        movePointerTo(centre + QPoint(20, 0));
        QVERIFY(pointerShows());

        QTest::qWait(stillLongEnough);
        QVERIFY(!pointerShows());
        QTest::keyClick(&form, Qt::Key_Shift);
        QTest::qWait(300);
        QVERIFY(pointerShows());
    }

    void thePointerStaysOverTheOpenPanel()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.Label2DblClick();
        movePointerTo(form.GroupBox1->mapToGlobal(form.GroupBox1->rect().center()));
        QTest::qWait(stillLongEnough);
        QVERIFY(pointerShows());
        movePointerTo(form.mapToGlobal(QPoint(20, 20)));
        QTest::qWait(stillLongEnough);
        QVERIFY(pointerShows());
    }
};

QTEST_MAIN(PointerTest)
#include "PointerTest.moc"
