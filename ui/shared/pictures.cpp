#include "ui/shared/pictures.h"

#include <QFile>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmapCache>
#include <algorithm>
#include <map>
#include <utility>

#include "assets.h"

Picture::Picture(const QString& path) : path_(path)
{
    const QString suffix = QStringLiteral(".png");
    if (const QString twin = path.chopped(suffix.size()) + QStringLiteral("@2x.png");
        path.endsWith(suffix) && QFile::exists(twin))
        twin_ = twin;
}

namespace {

// Decoded once, then kept in QPixmapCache under the file's name alone:
// QPixmap::load would build its key anew for each box of each window from
// the file's name, date and size, looking the file up every time.
QPixmap loaded(const QString& path)
{
    QPixmap pixmap;
    if (!QPixmapCache::find(path, &pixmap)) {
        pixmap = QPixmap::fromImage(QImageReader(path).read());
        QPixmapCache::insert(path, pixmap);
    }
    return pixmap;
}

}  // namespace

QSize Picture::size() const
{
    if (!size_)
        size_ = path_.isEmpty() ? QSize() : loaded(path_).size();
    return *size_;
}

// For a ratio between the drawn ones, such as 1.25 or 1.5, the 1x picture
// would be stretched by the painter. The next denser picture, shrunk
// smoothly to the exact pixels, keeps the detail.
QPixmap Picture::pixmap(qreal devicePixelRatio) const
{
    if (isNull())
        return {};
    const bool dense = devicePixelRatio > 1 && !twin_.isEmpty();
    QPixmap drawn = loaded(dense ? twin_ : path_);
    const qreal density = dense ? 2 : 1;
    if (qFuzzyCompare(density, devicePixelRatio)) {
        drawn.setDevicePixelRatio(density);
        return drawn;
    }
    QPixmap fitted = drawn.scaled((QSizeF(size()) * devicePixelRatio).toSize(), Qt::IgnoreAspectRatio,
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

namespace {

// QIcon::addFile decodes every image as it is added, so a QIcon of the six
// icon files would decode them all while the program starts, for a title
// bar that may never ask for one. This engine decodes a size when it is
// asked for it, and the pixmap cache keeps it.
class IconFiles : public QIconEngine {
public:
    explicit IconFiles(std::map<int, QString> files) : files(std::move(files)) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        if (files.empty())
            return {};
        // The smallest drawing at least as large as asked, or the largest.
        const auto file = files.lower_bound(std::max(size.width(), size.height()));
        QPixmap drawn = loaded(file == files.end() ? files.rbegin()->second : file->second);
        return drawn.size() == size ? drawn : drawn.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    // On X, Qt decodes, converts and sends the window manager the icon at
    // every size listed here, for each window it opens. Title bars and task
    // switchers draw 16 to 48 pixels, so only those are listed; the larger
    // drawings still serve them on denser screens, and the menu's own icons
    // are installed at every size beside the program.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const auto& file : files)
            if (file.first <= largestListed)
                sizes << QSize(file.first, file.first);
        return sizes;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int largest = files.empty() ? 0 : files.rbegin()->first;
        return size.boundedTo(QSize(largest, largest));
    }

    QIconEngine* clone() const override { return new IconFiles(files); }
    QString key() const override { return QStringLiteral("IconFiles"); }

private:
    static constexpr int largestListed = 48;
    std::map<int, QString> files;  // by side length
};

}  // namespace

QIcon applicationIcon()
{
    // The sizes the build embeds, named by the build: listing the folder with
    // a name filter would compile a regular expression, which costs more
    // start-up time and memory than everything else this function does.
    std::map<int, QString> files;
    for (const int side : assets::iconSizes)
        files[side] = QStringLiteral(":/assets/icon-%1.png").arg(side);
    return QIcon(new IconFiles(std::move(files)));
}
