#include "ui/table/form2.h"

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QLocale>
#include <vector>

#include "assets.h"
#include "core/core.h"
#include "ui/reader/readerwindow.h"
#include "ui/shared/captionframe.h"
#include "ui/shared/cellbox.h"
#include "ui/table/cellgrid.h"
#include "ui/shared/colours.h"
#include "ui/shared/controls.h"
#include "ui/shared/fittext.h"
#include "ui/shared/fonts.h"
#include "ui/shared/geometry.h"
#include "ui/shared/pictures.h"
#include "ui/shared/ruling.h"

namespace {

constexpr Control frame1 = {
    .kind = Kind::Frame,
    .name = "Frame1",
    .place = twipsRect(120, 120, 12255, 5775),
    .text = "Tabella riassuntiva dei valori delle resistenze della serie E12",
};
constexpr Control frame2 = {
    .kind = Kind::Frame,
    .name = "Frame2",
    .place = twipsRect(120, 6120, 12255, 3735),
    .text = "Resistenza disegnata",
};

constexpr int gridColumns = Module1::baseCount;
constexpr int gridRows = 7;  // decades 1 to 8.2M; the ruling's eighth row stays empty
static_assert(gridColumns * gridRows == Form2::cellCount);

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
    return target >= 0 && target < Form2::cellCount ? target : n;
}

std::vector<QLine> gridRuling()
{
    std::vector<QLine> lines;
    for (int k = 0; k <= 12; ++k)
        lines.emplace_back(px(360 + 960 * k), px(600), px(360 + 960 * k), px(5400));
    for (int k = 0; k <= 8; ++k)
        lines.emplace_back(px(360), px(600 + 600 * k), px(11880), px(600 + 600 * k));
    return lines;
}

// A segment of the resistor drawing inside Frame2; every picture's top is at
// 480 twips. A band slot is named by what it shows, so it has no fixed name.
constexpr Control segment(const char* name, int left, const assets::Asset& picture, const char* spokenName,
                          bool carriesBand = false)
{
    return {.kind = Kind::Picture,
            .name = name,
            .place = twipsRect(left, 480, 0, 0),
            .text = picture.resource,
            .spokenName = spokenName,
            .onTop = carriesBand};
}

// Left to right. Each picture is shown at its own size from its left edge,
// so a 21-pixel band in a 17-pixel slot reaches over the next segment: the
// pictures that carry a band lie over their right-hand neighbours.
constexpr const char* bodyName = "Corpo della resistenza";
constexpr Control drawing[] = {
    segment("Image1", 1200, assets::left_end, "Reoforo e capo sinistro"),
    segment("Image3", 3000, assets::body, bodyName),
    segment("imgRes(1)", 3240, assets::body, nullptr, true),
    segment("Image8", 3480, assets::body, bodyName),
    segment("imgRes(2)", 3720, assets::body, nullptr, true),
    segment("Image9", 3960, assets::body, bodyName),
    segment("imgRes(3)", 4200, assets::body, nullptr, true),
    segment("imgRes(0)", 4440, assets::body, bodyName),
    segment("Image11", 4680, assets::body, bodyName),
    segment("Image4", 4920, assets::fourth_band, "Quarta banda: oro", true),
    segment("Image2", 5160, assets::right_end, "Capo e reoforo destro"),
};

constexpr Control caption(const char* name, QRect rect, const char* text)
{
    return {.kind = Kind::Label,
            .name = name,
            .place = rect,
            .text = text,
            .font = {"MS Sans Serif", 8.25},
            .alignment = Qt::AlignCenter,
            .fit = Fit::Widen};
}

constexpr Control readout(const char* name, QRect rect, double pointSize, const char* spokenName)
{
    return resultBox(name, rect, {"Comic Sans MS", pointSize}, spokenName);
}

// What the drawing reads as, beside it.
constexpr Control readouts[] = {
    caption("Label1", twipsRect(7440, 840, 735, 255), "1° cifra"),
    caption("Label2", twipsRect(8280, 840, 735, 255), "2° cifra"),
    caption("Label3", twipsRect(9120, 840, 735, 255), "n° zeri"),
    caption("Label4", twipsRect(8040, 2760, 1215, 255), "valore resistenza"),
    readout("Text1", twipsRect(7440, 1200, 735, 375), 9.75, "Prima cifra"),
    readout("Text2", twipsRect(8280, 1200, 735, 375), 9.75, "Seconda cifra"),
    readout("Text3", twipsRect(9120, 1200, 735, 375), 9.75, "Numero di zeri"),
    readout("Text4", twipsRect(7440, 2040, 2415, 600), 18, "Valore della resistenza"),
};

}  // namespace

Form2::Form2(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setUpWindow(this, "Form2", QStringLiteral("Visualizzazione grafica del valore di resistenza "), clientSize);
    createGrid();
    createDrawing();
    load();

    cmdLeggi = new QAction(QStringLiteral("Leggi una resistenza…"), this);
    cmdLeggi->setObjectName("cmdLeggi");
    cmdLeggi->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    cmdLeggi->setShortcutContext(Qt::WindowShortcut);
    addAction(cmdLeggi);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(cmdLeggi, &QAction::triggered, this, &Form2::openReader);
}

