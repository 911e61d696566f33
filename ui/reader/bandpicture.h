#pragma once

#include <QWidget>
#include <vector>

#include "core/resistors/bandcode.h"

class QPainter;

// A resistor with any code of 3 to 6 bands, drawn as the planner's strips
// draw theirs: a light beige body, each band edged in dark brown so that
// black, brown and white show on it, and the tolerance band (and a sixth
// after it) set apart, as it is on the part. The colours are the table window's.
class BandPicture : public QWidget {
    Q_OBJECT
public:
    explicit BandPicture(QWidget* parent = nullptr);

    // An empty code draws the bare body.
    void setBands(std::vector<Band> bands);
    const std::vector<Band>& bands() const { return bands_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<Band> bands_;
};

// The same drawing into any rectangle, for a swatch or a print.
void paintBands(QPainter& painter, const QRectF& body, const std::vector<Band>& bands);
