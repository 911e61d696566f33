/*
 * Compares a custom table cell painter, pixel for pixel, with a reference image built beside it.
 * Each case writes its data into a one-cell model, takes a paint option from a real table view,
 * adjusts it, and renders both ways through the same helper before counting differing pixels. For
 * text the reference is Qt's own styled delegate; for resistors it is that delegate's cell with
 * the strips painted on top. One delegate instance serves every case of a test, so anything it
 * keeps from earlier cells is exercised too. Widgets need a QApplication to exist before either
 * test runs.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <string>

#include "core/table/colourcode.h"
#include "testsupport/darktheme.h"
#include "ui/planner/bandstrip.h"
#include "ui/planner/groupdelegate.h"
#include "ui/planner/planmodel.h"

namespace {

// The view's own option for a cell, as its paint hands it to the delegate.
class View : public QTableView {
public:
    using QTableView::initViewItemOption;
};

// Renders one cell into a fresh image. The callers place the cell at (2, 2), so the 4 extra pixels
// leave a margin of 2 on every side, and paint that spills past the cell's edge shows up in the
// comparison as well.
QImage painted(const QAbstractItemDelegate& delegate, const QStyleOptionViewItem& option, const QModelIndex& index,
               qreal ratio)
{
    // Sized in device pixels: a 14 px wide cell gives 18 px at ratio 1 and 36 px at ratio 2.
    QImage image((option.rect.size() + QSize(4, 4)) * ratio, QImage::Format_ARGB32_Premultiplied);
    // Set before the painter opens, so the delegate keeps working in the option's logical
    // coordinates while the drawing lands at full density.
    image.setDevicePixelRatio(ratio);
    // A new image holds undefined pixels, so without this fill the margins of two renderings could
    // differ by chance.
    image.fill(option.palette.color(QPalette::Base));
    QPainter painter(&image);
    delegate.paint(&painter, option, index);
    return image;
}

// Walks the size of a, so b must be at least as large; both images come from the same option
// rectangle and ratio. Each comparison adds 0 or 1, and the match is exact, with no tolerance for
// rounding or antialiasing.
int differingPixels(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

// One row of a test's table of appearances. The name is more than a label: the text test compares
// it to decide which state flags to add, so renaming the "inactive window" row would give it
// State_Active.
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
    // Never shown; it supplies the font, its metrics and the base paint option.
    View view;
    QStandardItemModel model(1, 1);
    view.setWordWrap(false);  // as the planner's table
    view.setModel(&model);
    // Stays valid through all the loops because only the cell's data changes, never the rows or
    // columns.
    const QModelIndex index = model.index(0, 0);
    const QIcon warning = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    GroupDelegate delegate;  // one for every case, as a table keeps it
    const QStyledItemDelegate style;
    for (const Look& look : looks)
        for (const Qt::Alignment across : {Qt::AlignLeft, Qt::AlignRight})
            for (const Qt::TextElideMode cut : {Qt::ElideRight, Qt::ElideLeft})
                for (const QString& text : texts)
                    for (int width = 14; width < 300; width += 9) {
                        // The assertion stops at the first mismatch, and this trace is what tells
                        // which combination it was.
                        SCOPED_TRACE(std::string(look.name) + ", " + (across == Qt::AlignLeft ? "left" : "right") +
                                     ", cut " + (cut == Qt::ElideLeft ? "at the start" : "at the end") + ", \"" +
                                     text.toStdString() + "\", " + std::to_string(width) + " px");
                        model.setData(index, text);
                        model.setData(index, QVariant::fromValue(across | Qt::AlignVCenter), Qt::TextAlignmentRole);
                        // An empty QVariant clears the role. The same model item serves every
                        // look, so an icon, font or colour left in place would leak into the
                        // following rows.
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
                        // Has to follow initViewItemOption, which fills the option from the view
                        // and would overwrite the palette.
                        if (look.dark)
                            option.palette = darkPalette();
                        option.state |= look.state;
                        if (look.name != std::string("disabled"))
                            option.state |= QStyle::State_Enabled;
                        if (look.name != std::string("inactive window"))
                            option.state |= QStyle::State_Active;
                        // Set on the option, not the model: the cut is the view's choice, whereas
                        // alignment, font and colours reach the delegate through the index.
                        option.textElideMode = cut;
                        option.rect = QRect(2, 2, width, view.fontMetrics().height() + 8);
                        const QImage drawn = painted(delegate, option, index, look.ratio);
                        const QImage expected = painted(style, option, index, look.ratio);
                        ASSERT_EQ(differingPixels(drawn, expected), 0);
                    }
}

// The resistors of a cell are copies of one drawing on the cell's colour:
// each is the drawing made in its place, whatever the colours around it,
// the cell's width, the screen's density or the resistors before it.
TEST(GroupDelegate, DrawsEveryResistorAsItsDrawing)
{
    const Look looks[] = {
        {"light", false, {}, false, false},
        {"dark", true, {}, false, false},
        {"selected", false, QStyle::State_Selected, false, false},
        {"coloured", false, {}, false, false, true},
        {"at 2x", false, {}, false, false, false, 2},
        {"dark at 2x", true, {}, false, false, false, 2},
    };
    // Empty bands are covered as well: the third drawing sets only its middle value. Red and green
    // each come back in a later cell beside a different neighbour, so a drawing kept from before
    // is used again in a new setting.
    const BandDrawing red{{2, 2, 3}, "", "", ""};
    const BandDrawing green{{5, 6, 1}, "", "", ""};
    const BandDrawing unset{{std::nullopt, 9, std::nullopt}, "", "", ""};
    const std::vector<std::vector<BandDrawing>> cells = {{red}, {green, unset}, {unset}, {red, green}};
    View view;
    view.setWordWrap(false);
    QStandardItemModel model(1, 1);
    view.setModel(&model);
    const QModelIndex index = model.index(0, 0);
    GroupDelegate delegate;
    const QStyledItemDelegate style;
    for (const Look& look : looks)
        for (const std::vector<BandDrawing>& drawings : cells)
            for (int width = 90; width < 200; width += 13) {
                SCOPED_TRACE(std::string(look.name) + ", " + std::to_string(drawings.size()) + " resistors, " +
                             std::to_string(width) + " px");
                // No text is ever set here, and the plain styled delegate knows nothing of this
                // role, so its image is the bare cell on which the reference strips are laid.
                model.setData(index, QVariant::fromValue(BandsCell{drawings}), PlanModel::BandsRole);
                model.setData(index, look.coloured ? QVariant(QColor(255, 200, 120)) : QVariant(),
                              Qt::BackgroundRole);
                QStyleOptionViewItem option;
                view.initViewItemOption(&option);
                if (look.dark)
                    option.palette = darkPalette();
                option.state |= look.state | QStyle::State_Enabled | QStyle::State_Active;
                option.rect = QRect(2, 2, width, view.fontMetrics().height() + 8);
                const QImage drawn = painted(delegate, option, index, look.ratio);
                // The style's cell, and each resistor drawn in its place, centred.
                QImage expected = painted(style, option, index, look.ratio);
                // Takes over the image's device pixel ratio, so the positions below are in logical
                // pixels at 2x too.
                QPainter painter(&expected);
                // The cell is 8 px taller than the font and a strip 4 px taller, which leaves 2 px
                // above and below.
                const int height = view.fontMetrics().height() + 4;
                const QSize one = bandStripSize(height);
                const int count = int(drawings.size());
                // Centres the whole row with 6 px between strips. If a strip were 40 px wide, two
                // would take 86; in a 103 px cell the spare 17 halves to 8, so they would start at
                // x = 10 and 56. The integer division must round as the delegate's does, or odd
                // remainders shift the row by a pixel.
                int x = option.rect.x() + (option.rect.width() - (count * one.width() + (count - 1) * 6)) / 2;
                for (const BandDrawing& drawing : drawings) {
                    paintBandStrip(painter, QRect(QPoint(x, option.rect.y() + (option.rect.height() - height) / 2), one),
                                   drawing);
                    x += one.width() + 6;
                }
                // Finishes painting on the image before its pixels are read.
                painter.end();
                ASSERT_EQ(differingPixels(drawn, expected), 0);
            }
}

}  // namespace
