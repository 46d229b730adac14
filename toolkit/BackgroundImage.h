#pragma once

#include <QByteArray>
#include <QPixmap>
#include <QWidget>

// A picture stretched to the widget's whole size, without keeping its proportions. The JPEG is
// decoded and scaled once per change of size and the result kept, so that repainting any part of
// the widget (behind a label whose text changed, say) only copies that part.
class BackgroundImage : public QWidget {
public:
    BackgroundImage(QByteArray jpeg, QWidget* parent);

    const QPixmap& scaledPicture() const { return scaled; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QByteArray jpeg;
    QPixmap scaled;
};
