#pragma once

#include <QIcon>
#include <QLabel>
#include <QSize>

// Every window picture is stored twice, name.png and name@2x.png, so that a
// dense screen gets real detail rather than stretched pixels. A QIcon holds
// both and hands out the one that suits a pixel ratio; a QPixmap of the path
// would always take the 1x file.
class Picture {
public:
    Picture() = default;
    explicit Picture(const QString& path);  // the 1x file, ":/assets/body.png"

    bool isNull() const { return size_.isEmpty(); }
    QSize size() const { return size_; }  // in device-independent pixels
    // Exactly size() * devicePixelRatio pixels, from the drawing at that
    // density or, between densities, from the next denser one.
    QPixmap pixmap(qreal devicePixelRatio) const;

private:
    QIcon icon_;
    QSize size_;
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
