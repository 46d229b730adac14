#pragma once

#include <QImage>
#include <QStringList>
#include <QWidget>

#include <future>
#include <vector>

// A picture stretched to the widget's whole size, without keeping its proportions: the first of
// `pictures` (JPEG files, Qt's resources included) that can be decoded, black where none can.
// It is decoded and scaled once per change of size and the result kept, so that repainting any
// part of the widget (behind a label whose text changed, say) only copies that part. The scaling
// runs on the processor's other cores, in horizontal stripes, while the window is still built.
class BackgroundImage : public QWidget {
public:
    BackgroundImage(QStringList pictures, QWidget* parent);
    ~BackgroundImage() override;

    // Starts scaling the picture to `size` ahead of the first paint at that size.
    void prepare(const QSize& size);

    // The size of the kept picture, once it is ready.
    QSize scaledSize();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Stripe {
        int top = 0;
        QImage image;
    };

    void takeScaled();

    QStringList pictures;
    QSize preparedSize;
    std::vector<std::future<Stripe>> pending;
    std::vector<Stripe> stripes;
};
