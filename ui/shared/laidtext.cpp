#include "ui/shared/laidtext.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStringView>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <optional>

#include "ui/pdf/pdfdocument.h"

namespace {

// Greedy lines at blanks, and after a dash or a slash, as a reader breaks
// them; empty when the font lacks a letter.
template <typename Line>
std::optional<std::vector<Line>> plainLines(const PdfDocument& pdf, const QString& text, const QFont& font,
                                            double width, Qt::Alignment alignment, double ascent, double lineHeight)
{
    std::vector<Line> lines;
    const auto place = [&](const QString& line, double used) {
        double x = 0;
        if (alignment & Qt::AlignRight)
            x = width - used;
        else if (alignment & Qt::AlignHCenter)
            x = (width - used) / 2;
        lines.push_back({line, QPointF(x, static_cast<double>(lines.size()) * lineHeight + ascent)});
    };
    for (const QStringView paragraph : QStringView(text).split(QLatin1Char('\n'))) {
        QString line;
        double lineWidth = 0;  // with its trailing blanks
        double visible = 0;    // without them
        qsizetype at = 0;
        while (at < paragraph.size()) {
            qsizetype end = at;
            while (end < paragraph.size() && !paragraph[end].isSpace() && paragraph[end] != u'-' &&
                   paragraph[end] != u'\u2013' && paragraph[end] != u'/')
                ++end;
            if (end < paragraph.size() && !paragraph[end].isSpace())
                ++end;  // the dash or slash stays with the word before it
            const QStringView word = paragraph.mid(at, end - at);
            qsizetype blanks = end;
            while (blanks < paragraph.size() && paragraph[blanks].isSpace())
                ++blanks;
            const QStringView trailing = paragraph.mid(end, blanks - end);
            at = blanks;
            const auto wordWidth = pdf.textWidth(font, word);
            const auto blankWidth = pdf.textWidth(font, trailing);
            if (!wordWidth || !blankWidth)
                return std::nullopt;
            if (!line.isEmpty() && lineWidth + *wordWidth > width) {
                place(line.trimmed(), visible);
                line.clear();
                lineWidth = visible = 0;
            }
            if (line.isEmpty() && *wordWidth > width) {
                // Broken anywhere, letter by letter.
                for (const QChar c : word) {
                    const double w = pdf.textWidth(font, QStringView(&c, 1)).value_or(0);
                    if (!line.isEmpty() && lineWidth + w > width) {
                        place(line, lineWidth);
                        line.clear();
                        lineWidth = 0;
                    }
                    line += c;
                    lineWidth += w;
                }
                visible = lineWidth;
            } else {
                line += word;
                visible = lineWidth + *wordWidth;
                lineWidth = visible;
            }
            line += trailing;
            lineWidth += *blankWidth;
        }
        place(line.trimmed(), visible);
    }
    return lines;
}

}  // namespace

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
