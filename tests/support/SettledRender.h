#pragma once

#include "toolkit/image/BackgroundImage.h"

#include <QTest>

// Runs `render` once `background`'s picture is decoded, and again where that rendering had it
// decoded anew (a whole repaint lets it go): what it drew from the preview meanwhile is drawn sharp.
template <typename Render>
void renderSettled(const BackgroundImage& background, Render render)
{
    const auto decoded = [&] { return !background.pictureInUse().decoding; };
    // A decoding that never ends shows in what the caller compares.
    static_cast<void>(QTest::qWaitFor(decoded, 20000));
    render();
    if (!decoded()) {
        static_cast<void>(QTest::qWaitFor(decoded, 20000));
        render();
    }
}