ReaderWindow* Form2::openReader()
{
    // The value drawn here goes on to be written as 4 and 5 bands there.
    ReaderWindow* reader = openReaderWindow();
    if (!Text4->text().trimmed().isEmpty())
        reader->showValue(Text4->text());
    return reader;
}

void Form2::createGrid()
{
    build(frame1, this);
    Frame1 = built<CaptionFrame>(this, "Frame1");
    auto* ruling = new RulingLines(gridRuling(), colours::darkShadow, Frame1);
    ruling->setObjectName("ruling");

    const QFont cellFont = gridFont();
    // Cell 0 is made first, so that Tab and a screen reader come to it before
    // the grid's cells; the grid lies over its corner but takes only its
    // own cells' places.
    const QString spokenName = QStringLiteral("Valore E12, in ohm");
    txt1_0 = new CellBox(Frame1);
    txt1_0->setObjectName("txt1(0)");
    txt1_0->setGeometry(cellRect(0));
    txt1_0->setFont(cellFont);
    txt1_0->setAlignment(Qt::AlignCenter);
    txt1_0->setAccessibleName(spokenName);
    txt1_0->setAccessibleDescription(QStringLiteral("Si può modificare; Invio disegna la resistenza"));
    connect(txt1_0, &CellBox::clicked, this, [this] { txt1_Click(0); });
    connect(txt1_0, &CellBox::stepRequested, this,
            [this](int columns, int rows) { stepTo(gridStep(0, columns, rows)); });

    std::vector<QRect> cells;
    for (int n = 1; n < cellCount; ++n)
        cells.push_back(cellRect(n));
    txt1 = new CellGrid(std::move(cells), 1, Frame1);
    txt1->setObjectName("txt1");
    txt1->setFont(cellFont);
    txt1->setCellTexts(spokenName, QStringLiteral("Invio o Spazio disegna la resistenza"));
    connect(txt1, &CellGrid::clicked, this, &Form2::txt1_Click);
    connect(txt1, &CellGrid::stepRequested, this,
            [this](int cell, int columns, int rows) { stepTo(gridStep(cell, columns, rows)); });
}

// An arrow moves the focus as Tab would, selecting the cell's label.
void Form2::stepTo(int cell)
{
    if (cell == 0)
        txt1_0->setFocus(Qt::TabFocusReason);
    else
        txt1->focusCell(cell, Qt::TabFocusReason);
}

void Form2::createDrawing()
{
    build(frame2, this);
    Frame2 = built<CaptionFrame>(this, "Frame2");

    static_assert(std::size(assets::bands) == bandPictureCount);
    bodySegment = Picture(QString::fromUtf8(assets::body.resource));
    for (const auto& band : assets::bands)
        ImageList1.add(Picture(QString::fromUtf8(band.resource)));

    build(drawing, Frame2);
    for (std::size_t slot = 0; slot < imgRes.size(); ++slot)
        imgRes[slot] = built<PictureBox>(Frame2, QStringLiteral("imgRes(%1)").arg(slot));
    describeBands(BandDrawing{});

    build(readouts, Frame2);
    Text1 = built<QLineEdit>(Frame2, "Text1");
    Text2 = built<QLineEdit>(Frame2, "Text2");
    Text3 = built<QLineEdit>(Frame2, "Text3");
    Text4 = built<QLineEdit>(Frame2, "Text4");
}

void Form2::load()
{
    int n = 0;
    for (int r = 0; r < gridRows; ++r)
        for (int c = 0; c < gridColumns; ++c, ++n)
            if (const auto value = Module1::tabella(c, r)) {
                const QString label = QString::fromStdString(cellLabel(*value));
                if (n == 0)
                    txt1_0->setText(label);
                else
                    txt1->setText(n, label);
            }
}

void Form2::txt1_Click(int index) { drawLabel(index == 0 ? txt1_0->text() : txt1->text(index)); }

void Form2::showStandardValue(double value)
{
    for (int r = 0; r < Module1::decadeCount; ++r)
        for (int c = 0; c < Module1::baseCount; ++c)
            if (Module1::tabella(c, r) == value) {
                // From the label, not the cell: cell 0 may hold what the user typed.
                drawLabel(QString::fromStdString(cellLabel(value)));
                if (r >= gridRows)
                    return;
                if (const int cell = r * gridColumns + c; cell == 0) {
                    txt1_0->setFocus(Qt::OtherFocusReason);
                    txt1_0->selectAll();
                } else {
                    txt1->focusCell(cell, Qt::OtherFocusReason);
                    txt1->selectAll();
                }
                return;
            }
}

void Form2::drawLabel(const QString& label)
{
    setFittedText(Text4, label + QStringLiteral(" Ohm"));

    const BandDrawing drawing = drawBands(decomposeLabel(label.toStdString()), QLocale().decimalPoint().toStdString());
    for (std::size_t slot = 1; slot <= 3; ++slot) {
        const auto number = drawing.pictures[slot - 1];
        const Picture band = number ? ImageList1.picture(*number) : Picture();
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
