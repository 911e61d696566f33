#pragma once

#include <QIcon>
#include <QLabel>
#include <QSize>
#include <optional>

// Every window picture is stored twice, name.png and name@2x.png, so that a
// dense screen gets real detail rather than stretched pixels. A Picture is
// only the names and the size: the file that suits a pixel ratio is decoded
// when first asked for, and Qt's pixmap cache then shares its pixels between
// every box and window that shows it.
class Picture {
public:
    Picture() = default;
    explicit Picture(const QString& path);  // the 1x file, ":/assets/body.png"

    bool isNull() const { return size().isEmpty(); }
    QSize size() const;  // in device-independent pixels
    // Exactly size() * devicePixelRatio pixels, from the drawing at that
    // density or, between densities, from the next denser one.
    QPixmap pixmap(qreal devicePixelRatio) const;

private:
    QString path_;
    QString twin_;  // empty when there is no @2x file
    mutable std::optional<QSize> size_;  // known once the 1x file has been read
};

// An image control: it shows its picture at the picture's own size, from
// its top-left corner inside any frame, sharp at the pixel ratio of the
// screen it is painted on.
class PictureBox : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // Resizes the box to the picture plus its frame.
    void setPicture(const Picture& picture);
    const Picture& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Picture picture_;
};

// The program's icon at every size it is drawn in, for the windows' title
// bars and the task switcher.
QIcon applicationIcon();
