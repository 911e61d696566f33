/*
 * Shows the standard resistor values as a grid of cells and, below it, a drawing of one resistor
 * with its digits and its value. The constructor builds both frames from constant tables, then
 * load fills the grid. A label reaches drawLabel from a clicked cell or from a number given to
 * showStandardValue, and drawLabel derives the pictures, the spoken texts and the digit boxes from
 * one BandDrawing. Cells are numbered in reading order, row times gridColumns plus column, and
 * placement, arrow keys, filling and lookup all rely on that numbering.
 */
#include "ui/form2.h"

#include <QLabel>
#include <QLocale>
#include <vector>

#include "core/core.h"
#include "ui/captionframe.h"
#include "ui/cellbox.h"
#include "ui/colours.h"
#include "ui/controls.h"
#include "ui/fittext.h"
#include "ui/fonts.h"
#include "ui/geometry.h"
#include "ui/pictures.h"
#include "ui/ruling.h"

namespace {

constexpr QRect frame1Area = twipsRect(120, 120, 12255, 5775);
constexpr QRect frame2Area = twipsRect(120, 6120, 12255, 3735);

constexpr int gridColumns = Module1::baseCount;
constexpr int gridRows = 7;  // decades 1 to 8.2M; the ruling's eighth row stays empty
// load walks rows and columns, while the constructor and gridStep count up to cellCount. If the
// two disagreed, load would reach past the last cell or leave some unfilled.
static_assert(gridColumns * gridRows == Form2::cellCount);

// Twips inside Frame1. With 12 columns, cell 13 is column 1 of row 1 and so starts at 1440, 1320.
// The pitch of 960 by 600 must match gridRuling; the start lies 120 right of and below the first
// ruled lines, which puts each cell inside its ruled box.
constexpr QRect cellRect(int n)
{
    return twipsRect(480 + 960 * (n % gridColumns), 720 + 600 * (n / gridColumns), 735, 375);
}

// The cell an arrow key leads to from cell n: Left and Right go through the
// grid in reading order, on into the next or previous row; Up and Down keep
// the column. At the grid's edge the focus stays put.
constexpr int gridStep(int n, int columns, int rows)
{
    const int target = n + columns + rows * gridColumns;
    // With 12 columns, one step right from cell 11 gives 12, the start of the second row. One row
    // up from cell 5 gives -7, which is out of range, so 5 comes back.
    return target >= 0 && target < Form2::cellCount ? target : n;
}

// Thirteen vertical and nine horizontal lines enclose 12 by 8 boxes. The verticals end at 5400 and
// the horizontals at 11880, where the last line of the other direction lies. The counts are
// literals and don't follow gridColumns.
std::vector<QLine> gridRuling()
{
    std::vector<QLine> lines;
    for (int k = 0; k <= 12; ++k)
        lines.emplace_back(px(360 + 960 * k), px(600), px(360 + 960 * k), px(5400));
    for (int k = 0; k <= 8; ++k)
        lines.emplace_back(px(360), px(600 + 600 * k), px(11880), px(600 + 600 * k));
    return lines;
}

enum class Segment { LeftEnd, Body, FourthBand, RightEnd };

struct ImageSpec {
    const char* name;
    const char* spokenName;  // UTF-8; a band slot is named by what it shows instead
    int left;  // twips inside Frame2; every picture's top is at 480
    // Stays on show unless drawLabel replaces it, which happens for slots 1 to 3 only; slot 0
    // keeps its body segment.
    Segment initial;
    int slot;          // index into imgRes, or -1
    bool carriesBand;  // 21 px wide at times, so it must lie over its right-hand neighbour
};

// Left to right. Each picture is shown at its own size from its left edge,
// so a 21-pixel band in a 17-pixel slot reaches over the next segment.
constexpr const char* bodyName = "Corpo della resistenza";
constexpr ImageSpec images[] = {
    {"Image1", "Reoforo e capo sinistro", 1200, Segment::LeftEnd, -1, false},
    {"Image3", bodyName, 3000, Segment::Body, -1, false},
    {"imgRes(1)", nullptr, 3240, Segment::Body, 1, true},
    {"Image8", bodyName, 3480, Segment::Body, -1, false},
    {"imgRes(2)", nullptr, 3720, Segment::Body, 2, true},
    {"Image9", bodyName, 3960, Segment::Body, -1, false},
    {"imgRes(3)", nullptr, 4200, Segment::Body, 3, true},
    {"imgRes(0)", bodyName, 4440, Segment::Body, 0, false},
    {"Image11", bodyName, 4680, Segment::Body, -1, false},
    {"Image4", "Quarta banda: oro", 4920, Segment::FourthBand, -1, true},
    {"Image2", "Capo e reoforo destro", 5160, Segment::RightEnd, -1, false},
};
constexpr int pictureTop = px(480);

const char* picturePath(Segment p)
{
    switch (p) {
    case Segment::LeftEnd: return ":/assets/left-end.png";
    case Segment::Body: return ":/assets/body.png";
    case Segment::FourthBand: return ":/assets/fourth-band.png";
    case Segment::RightEnd: return ":/assets/right-end.png";
    }
    return "";
}

constexpr LabelSpec frame2Labels[] = {
    {"Label1", twipsRect(7440, 840, 735, 255), "1\xC2\xB0 cifra"},
    {"Label2", twipsRect(8280, 840, 735, 255), "2\xC2\xB0 cifra"},
    {"Label3", twipsRect(9120, 840, 735, 255), "n\xC2\xB0 zeri"},
    {"Label4", twipsRect(8040, 2760, 1215, 255), "valore resistenza"},
};

}  // namespace

