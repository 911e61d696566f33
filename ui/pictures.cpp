#include "ui/pictures.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <cmath>

// QIcon adds the @2x file by itself only while some screen is dense at the
// time of loading; named here, it is there for a screen plugged in later.
Picture::Picture(const QString& path) : size_(QImageReader(path).size())
{
    icon_.addFile(path);
    const QString suffix = QStringLiteral(".png");
    if (const QString twin = path.chopped(suffix.size()) + QStringLiteral("@2x.png");
        path.endsWith(suffix) && QFile::exists(twin))
        icon_.addFile(twin);
}

// For a ratio between the drawn ones, such as 1.25 or 1.5, QIcon hands out
// the 1x picture and the painter would stretch it. The next denser picture,
// shrunk smoothly to the exact pixels, keeps the detail.
QPixmap Picture::pixmap(qreal devicePixelRatio) const
{
    if (isNull())
        return {};
    const QPixmap drawn = icon_.pixmap(size_, std::ceil(devicePixelRatio));
    if (qFuzzyCompare(drawn.devicePixelRatio(), devicePixelRatio))
        return drawn;
    QPixmap fitted = drawn.scaled((QSizeF(size_) * devicePixelRatio).toSize(), Qt::IgnoreAspectRatio,
                                  Qt::SmoothTransformation);
    fitted.setDevicePixelRatio(devicePixelRatio);
    return fitted;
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
    const QDir assets(QStringLiteral(":/assets"));
    for (const QString& name : assets.entryList({QStringLiteral("icon-*.png")}))
        icon.addFile(assets.filePath(name));
    return icon;
}
