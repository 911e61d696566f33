#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <string>

#include "testsupport/darktheme.h"
#include "ui/planner/groupdelegate.h"

namespace {

// The view's own option for a cell, as its paint hands it to the delegate.
class View : public QTableView {
public:
    using QTableView::initViewItemOption;
};

QImage painted(const QAbstractItemDelegate& delegate, const QStyleOptionViewItem& option, const QModelIndex& index,
               qreal ratio)
{
    QImage image((option.rect.size() + QSize(4, 4)) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(option.palette.color(QPalette::Base));
    QPainter painter(&image);
    delegate.paint(&painter, option, index);
    return image;
}

int differingPixels(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

struct Look {
    const char* name;
    bool dark;
    QStyle::State state;  // the cell's, beside being enabled and in an active window
    bool icon;
    bool bold;
    bool coloured = false;  // the model's own text and background colours
    qreal ratio = 1;        // device pixels per pixel
};

// The table's cells draw their text themselves, from text laid out once:
// whatever the text, its alignment and cut, the cell's width, selection,
// colours, icon and font, every pixel is the style's, and a text laid out
// for one cell never shows in another that differs in text, width or font.
TEST(GroupDelegate, DrawsEveryCellAsTheStyleDoes)
{
    const Look looks[] = {
        {"light", false, {}, false, false},
        {"dark", true, {}, false, false},
        {"selected", false, QStyle::State_Selected, false, false},
        {"selected, dark", true, QStyle::State_Selected, false, false},
        {"with an icon", false, {}, true, false},
        {"bold", false, {}, false, true},
        {"focused", false, QStyle::State_HasFocus | QStyle::State_Selected, false, false},
        {"inactive window", false, QStyle::State_Selected, false, false},
        {"disabled", true, {}, false, false},
        {"coloured", false, {}, false, false, true},
        {"coloured, selected, dark", true, QStyle::State_Selected, false, false, true},
        {"at 2x", false, {}, true, false, false, 2},
    };
    const QString texts[] = {
        QStringLiteral("470 Ohm"),
        QStringLiteral("120 Ohm (sicuro fino a 14 V: 270 Ohm); dal cassetto: 2 × 68 Ohm in serie"),
        QStringLiteral("Gruppo 12 stella cometa"),
        QStringLiteral("—"),
        QStringLiteral("4,5"),
        QStringLiteral("0,25 W (scalda)"),
    };
    View view;
    QStandardItemModel model(1, 1);
    view.setWordWrap(false);  // as the planner's table
    view.setModel(&model);
    const QModelIndex index = model.index(0, 0);
    const QIcon warning = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    GroupDelegate delegate;  // one for every case, as a table keeps it
    const QStyledItemDelegate style;
    for (const Look& look : looks)
        for (const Qt::Alignment across : {Qt::AlignLeft, Qt::AlignRight})
            for (const Qt::TextElideMode cut : {Qt::ElideRight, Qt::ElideLeft})
                for (const QString& text : texts)
                    for (int width = 14; width < 300; width += 9) {
                        SCOPED_TRACE(std::string(look.name) + ", " + (across == Qt::AlignLeft ? "left" : "right") +
                                     ", cut " + (cut == Qt::ElideLeft ? "at the start" : "at the end") + ", \"" +
                                     text.toStdString() + "\", " + std::to_string(width) + " px");
                        model.setData(index, text);
                        model.setData(index, QVariant::fromValue(across | Qt::AlignVCenter), Qt::TextAlignmentRole);
                        model.setData(index, look.icon ? QVariant(warning) : QVariant(), Qt::DecorationRole);
                        QFont font = view.font();
                        font.setBold(look.bold);
                        model.setData(index, look.bold ? QVariant(font) : QVariant(), Qt::FontRole);
                        model.setData(index, look.coloured ? QVariant(QColor(120, 60, 0)) : QVariant(),
                                      Qt::ForegroundRole);
                        model.setData(index, look.coloured ? QVariant(QColor(255, 200, 120)) : QVariant(),
                                      Qt::BackgroundRole);
                        QStyleOptionViewItem option;
                        view.initViewItemOption(&option);
                        if (look.dark)
                            option.palette = darkPalette();
                        option.state |= look.state;
                        if (look.name != std::string("disabled"))
                            option.state |= QStyle::State_Enabled;
                        if (look.name != std::string("inactive window"))
                            option.state |= QStyle::State_Active;
                        option.textElideMode = cut;
                        option.rect = QRect(2, 2, width, view.fontMetrics().height() + 8);
                        const QImage drawn = painted(delegate, option, index, look.ratio);
                        const QImage expected = painted(style, option, index, look.ratio);
                        ASSERT_EQ(differingPixels(drawn, expected), 0);
                    }
}

}  // namespace
