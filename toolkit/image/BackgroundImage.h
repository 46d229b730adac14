#pragma once

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include "core/image/PictureInUse.h"
#include "core/io/FileStamp.h"
#include "toolkit/image/PictureDecoder.h"
#include "toolkit/kernel/Worker.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>
#include <vector>

// A picture stretched to the widget's whole size, without keeping its proportions: the first of
// `pictures` (JPEG, PNG or BMP files; the last of them the built-in one, from Qt's resources) that
// can be decoded, black where none can. Pictures are decoded beside the window's thread, never on
// it (a worker), so that no file of the school's holds up a frame or a second of the countdown:
// the first frame waits for the first picture only a moment (ours is ready by then), black shows
// until it is ready, and while a picture let go is decoded again, or a new one is, the parts to
// repaint are drawn from a small copy of the one shown, and drawn sharp once a picture is back.
// No stretched copy of the whole picture is kept: each repaint scales the rows it needs from the
// decoded picture, a band of rows at a time. The rows behind one widget that is repainted again
// and again (the countdown) are kept, any others let go band by band, and once a repaint needs
// no others the decoded picture is let go until a larger repaint has it decoded again. A repaint
// of the whole widget gives the decoded picture's memory back as it goes down: the backing store
// it fills and the picture are never both held whole. A picture that cannot be read or decoded,
// or whose decoder fails, is passed over for the next, and said once in the program's log.
class BackgroundImage : public QWidget {
public:
    // Decodes a picture at least as large as the size given, until `stop` is requested; throws
    // PictureRefused where it cannot.
    using Decoder = std::function<QImage(QIODevice& source, const QSize& atLeast, std::stop_token stop)>;

    BackgroundImage(std::vector<std::filesystem::path> files, QWidget* parent, Decoder decode = picturedecoder::decode);
    ~BackgroundImage() override;

    // Starts decoding the picture for `size` ahead of the first paint at that size.
    void prepare(const QSize& size);

    // The school's pictures (`files`, as schoolpicturename::inFolder gives them, the plainest name
    // first) go before the built-in one, decoded anew even where the names are the same: their
    // pictures may have changed.
    void showSchoolPictures(std::vector<std::filesystem::path> files);

    // The rows behind `widget`, a sibling, are the ones kept, from the first paint of the whole.
    void keepRowsBehind(QWidget* widget);

    // Which picture shows, and why the school's does not where it does not.
    PictureInUse pictureInUse() const;
    // Told when pictureInUse() has changed.
    std::function<void()> onPictureInUseChanged;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Rows of the stretched picture, as wide as the widget.
    struct Rows {
        int top = 0;
        QImage image;
        bool holds(const QRect& area) const { return top <= area.top() && area.bottom() < top + image.height(); }
    };

    // Which file gave the decoded picture, and as it was then: a file changed since is not mixed
    // into what the screen already shows.
    struct Source {
        std::filesystem::path name;
        std::optional<FileStamp> stamp;
        bool operator==(const Source&) const = default;
    };

    struct Refusal {
        Source source;
        PictureRefusal reason;
        QString detail; // for the log
    };

    struct Decoded {
        Source source;
        QImage picture;
        QImage preview;                 // an eighth of its size, drawn while it is decoded again
        std::optional<Refusal> refusal; // the first picture passed over, if one was
    };

    static Decoded decodeFirst(const std::vector<std::filesystem::path>& pictures, const QSize& size,
                               const Decoder& decoder, const std::optional<Refusal>& known,
                               const std::stop_token& stop);
    void startDecoding();
    void choose(Decoded&& picture);
    const QImage* decodedPicture();
    Rows stretchedRows(int top, int height);
    void drawFrom(QPainter& painter, const Rows& rows, const QRect& area);
    Rows rowsFor(const QRect& rows, const QRect& keep);
    void paintPart(QPainter& painter, const QRect& part);
    void paintWhole(QPainter& painter);
    QRect bandsBehind(const QWidget* widget) const;
    QRect bandsHolding(const QRect& area) const;

    std::vector<std::filesystem::path> pictures;
    Decoder decoder;
    QSize preparedSize;
    QString loggedRefusal;
    bool decoding = false;
    std::optional<Decoded> decoded;
    QImage preview;           // of the picture shown, for repaints while it is decoded again
    QRegion drawnFromPreview; // drawn sharp once the picture is back
    QRegion toDrawSharp;      // asked for then, and not yet repainted
    std::optional<Source> shown;
    std::optional<Source> chosen;   // the file the decoding found; none while it looks
    std::optional<Refusal> refusal; // the school's picture it passed over
    Rows kept;
    QPointer<QWidget> keptFor;
    // Last, so that its decoding is called off before anything it reports to goes.
    Worker worker;
};