// The member pointer lets one loop in the constructor create these read-only boxes and store each
// in its own field.
struct Form2::BoxSpec {
    QLineEdit* Form2::*member;
    const char* name;
    QRect rect;
    double pointSize;
    const char* spokenName;
};

const Form2::BoxSpec Form2::boxes[4] = {
    {&Form2::Text1, "Text1", twipsRect(7440, 1200, 735, 375), 9.75, "Prima cifra"},
    {&Form2::Text2, "Text2", twipsRect(8280, 1200, 735, 375), 9.75, "Seconda cifra"},
    {&Form2::Text3, "Text3", twipsRect(9120, 1200, 735, 375), 9.75, "Numero di zeri"},
    {&Form2::Text4, "Text4", twipsRect(7440, 2040, 2415, 600), 18, "Valore della resistenza"},
};

Form2::Form2(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setUpWindow(this, "Form2", QStringLiteral("Visualizzazione grafica del valore di resistenza "), clientSize);

    Frame1 = new CaptionFrame(QStringLiteral("Tabella riassuntiva dei valori delle resistenze della serie E12"),
                              colours::highlight, this);
    Frame1->setObjectName("Frame1");
    Frame1->setGeometry(frame1Area);
    auto* ruling = new RulingLines(gridRuling(), colours::darkShadow, Frame1);
    ruling->setObjectName("ruling");

    const QFont cellFont = gridFont();
    for (int n = 0; n < cellCount; ++n) {
        auto* cell = new CellBox(Frame1);
        cell->setObjectName(QStringLiteral("txt1(%1)").arg(n));
        cell->setGeometry(cellRect(n));
        cell->setFont(cellFont);
        cell->setAlignment(Qt::AlignCenter);
        // Cell 0 alone accepts typing. Its text may therefore differ from the table, so a click
        // has to draw the text and not the table's value.
        cell->setReadOnly(n != 0);
        cell->setAccessibleName(QStringLiteral("Valore E12, in ohm"));
        cell->setAccessibleDescription(n == 0 ? QStringLiteral("Si pu\u00F2 modificare; Invio disegna la resistenza")
                                              : QStringLiteral("Invio o Spazio disegna la resistenza"));
        // n is captured by value because the loop variable is gone by the time a signal arrives.
        connect(cell, &CellBox::clicked, this, [this, n] { txt1_Click(n); });
        connect(cell, &CellBox::stepRequested, this, [this, n](int columns, int rows) {
            txt1[static_cast<std::size_t>(gridStep(n, columns, rows))]->setFocus(Qt::TabFocusReason);
        });
        txt1[static_cast<std::size_t>(n)] = cell;
    }

    Frame2 = new CaptionFrame(QStringLiteral("Resistenza disegnata"), colours::highlight, this);
    Frame2->setObjectName("Frame2");
    Frame2->setGeometry(frame2Area);

    bodySegment = Picture(QString::fromLatin1(picturePath(Segment::Body)));
    // The order of adding sets the number: band01.png becomes picture 1, band02.png picture 2.
    // Another order would show wrong bands for the numbers drawBands returns.
    for (int number = 1; number <= bandPictureCount; ++number)
        ImageList1.add(Picture(QStringLiteral(":/assets/band%1.png").arg(number, 2, 10, QChar('0'))));

    std::vector<PictureBox*> onTop;
    for (const auto& row : images) {
        auto* image = new PictureBox(Frame2);
        image->setObjectName(row.name);
        image->move(px(row.left), pictureTop);
        image->setPicture(Picture(QString::fromLatin1(picturePath(row.initial))));
        if (row.spokenName)
            image->setAccessibleName(QString::fromUtf8(row.spokenName));
        if (row.slot >= 0)
            imgRes[static_cast<std::size_t>(row.slot)] = image;
        if (row.carriesBand)
            onTop.push_back(image);
    }
    // Qt stacks later siblings on top, so a wide band would be cut off by the segment to its
    // right. Raising waits until all the pictures exist, or those created afterwards would cover
    // the bands again.
    for (PictureBox* image : onTop)
        image->raise();
    // Gives the slots their names before anything is drawn. It writes through imgRes 1 to 3, so it
    // must follow the loop that fills them.
    describeBands(BandDrawing{});

    for (const auto& row : frame2Labels)
        widenToFit(addLabel(row, Frame2, designFont("MS Sans Serif", 8.25), Qt::AlignCenter));

    for (const auto& row : boxes) {
        auto* box = new QLineEdit(Frame2);
        box->setObjectName(row.name);
        box->setGeometry(row.rect);
        box->setFont(designFont("Comic Sans MS", row.pointSize));
        box->setAlignment(Qt::AlignCenter);
        box->setReadOnly(true);
        box->setAccessibleName(QString::fromUtf8(row.spokenName));
        this->*row.member = box;
    }

    load();
}

