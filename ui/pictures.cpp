#include "ui/pictures.h"

#include <QImageReader>

Picture::Picture(const QString& path) : icon_(path), size_(QImageReader(path).size()) {}

QPixmap Picture::pixmap(qreal devicePixelRatio) const
{
    return isNull() ? QPixmap() : icon_.pixmap(size_, devicePixelRatio);
}

void PictureBox::setPicture(const Picture& picture)
{
    picture_ = picture;
    setPixmap(picture.pixmap(devicePixelRatioF()));
    const int frame = 2 * frameWidth();
    resize(picture.size() + QSize(frame, frame));
}

// The pixel ratio is certain only when painting: the window may have opened
// on, or moved to, a screen of another density since the picture was set.
void PictureBox::paintEvent(QPaintEvent* event)
{
    if (!picture_.isNull() && !qFuzzyCompare(pixmap().devicePixelRatio(), devicePixelRatioF()))
        setPixmap(picture_.pixmap(devicePixelRatioF()));
    QLabel::paintEvent(event);
}

QIcon applicationIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/assets/icon-%1.png").arg(size), QSize(size, size));
    return icon;
}
