#pragma once

#include <QWidget>
#include <array>

#include "ui/shared/geometry.h"
#include "ui/shared/imagelist.h"

struct BandDrawing;
class CaptionFrame;
class CellBox;
class CellGrid;
class PictureBox;
class QAction;
class QLineEdit;
class ReaderWindow;

// The E12 table window: a ruled grid of the 84 standard values from 1 to
// 8.2M, and below it a resistor drawn from pictures. A click on a cell reads
// its label back into colour-code digits and paints the three band slots.
// It deletes itself when closed; the calculator window makes a new one.
class Form2 : public QWidget {
    Q_OBJECT
public:
    static constexpr int cellCount = 84;
    static constexpr QSize clientSize = twipsRect(0, 0, 12510, 9990).size();

    explicit Form2(QWidget* parent = nullptr);

    // Draws a value of `tabella` as a click on its cell would, and selects
    // that cell; a value of the decade the grid does not show is drawn all
    // the same, with no cell selected.
    void showStandardValue(double value);

    // "Leggi una resistenza…", on Ctrl+L and in the window's context menu,
    // so that the window keeps its design; it opens the program's band
    // reader, or brings it to the front, with the value drawn here to be
    // written as 4 and 5 bands.
    QAction* readerAction() const { return cmdLeggi; }
    ReaderWindow* openReader();

private:
    void createGrid();
    void createDrawing();
    void load();
    void txt1_Click(int index);
    void stepTo(int cell);
    void drawLabel(const QString& label);
    void describeBands(const BandDrawing& drawing);

    CaptionFrame* Frame1 = nullptr;
    CaptionFrame* Frame2 = nullptr;
    // Cell 0 takes typing and is a line edit of its own; the grid draws the
    // others.
    CellBox* txt1_0 = nullptr;
    CellGrid* txt1 = nullptr;
    std::array<PictureBox*, 4> imgRes{};  // slot 0 is plain body and is never written
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text4 = nullptr;
    ImageList ImageList1;
    Picture bodySegment;
    QAction* cmdLeggi = nullptr;
};
