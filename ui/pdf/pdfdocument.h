#pragma once

#include <QBrush>
#include <QByteArray>
#include <QFont>
#include <QPointF>
#include <QMarginsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QRect>
#include <QSizeF>
#include <QPageSize>
#include <QString>
#include <QStringView>
#include <memory>
#include <optional>
#include <span>
#include <thread>

// A PDF drawn with a QPainter, page by page, as QPdfWriter is, but written
// for pages of many texts and drawings: a text is one string of its font's
// glyphs, not a position per letter, so pages are a few times smaller and
// quick to compress, and each font is embedded once as a subset of the
// glyphs used. Everything the printed plan paints is supported: paths and
// shapes with solid fills, pens with widths, caps, joins and dashes,
// transparency, clipping, texts (with another font where the first lacks a
// letter) and images. Texts copy and search as typed: each font maps its
// glyphs back to their letters.
//
// Painting happens in device pixels at `dpi`, inside the page's margins, as
// on a QPdfWriter of the same page and resolution; bytes() is the whole file
// once the painter has ended.
class QPainter;

// A shape as a painter would draw it.
struct PdfShape {
    QPen pen;
    QBrush brush;
    QPainterPath path;
};

// A paint engine's polygon as the path it fills or strokes: closed, with
// the fill rule its mode names, unless it is a polyline (no fill).
QPainterPath polygonPath(const QPointF* points, int count, QPaintEngine::PolygonDrawMode mode);

class PdfDocument : public QPaintDevice {
public:
    PdfDocument(const QPageSize& size, const QMarginsF& marginsMm, int dpi);
    ~PdfDocument() override;
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    void setTitle(const QString& title);
    void setCreator(const QString& creator);

    // Ends the page being painted and starts the next; only while a painter
    // is active.
    bool newPage();

    // The file, after QPainter::end(); empty before.
    QByteArray bytes() const;

    // A faster way for texts of many lines: the width `text` takes in `font`
    // when drawn by drawText, or empty when the font lacks one of its
    // letters, or when asked on another thread than the document's (then
    // lay it out and draw it as for any device).
    std::optional<double> textWidth(const QFont& font, QStringView text) const;
    // For a painter on a PdfDocument: draws `text` on one line from the
    // start of its baseline, in the painter's pen, transform and clip, with
    // its font's own spacing, without laying it out first. False, and
    // nothing drawn, for another device or a letter the font lacks.
    static bool drawText(QPainter& painter, QPointF baseline, const QString& text, const QFont& font);

    // Shapes a page repeats, written once: a form, made on any thread
    // without a document, that any PdfDocument places as often as it is
    // drawn, each time a line of the page. Empty for shapes a form does not
    // carry (transparency, a cosmetic pen): draw those as they are.
    class Form {
    public:
        QByteArray compressed;  // the operators, deflated
        QRectF bounds;          // in the shapes' coordinates
    };
    static std::shared_ptr<const Form> formOf(std::span<const PdfShape> shapes, const QRectF& bounds);
    // Places the form in the painter's transform and clip; false, and
    // nothing drawn, for a painter on another device.
    static bool drawForm(QPainter& painter, const std::shared_ptr<const Form>& form);

    QPaintEngine* paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    class Engine;
    std::unique_ptr<Engine> engine_;
    QRect paintPixels_;
    QSizeF paintMm_;
    int dpi_;
    std::thread::id owner_;  // the thread it was made on
};
