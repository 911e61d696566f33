#include "ui/planner/groupheader.h"

#include <QStyle>
#include <algorithm>

namespace {

// The width of the wider line when `text` is broken at its best blank onto
// two lines (the whole text when it has none).
int twoLineWidth(const QString& text, const QFontMetrics& metrics)
{
    int best = metrics.horizontalAdvance(text);
    for (qsizetype at = text.indexOf(QLatin1Char(' ')); at >= 0; at = text.indexOf(QLatin1Char(' '), at + 1))
        best = std::min(best, std::max(metrics.horizontalAdvance(text.left(at)),
                                       metrics.horizontalAdvance(text.mid(at + 1))));
    return best;
}

}  // namespace

GroupHeader::GroupHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setDefaultAlignment(Qt::AlignCenter | Qt::Alignment(Qt::TextWordWrap));
    // Elided first, a heading would never be broken.
    setTextElideMode(Qt::ElideNone);
}

// The current column's heading is drawn bold: the width is a bold one's.
QSize GroupHeader::sectionSizeFromContents(int logicalIndex) const
{
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    if (!model())
        return size;
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const QString text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    const int margin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    size.setWidth(std::min(size.width(), twoLineWidth(text, metrics) + margin + 2));
    size.setHeight(std::max(size.height(), metrics.lineSpacing() * 2 + margin));
    return size;
}
