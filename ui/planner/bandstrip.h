#pragma once

#include <QRect>
#include <QSize>

struct BandDrawing;
class QPainter;

// A resistor's bands drawn small, for a table cell: the body strip of the
// table window's own segment pictures, in the same order (three bands, a
// gap, the gold fourth), scaled to the height it is given.
QSize bandStripSize(int height);

// Draws inside `rect`, centred; a slot the drawing leaves empty shows plain
// body, as the table window does.
void paintBandStrip(QPainter& painter, const QRect& rect, const BandDrawing& drawing);
