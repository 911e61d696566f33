#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>

// A frame with an etched border and a coloured caption in its top edge.
// Children are placed relative to the frame's outer corner, caption included,
// which is how the windows' twip coordinates were measured.
class CaptionFrame : public QWidget {
    Q_OBJECT
public:
    CaptionFrame(const QString& caption, std::uint32_t captionColour, QWidget* parent);

    QString caption() const { return caption_; }
    // The caption colour as painted: the design colour, made readable on this
    // frame's background where the palette would not give enough contrast.
    QColor captionColour() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString caption_;
    std::uint32_t captionColour_;
};