void Form2::load()
{
    // n advances even where the table has no value, so a gap leaves its own cell untouched and
    // doesn't shift the values after it.
    int n = 0;
    for (int r = 0; r < gridRows; ++r)
        for (int c = 0; c < gridColumns; ++c, ++n)
            if (const auto value = Module1::tabella(c, r))
                txt1[static_cast<std::size_t>(n)]->setText(QString::fromStdString(cellLabel(*value)));
}

// Reads the cell at the moment of the click, so whatever was typed into cell 0 is what gets drawn.
void Form2::txt1_Click(int index) { drawLabel(txt1[static_cast<std::size_t>(index)]->text()); }

// The comparison is exact, so the value has to be one the table holds; a computed near miss
// matches nothing, and the window then stays as it was.
void Form2::showStandardValue(double value)
{
    for (int r = 0; r < Module1::decadeCount; ++r)
        for (int c = 0; c < Module1::baseCount; ++c)
            if (Module1::tabella(c, r) == value) {
                // From the label, not the cell: cell 0 may hold what the user typed.
                drawLabel(QString::fromStdString(cellLabel(value)));
                // The table may have more decades than the grid has rows. Such a value is still
                // drawn, but there is no cell to focus.
                if (r < gridRows) {
                    CellBox* cell = txt1[static_cast<std::size_t>(r * gridColumns + c)];
                    cell->setFocus(Qt::OtherFocusReason);
                    cell->selectAll();
                }
                return;
            }
}

void Form2::drawLabel(const QString& label)
{
    setFittedText(Text4, label + QStringLiteral(" Ohm"));

    // The bands are worked out from the same text that Text4 shows, so the two can't drift apart.
    // The locale is read at each call.
    const BandDrawing drawing = drawBands(decomposeLabel(label.toStdString()), QLocale().decimalPoint().toStdString());
    for (std::size_t slot = 1; slot <= 3; ++slot) {
        // Slots count from 1 and the drawing's pictures from 0, so slot 3 takes pictures[2].
        const auto number = drawing.pictures[slot - 1];
        const Picture band = number ? ImageList1.picture(*number) : Picture();
        // Without a picture the slot gets the plain body segment, which also wipes the band left
        // by the previous drawing.
        imgRes[slot]->setPicture(band.isNull() ? bodySegment : band);
    }
    describeBands(drawing);

    setFittedText(Text1, QString::fromStdString(drawing.cifra1Text));
    setFittedText(Text2, QString::fromStdString(drawing.cifra2Text));
    setFittedText(Text3, QString::fromStdString(drawing.zeriText));
}

// What a screen reader says of the band slots and the drawing, and what the
// slots' tooltips show, always for what the slots show.
void Form2::describeBands(const BandDrawing& drawing)
{
    for (std::size_t slot = 1; slot <= 3; ++slot) {
        const BandSpeech speech = describeBand(drawing, static_cast<int>(slot - 1));
        imgRes[slot]->setAccessibleName(QString::fromStdString(speech.name));
        imgRes[slot]->setToolTip(QString::fromStdString(speech.tooltip));
    }
    Frame2->setAccessibleDescription(QString::fromStdString(describeDrawing(drawing)));
}
