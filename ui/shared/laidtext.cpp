#include "ui/shared/laidtext.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRectF>
#include <QStringView>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <optional>

#include "ui/pdf/pdfdocument.h"

namespace {

// Greedy lines at blanks, and after a dash or a slash, as a reader breaks
// them; empty when the font lacks a letter. A line is cut from the text
// only where it wraps: most cells are one line, the text itself.
template <typename Line>
std::optional<std::vector<Line>> plainLines(const PdfDocument& pdf, const QString& text, const QFont& font,
                                            double width, Qt::Alignment alignment, double ascent, double lineHeight)
{
    std::vector<Line> lines;
    const auto place = [&](qsizetype from, qsizetype to, double used) {
        double x = 0;
        if (alignment & Qt::AlignRight)
            x = width - used;
        else if (alignment & Qt::AlignHCenter)
            x = (width - used) / 2;
        lines.push_back({from == 0 && to == text.size() ? text : text.mid(from, to - from),
                         QPointF(x, static_cast<double>(lines.size()) * lineHeight + ascent)});
    };
    const QStringView all(text);
    const auto breaksAfter = [](QChar c) { return c == u'-' || c == u'\u2013' || c == u'/'; };
    qsizetype paragraph = 0;
    while (paragraph <= all.size()) {
        qsizetype paragraphEnd = all.indexOf(QLatin1Char('\n'), paragraph);
        if (paragraphEnd < 0)
            paragraphEnd = all.size();
        qsizetype lineStart = paragraph;
        qsizetype lineEnd = paragraph;  // past the last letter that shows
        double lineWidth = 0;           // with its trailing blanks
        double visible = 0;             // without them
        qsizetype at = paragraph;
        while (at < paragraphEnd) {
            qsizetype end = at;
            while (end < paragraphEnd && !all[end].isSpace() && !breaksAfter(all[end]))
                ++end;
            if (end < paragraphEnd && !all[end].isSpace())
                ++end;  // the dash or slash stays with the word before it
            qsizetype blanks = end;
            while (blanks < paragraphEnd && all[blanks].isSpace())
                ++blanks;
            const auto wordWidth = pdf.textWidth(font, all.mid(at, end - at));
            const auto blankWidth = pdf.textWidth(font, all.mid(end, blanks - end));
            if (!wordWidth || !blankWidth)
                return std::nullopt;
            if (lineEnd > lineStart && lineWidth + *wordWidth > width) {
                place(lineStart, lineEnd, visible);
                lineStart = lineEnd = at;
                lineWidth = visible = 0;
            }
            if (lineEnd == lineStart && *wordWidth > width) {
                // Broken anywhere, letter by letter.
                for (qsizetype i = at; i < end; ++i) {
                    const double w = pdf.textWidth(font, all.mid(i, 1)).value_or(0);
                    if (i > lineStart && lineWidth + w > width) {
                        place(lineStart, i, lineWidth);
                        lineStart = i;
                        lineWidth = 0;
                    }
                    lineWidth += w;
                }
                visible = lineWidth;
            } else {
                visible = lineWidth + *wordWidth;
                lineWidth = visible;
            }
            lineEnd = end;
            lineWidth += *blankWidth;
            at = blanks;
        }
        // A line starts past the blanks it was broken at.
        while (lineStart < lineEnd && all[lineStart].isSpace())
            ++lineStart;
        place(lineStart, lineEnd, visible);
        paragraph = paragraphEnd + 1;
    }
    return lines;
}

}  // namespace

void drawElidedLine(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font)
{
    painter.setFont(font);
    const QFontMetricsF fm(font, painter.device());
    if (const auto* pdf = dynamic_cast<const PdfDocument*>(painter.device())) {
        if (const auto whole = pdf->textWidth(font, text)) {
            QString shown = text;
            if (*whole > rect.width()) {
                const QString ellipsis(QChar(0x2026));
                const double room = rect.width() - pdf->textWidth(font, ellipsis).value_or(0);
                qsizetype kept = 0;
                double used = 0;
                while (kept < text.size()) {
                    const double w = pdf->textWidth(font, QStringView(text).mid(kept, 1)).value_or(0);
                    if (used + w > room)
                        break;
                    used += w;
                    ++kept;
                }
                shown = kept > 0 ? text.left(kept) + ellipsis : QString();
            }
            const QPointF baseline(rect.left(), rect.top() + (rect.height() - fm.height()) / 2 + fm.ascent());
            if (shown.isEmpty() || PdfDocument::drawText(painter, baseline, shown, font))
                return;
        }
    }
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(text, Qt::ElideRight, rect.width()));
}

void LaidText::draw(QPainter& painter, QPointF topLeft) const
{
    if (plain_) {
        for (const Line& line : plain_->lines)
            if (!PdfDocument::drawText(painter, topLeft + line.baseline, line.text, plain_->font)) {
                painter.setFont(plain_->font);
                painter.drawText(topLeft + line.baseline, line.text);
            }
        return;
    }
    if (layout_)
        layout_->draw(&painter, topLeft);
}

TextSetter::Metrics TextSetter::metricsOf(const QFont& font) const
{
    for (const auto& [f, m] : metrics_)
        if (f == font)
            return m;
    const QFontMetricsF fm(font, const_cast<QPaintDevice*>(device_));
    metrics_.emplace_back(font, Metrics{fm.height(), fm.ascent()});
    return metrics_.back().second;
}

LaidText TextSetter::lay(const QString& text, const QFont& font, double width, Qt::Alignment alignment) const
{
    LaidText laid;
    const Metrics m = metricsOf(font);
    if (const auto* pdf = dynamic_cast<const PdfDocument*>(device_)) {
        // Lines a whole pixel apart, as QTextLayout sets them, so that a
        // page breaks where it would for any device.
        const double step = std::ceil(m.height);
        if (auto lines = plainLines<LaidText::Line>(*pdf, text, font, width, alignment, m.ascent, step)) {
            laid.height_ = std::max(m.height, static_cast<double>(lines->size()) * step);
            laid.plain_ = std::make_shared<const LaidText::Plain>(LaidText::Plain{font, std::move(*lines)});
            return laid;
        }
    }
    auto layout = std::make_shared<QTextLayout>(QString(text).replace(QLatin1Char('\n'), QChar::LineSeparator), font,
                                                const_cast<QPaintDevice*>(device_));
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    double y = 0;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(std::max(1.0, width));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout->endLayout();
    laid.height_ = std::max(m.height, y);
    laid.layout_ = std::move(layout);
    return laid;
}
