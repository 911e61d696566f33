#pragma once

#include <QWidget>
#include <array>

#include "core/resistors/bandcode.h"

class BandPicture;
class QComboBox;
class QLabel;
class QLineEdit;

// "Leggi una resistenza": the resistor in one's hand. Its colours are chosen
// band by band in boxes "Banda 1" to "Banda 6" (3 to 6 of them), and the
// window gives the value, tolerance and temperature coefficient, the reading
// from the other end, which of the two is a standard value, and what a
// colour easily confused would make of it. A value typed below gives its 4
// and 5 band codes, drawn; an SMD code gives its value in "Valore letto".
// Every box takes the keyboard and is named for a screen reader. The core
// (core/resistors) does all the reading and writes every text.
// It deletes itself when closed.
class ReaderWindow : public QWidget {
    Q_OBJECT
public:
    explicit ReaderWindow(QWidget* parent = nullptr);

    // The bands shown, as if chosen in the boxes: a test's or a caller's way
    // in. A count outside 3 to 6 is ignored.
    void setBands(const std::vector<Band>& bands);
    // A value for "Da un valore alle bande", as if typed there.
    void showValue(const QString& typed);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColours();
    void showBandCount();
    void readBandsChosen();
    void readValueTyped();
    void readSmdTyped();
    std::vector<Band> chosenBands() const;

    QComboBox* cmbNumeroBande = nullptr;
    std::array<QLabel*, mostBands> lblBanda{};
    std::array<QComboBox*, mostBands> cmbBanda{};
    BandPicture* picBande = nullptr;
    QLineEdit* txtValore = nullptr;
    QLineEdit* txtTolleranza = nullptr;
    QLineEdit* txtCoefficiente = nullptr;
    QLineEdit* txtAltroCapo = nullptr;
    QLabel* lblQualeStandard = nullptr;
    QLabel* lblForse = nullptr;

    QLineEdit* txtDaValore = nullptr;
    QLineEdit* txtQuattroBande = nullptr;
    QLineEdit* txtCinqueBande = nullptr;
    BandPicture* picQuattro = nullptr;
    BandPicture* picCinque = nullptr;
    QLabel* lblDaValore = nullptr;

    QLineEdit* txtCodiceSmd = nullptr;
    QLineEdit* txtValoreLetto = nullptr;
};

// The program's one reader, from any window that offers it: made when it is
// not open, brought to the front when it is.
ReaderWindow* openReaderWindow();
