#include "ui/planner/groupdelegate.h"

#include <QComboBox>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QPainter>
#include <QStyle>
#include <algorithm>

#include "core/planner/plan_file.h"
#include "ui/planner/bandstrip.h"
#include "ui/planner/planmodel.h"
#include "ui/shared/typedbox.h"
#include "ui/shared/utf8.h"

namespace {

constexpr int gap = 6;

// A little taller than a line of the table's text, the same in every row.
int stripHeight(const QStyleOptionViewItem& option) { return option.fontMetrics.height() + 4; }

std::vector<BandDrawing> drawingsOf(const QModelIndex& index)
{
    return index.data(PlanModel::BandsRole).value<BandsCell>().drawings;
}

int bandsWidth(int count, int lineHeight)
{
    return count * bandStripSize(lineHeight + 4).width() + (count - 1) * gap + 2 * gap;
}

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
    QStyledItemDelegate::paint(painter, option, index);
    const std::vector<BandDrawing> drawings = drawingsOf(index);
    if (drawings.empty())
        return;
    const int count = int(drawings.size());
    const int height = stripHeight(option);
    const QSize one = bandStripSize(height);
    const int width = count * one.width() + (count - 1) * gap;
    int x = option.rect.x() + (option.rect.width() - width) / 2;
    for (const BandDrawing& drawing : drawings) {
        paintBandStrip(*painter, QRect(QPoint(x, option.rect.y() + (option.rect.height() - height) / 2), one),
                       drawing);
        x += one.width() + gap;
    }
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
