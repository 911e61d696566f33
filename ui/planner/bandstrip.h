#pragma once

#include <QColor>
#include <QRect>
#include <QRectF>
#include <QSize>

struct BandDrawing;
class QPainter;

// A resistor's body and bands drawn with vectors, shared by the schematic
// and the table's small strips so that both show the same resistor: three
// bands, a gap and the gold fourth, as the table window lays them out. The
// body is light beige and every band is edged in dark brown, so that brown,
// red and gold show on the body and a black band beside a dark one; the
// band colours are the physical ones and stand on the body whatever the
// palette around it.

// The body's length in band widths.
inline constexpr double resistorLengthInBands = 8.6;

// Draws the body filling `body`, outlined in `outline` of `outlineWidth`,
// with bands body.width() / resistorLengthInBands wide. Edges fall on whole
// device pixels, so a band keeps its full colour at 1x and is sharp at 2x.
// A slot the drawing leaves empty shows plain body, as the table window does.
void paintResistor(QPainter& painter, const QRectF& body, const BandDrawing& drawing, const QColor& outline,
                   double outlineWidth);

// The size of a strip of this height for a table cell: wide enough that
// its bands stay readable, 6 px at a text line's height and wider above.
QSize bandStripSize(int height);

// The resistor drawn as a strip inside `rect`, centred, as tall as the rect.
void paintBandStrip(QPainter& painter, const QRect& rect, const BandDrawing& drawing);
