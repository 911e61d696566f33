#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStyledItemDelegate>
#include <array>
#include <memory>
#include <optional>

struct BandDrawing;
class QTextLayout;

// The planner's table cells: the colour edits with the list of colours, the
// bands cell draws the chosen resistors, the other inputs edit as text held
// to the file's limits. A resistor's choice too long for its cell keeps its
// end, the value to use. A list to choose from is as wide as its longest
// choice, wider than its cell if need be.
//
// A key in the supply's boxes repaints every result cell in sight, and the
// style lays out a cell's text several times a paint to place and cut it.
// A cell of one line of text is drawn here instead, as the style draws it
// (its background, icon and colours by the style, its text placed and cut
// the style's way), from text laid out once per text, width and font.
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

private:
    // What sets a text's layout in its cell, bar where the cell is.
    struct TextKey {
        QString text;
        QFont font;
        int width;
        Qt::Alignment alignment;
        Qt::TextElideMode elide;
        bool operator==(const TextKey&) const = default;
        friend size_t qHash(const TextKey& key, size_t seed = 0)
        {
            return qHashMulti(seed, key.text, key.font, key.width, int(key.alignment), int(key.elide));
        }
    };
    // Its line, cut to the width if it is longer, aligned across the width.
    struct LaidOut {
        std::shared_ptr<QTextLayout> line;
        qreal height = 0;
    };
    // Whether the cell is one line of text the fast path draws as the style would.
    static bool plainText(const QStyleOptionViewItem& option);
    void paintPlain(QPainter* painter, QStyleOptionViewItem& option) const;
    const LaidOut& laidOut(const TextKey& key) const;

    // A cell's resistor, drawn on the cell's colour.
    struct StripKey {
        std::array<std::optional<int>, 3> pictures;
        QSize size;
        QRgb under;
        qreal ratio;
        bool operator==(const StripKey&) const = default;
        friend size_t qHash(const StripKey& key, size_t seed = 0)
        {
            const auto picture = [&key](std::size_t slot) { return key.pictures[slot].value_or(-1); };
            return qHashMulti(seed, picture(0), picture(1), picture(2), key.size.width(), key.size.height(), key.under,
                              key.ratio);
        }
    };
    // The colour a cell's resistors sit on, where copies of them match
    // drawing them; none where they are drawn afresh.
    static std::optional<QColor> plainBackground(const QStyleOptionViewItem& option, const QPainter& painter);
    const QPixmap& strip(const BandDrawing& drawing, QSize size, const QColor& under, qreal ratio) const;

    mutable QHash<TextKey, LaidOut> laidOut_;
    mutable QHash<StripKey, QPixmap> strips_;
};
