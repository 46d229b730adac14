#pragma once

#include "toolkit/image/BackgroundImage.h"

#include <QTest>

// Runs `render` once `background`'s picture is decoded, and again as long as a rendering had it
// decoded anew (a whole repaint, or a tick while the test waited, lets it go): what a rendering drew
// from the preview meanwhile is drawn sharp by the next.
template <typename Render>
void renderSettled(const BackgroundImage& background, Render render)
{
    const auto decoded = [&] { return !background.pictureInUse().decoding; };
    for (int attempt = 0; attempt < 20; ++attempt) {
        // A decoding that never ends shows in what the caller compares.
        static_cast<void>(QTest::qWaitFor(decoded, 20000));
        render();
        if (decoded())
            return;
    }
}
