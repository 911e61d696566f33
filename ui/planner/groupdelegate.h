#pragma once

#include <QStyledItemDelegate>

// The planner's table cells: the colour edits with the list of colours, the
// bands cell draws the chosen resistors, the other inputs edit as text held
// to the file's limits. A resistor's choice too long for its cell keeps its
// end, the value to use. A list to choose from is as wide as its longest
// choice, wider than its cell if need be.
class GroupDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    // The width a cell needs to show its value whole, measured with the
    // table's font: its text, or its drawn resistors side by side.
    static int wholeWidth(const QModelIndex& index, const QWidget& table);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
