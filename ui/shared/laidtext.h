#pragma once

#include <QFont>
#include <QPointF>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

class QPaintDevice;
class QPainter;
class QTextLayout;
class QRectF;

// Texts of the printed pages, laid out once at the width they are drawn at
// and kept: a page of many rows measures and shapes each cell a single
// time, and draws it from that. Words wrap; a word wider than its column (a
// name typed without blanks) is broken anywhere rather than drawn past the
// column; a line break in the text starts a new line. On a PDF, where a
// text is spaced by its font's own widths, lines are broken by those widths
// and drawn as they are, which spares shaping every cell twice.
class LaidText {
public:
    LaidText() = default;
    // The height of its lines, at least one.
    double height() const { return height_; }
    // From its first line's top, in the painter's pen.
    void draw(QPainter& painter, QPointF topLeft) const;

private:
    friend class TextSetter;
    struct Line {
        QString text;
        QPointF baseline;
    };
    struct Plain {
        QFont font;
        std::vector<Line> lines;
    };
    std::shared_ptr<const QTextLayout> layout_;
    std::shared_ptr<const Plain> plain_;
    double height_ = 0;
};

// One line from the left of `rect`, centred in its height, cut with "…"
// where it is longer than the rect is wide, as QFontMetricsF::elidedText
// cuts it; on a PDF measured and drawn by the font's own widths, without
// shaping it twice. In the painter's pen; the painter's font becomes `font`.
void drawElidedLine(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font);

// Lays out texts for one paint device, keeping each font's line height for
// the next text in it (a page asks for a few fonts, thousands of times).
class TextSetter {
public:
    explicit TextSetter(const QPaintDevice* device) : device_(device) {}

    LaidText lay(const QString& text, const QFont& font, double width, Qt::Alignment alignment = Qt::AlignLeft) const;
    // A line's height in the font, ascent and descent.
    double lineHeight(const QFont& font) const { return metricsOf(font).height; }

private:
    struct Metrics {
        double height;
        double ascent;
    };
    Metrics metricsOf(const QFont& font) const;

    const QPaintDevice* device_;
    mutable std::vector<std::pair<QFont, Metrics>> metrics_;
};
