#include "ui/planner/groupdelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/planner/plan_file.h"
#include "ui/planner/bandstrip.h"
#include "ui/planner/planmodel.h"
#include "ui/shared/typedbox.h"
#include "ui/shared/utf8.h"

namespace {

constexpr int gap = 6;

// A little taller than a line of the table's text, the same in every row.
int stripHeight(const QStyleOptionViewItem& option) { return option.fontMetrics.height() + 4; }

// A cell with no such data converts to a default BandsCell, so callers ask without checking the
// column first.
std::vector<BandDrawing> drawingsOf(const QModelIndex& index)
{
    return index.data(PlanModel::BandsRole).value<BandsCell>().drawings;
}

int bandsWidth(int count, int lineHeight)
{
    return count * bandStripSize(lineHeight + 4).width() + (count - 1) * gap + 2 * gap;
}

QStyle* styleOf(const QStyleOptionViewItem& option)
{
    return option.widget ? option.widget->style() : QApplication::style();
}

// Enough for the cells of a few screens at a few widths; past it the
// texts are laid out afresh.
constexpr qsizetype mostLaidOut = 4096;
// Resistors of a plan and the colours they sit on.
constexpr qsizetype mostStrips = 512;

}  // namespace

QWidget* GroupDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    if (index.column() == PlanModel::Colore) {
        auto* combo = new QComboBox(parent);
        for (const LedColourInfo& c : ledColours())
            combo->addItem(qtext(c.name));
        combo->setAccessibleName(QStringLiteral("Colore"));
        return combo;
    }
    if (index.column() == PlanModel::Tipo) {
        auto* combo = new QComboBox(parent);
        for (const GroupKindInfo& k : groupKinds())
            combo->addItem(qtext(k.name));
        combo->setAccessibleName(QStringLiteral("Tipo"));
        return combo;
    }
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* box = qobject_cast<QLineEdit*>(editor)) {
        box->setMaxLength(index.column() == PlanModel::Nome ? int(maxNameBytes) : int(maxTextBytes));
        box->setPlaceholderText(index.data(Qt::DisplayRole).toString());
        box->setAccessibleName(index.model()->headerData(index.column(), Qt::Horizontal).toString());
        refuseInvisibleCharacters(box);
    }
    return editor;
}

void GroupDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // On a combo box that is not editable, setCurrentText does nothing when no entry has that
    // text, so an unlisted name leaves the first entry chosen.
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        combo->setCurrentText(index.data(Qt::EditRole).toString());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GroupDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        model->setData(index, combo->currentText());
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

void GroupDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    if (plainText(cell))
        paintPlain(painter, cell);
    else
        styleOf(cell)->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
    const std::vector<BandDrawing> drawings = drawingsOf(index);
    if (drawings.empty())
        return;
    const int count = int(drawings.size());
    const int height = stripHeight(option);
    const QSize one = bandStripSize(height);
    const int width = count * one.width() + (count - 1) * gap;
    int x = option.rect.x() + (option.rect.width() - width) / 2;
    const std::optional<QColor> under = plainBackground(cell, *painter);
    for (const BandDrawing& drawing : drawings) {
        const QRect place(QPoint(x, option.rect.y() + (option.rect.height() - height) / 2), one);
        if (under && option.rect.contains(place))
            painter->drawPixmap(place.topLeft(), strip(drawing, one, *under, painter->device()->devicePixelRatio()));
        else
            paintBandStrip(*painter, place, drawing);
        x += one.width() + gap;
    }
}

// The strips are drawn once on the cell's colour and copied: on the same
// whole device pixels and the same colour the copy is the drawing itself.
// A selected cell, a brush that is not one solid colour, a painter off the
// pixel grid or a strip wider than its cell draw them afresh.
std::optional<QColor> GroupDelegate::plainBackground(const QStyleOptionViewItem& option, const QPainter& painter)
{
    const QTransform t = painter.deviceTransform();
    const qreal ratio = painter.device()->devicePixelRatio();
    const auto whole = [](qreal v) { return v == std::floor(v); };
    if (t.type() > QTransform::TxScale || t.m11() != ratio || t.m22() != ratio || !whole(ratio) || !whole(t.dx()) ||
        !whole(t.dy()))
        return std::nullopt;
    if (option.state & QStyle::State_Selected || option.features & QStyleOptionViewItem::Alternate)
        return std::nullopt;
    const QBrush brush = option.backgroundBrush.style() != Qt::NoBrush ? option.backgroundBrush
                                                                       : option.palette.brush(QPalette::Base);
    if (brush.style() != Qt::SolidPattern || brush.color().alpha() != 255)
        return std::nullopt;
    return brush.color();
}

const QPixmap& GroupDelegate::strip(const BandDrawing& drawing, QSize size, const QColor& under, qreal ratio) const
{
    const StripKey key{drawing.pictures, size, under.rgba(), ratio};
    if (auto known = strips_.constFind(key); known != strips_.constEnd())
        return *known;
    if (strips_.size() >= mostStrips)
        strips_.clear();
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(under);
    QPainter painter(&pixmap);
    paintBandStrip(painter, QRect(QPoint(0, 0), size), drawing);
    painter.end();
    return *strips_.insert(key, pixmap);
}

