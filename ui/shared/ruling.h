#pragma once

#include <QLine>
#include <QWidget>
#include <cstdint>
#include <vector>

// Straight one-pixel lines drawn over a container, behind its controls and
// deaf to the mouse, in a design colour resolved against the palette.
class RulingLines : public QWidget {
    Q_OBJECT
public:
    RulingLines(std::vector<QLine> lines, std::uint32_t colour, QWidget* parent);

    const std::vector<QLine>& lines() const { return lines_; }
    QColor colour() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::vector<QLine> lines_;
    std::uint32_t colour_;
};