// The style's own drawing for anything else: a check box, wrapped or
// right-to-left text, several lines, a cell being edited, or the focused
// one, whose frame the style draws over its text.
bool GroupDelegate::plainText(const QStyleOptionViewItem& option)
{
    using F = QStyleOptionViewItem;
    return (option.features & F::HasDisplay) && !(option.features & (F::WrapText | F::HasCheckIndicator)) &&
           !option.text.isEmpty() && !option.text.contains(QChar::LineSeparator) &&
           !option.text.contains(QLatin1Char('\n')) && option.direction == Qt::LeftToRight &&
           option.decorationPosition == F::Left && option.showDecorationSelected &&
           !(option.state & (QStyle::State_HasFocus | QStyle::State_Editing));
}

// The style draws the cell without its text (its background, selection and
// icon do not depend on it), then the text goes where the style puts it:
// after the icon and the style's margins, centred in height, aligned and
// cut across the width that is left, in the style's colours.
void GroupDelegate::paintPlain(QPainter* painter, QStyleOptionViewItem& option) const
{
    QStyle* style = styleOf(option);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
    QRect textRect = option.rect.adjusted(margin, 0, -margin, 0);
    if (option.features & QStyleOptionViewItem::HasDecoration)
        textRect.setLeft(textRect.left() + option.decorationSize.width() + 2 * margin);
    // A cell narrower than its margins and icon: the style puts its text before it.
    if (textRect.width() <= 0) {
        style->drawControl(QStyle::CE_ItemViewItem, &option, painter, option.widget);
        return;
    }
    const QString text = std::exchange(option.text, QString());
    option.features &= ~QStyleOptionViewItem::HasDisplay;
    style->drawControl(QStyle::CE_ItemViewItem, &option, painter, option.widget);
    const Qt::Alignment across =
        QStyle::visualAlignment(option.direction, option.displayAlignment) & Qt::AlignHorizontal_Mask;
    const LaidOut& line = laidOut({text, option.font, textRect.width(), across, option.textElideMode});

    QPalette::ColorGroup group = option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(option.state & QStyle::State_Active))
        group = QPalette::Inactive;
    const QPalette::ColorRole role = option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text;
    qreal top = textRect.top();
    if (option.displayAlignment & Qt::AlignVCenter)
        top += (textRect.height() - line.height) / 2;
    else if (option.displayAlignment & Qt::AlignBottom)
        top += textRect.height() - line.height;
    painter->save();
    painter->setClipRect(option.rect);
    painter->setPen(option.palette.color(group, role));
    line.line->draw(painter, QPointF(textRect.left(), top));
    painter->restore();
}

namespace {

// One line at the given width, aligned across it and kept with its glyphs
// for every paint.
std::shared_ptr<QTextLayout> oneLine(const QString& text, const QFont& font, const QTextOption& option, int width)
{
    auto layout = std::make_shared<QTextLayout>(text, font);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    line.setLineWidth(width);
    line.setPosition(QPointF(0, 0));
    layout->endLayout();
    return layout;
}

}  // namespace

const GroupDelegate::LaidOut& GroupDelegate::laidOut(const TextKey& key) const
{
    if (auto known = laidOut_.constFind(key); known != laidOut_.constEnd())
        return *known;
    if (laidOut_.size() >= mostLaidOut)
        laidOut_.clear();
    QTextOption option(key.alignment);
    option.setWrapMode(QTextOption::ManualWrap);
    option.setTextDirection(Qt::LeftToRight);
    LaidOut entry;
    entry.line = oneLine(key.text, key.font, option, key.width);
    const QTextLine whole = entry.line->lineAt(0);
    entry.height = whole.height();
    if (whole.naturalTextWidth() > key.width)
        entry.line = oneLine(QFontMetrics(key.font).elidedText(key.text, key.elide, key.width), key.font, option,
                             key.width);
    return *laidOut_.insert(key, entry);
}

// "120 Ohm (sicuro fino a 14 V: 270 Ohm)" names the value to use last: cut
// short, the cell drops the value found rather than the one to buy.
void GroupDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.column() == PlanModel::DaUsare)
        option->textElideMode = Qt::ElideLeft;
}

// A reason spread over several columns does not widen the first of them.
QSize GroupDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (index.data(PlanModel::SpansRole).toBool())
        size.setWidth(0);
    const int count = int(drawingsOf(index).size());
    if (count > 0)
        size.setWidth(std::max(size.width(), bandsWidth(count, option.fontMetrics.height())));
    return size;
}

int GroupDelegate::wholeWidth(const QModelIndex& index, const QWidget& table)
{
    const QFontMetrics metrics = table.fontMetrics();
    const int count = int(drawingsOf(index).size());
    if (count > 0)
        return bandsWidth(count, metrics.height());
    const int margin = 2 * (table.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &table) + 1);
    return metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + margin + 2;
}

void GroupDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        QRect rect = editor->geometry();
        rect.setWidth(std::max(rect.width(), combo->sizeHint().width()));
        editor->setGeometry(rect);
    }
}
