#include "ui/reader/readerwindow.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QVBoxLayout>

#include "core/resistors/drawer.h"
#include "core/resistors/smdcode.h"
#include "ui/reader/bandpicture.h"
#include "ui/shared/colours.h"
#include "ui/shared/controls.h"
#include "ui/shared/geometry.h"
#include "ui/shared/utf8.h"

namespace {

// The figures are written with the comma, as the planner writes them.
std::string separator() { return std::string{figures::italianComma}; }

QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A swatch of the band's colour for its box, edged as the drawing edges it.
QIcon swatch(Band band, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const BandColour c = bandPaint(band);
    painter.fillRect(QRectF(1, 1, size - 2, size - 2), QColor(60, 50, 40));
    painter.fillRect(QRectF(2, 2, size - 4, size - 4), QColor(c.red, c.green, c.blue));
    return QIcon(pixmap);
}

QLineEdit* resultBox(const char* name, const char* spoken, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    box->setAccessibleName(QString::fromUtf8(spoken));
    return box;
}

QLabel* wrapped(const char* name, const char* spoken, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setAccessibleName(QString::fromUtf8(spoken));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

// The resistor the window opens with: 4,7 kOhm, 5 %.
const std::vector<Band> firstBands = {Band::Giallo, Band::Viola, Band::Rosso, Band::Oro};

}  // namespace

ReaderWindow::ReaderWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("ReaderWindow"));
    setWindowTitle(QStringLiteral("Leggi una resistenza"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);

    // The bands.
    auto* bande = new QGroupBox(QStringLiteral("Le bande, da sinistra a destra"), this);
    bande->setObjectName(QStringLiteral("grpBande"));
    auto* grid = new QGridLayout(bande);
    auto* lblNumero = new QLabel(QStringLiteral("&Numero di bande:"), bande);
    cmbNumeroBande = new QComboBox(bande);
    cmbNumeroBande->setObjectName(QStringLiteral("cmbNumeroBande"));
    cmbNumeroBande->setAccessibleName(QStringLiteral("Numero di bande"));
    for (int n = fewestBands; n <= mostBands; ++n)
        cmbNumeroBande->addItem(QString::number(n), n);
    lblNumero->setBuddy(cmbNumeroBande);
    grid->addWidget(lblNumero, 0, 0, 1, 2);
    grid->addWidget(cmbNumeroBande, 0, 2);
    const int icon = fontMetrics().height();
    for (int i = 0; i < mostBands; ++i) {
        const QString name = QStringLiteral("Banda %1").arg(i + 1);
        lblBanda[i] = new QLabel(QStringLiteral("Banda &%1").arg(i + 1), bande);
        cmbBanda[i] = new QComboBox(bande);
        cmbBanda[i]->setObjectName(QStringLiteral("cmbBanda%1").arg(i + 1));
        cmbBanda[i]->setAccessibleName(name);
        cmbBanda[i]->setIconSize(QSize(icon, icon));
        for (int b = 0; b < bandCount; ++b)
            cmbBanda[i]->addItem(swatch(static_cast<Band>(b), icon), qs(bandName(static_cast<Band>(b))),
                                 QVariant::fromValue(b));
        lblBanda[i]->setBuddy(cmbBanda[i]);
        grid->addWidget(lblBanda[i], 1, i);
        grid->addWidget(cmbBanda[i], 2, i);
        connect(cmbBanda[i], &QComboBox::currentIndexChanged, this, &ReaderWindow::readBandsChosen);
    }
    picBande = new BandPicture(bande);
    picBande->setObjectName(QStringLiteral("picBande"));
    picBande->setAccessibleName(QStringLiteral("Resistenza disegnata"));
    grid->addWidget(picBande, 3, 0, 1, mostBands);

    auto* risultati = new QFormLayout;
    txtValore = resultBox("txtValore", "Valore", bande);
    txtTolleranza = resultBox("txtTolleranza", "Tolleranza", bande);
    txtCoefficiente = resultBox("txtCoefficiente", "Coefficiente di temperatura", bande);
    txtAltroCapo = resultBox("txtAltroCapo", "Letta dall'altro capo", bande);
    risultati->addRow(QStringLiteral("Valore:"), txtValore);
    risultati->addRow(QStringLiteral("Tolleranza:"), txtTolleranza);
    risultati->addRow(QStringLiteral("Coefficiente di temperatura:"), txtCoefficiente);
    risultati->addRow(QStringLiteral("Letta dall'altro capo:"), txtAltroCapo);
    grid->addLayout(risultati, 4, 0, 1, mostBands);
    lblQualeStandard = wrapped("lblQualeStandard", "Quale lettura è standard", bande);
    lblForse = wrapped("lblForse", "Forse", bande);
    grid->addWidget(lblQualeStandard, 5, 0, 1, mostBands);
    grid->addWidget(lblForse, 6, 0, 1, mostBands);
    layout->addWidget(bande);

    // A value to its bands.
    auto* daValore = new QGroupBox(QStringLiteral("Da un valore alle bande"), this);
    daValore->setObjectName(QStringLiteral("grpDaValore"));
    auto* valueGrid = new QGridLayout(daValore);
    auto* lblValore = new QLabel(QStringLiteral("&Valore:"), daValore);
    txtDaValore = new QLineEdit(daValore);
    txtDaValore->setObjectName(QStringLiteral("txtDaValore"));
    txtDaValore->setAccessibleName(QStringLiteral("Valore da scrivere a bande"));
    txtDaValore->setPlaceholderText(QStringLiteral("4,7k"));
    lblValore->setBuddy(txtDaValore);
    txtQuattroBande = resultBox("txtQuattroBande", "4 bande", daValore);
    txtCinqueBande = resultBox("txtCinqueBande", "5 bande", daValore);
    picQuattro = new BandPicture(daValore);
    picQuattro->setObjectName(QStringLiteral("picQuattro"));
    picQuattro->setAccessibleName(QStringLiteral("Disegno a 4 bande"));
    picCinque = new BandPicture(daValore);
    picCinque->setObjectName(QStringLiteral("picCinque"));
    picCinque->setAccessibleName(QStringLiteral("Disegno a 5 bande"));
    lblDaValore = wrapped("lblDaValore", "Lettura del valore", daValore);
    valueGrid->addWidget(lblValore, 0, 0);
    valueGrid->addWidget(txtDaValore, 0, 1);
    valueGrid->addWidget(lblDaValore, 0, 2);
    valueGrid->addWidget(new QLabel(QStringLiteral("4 bande:"), daValore), 1, 0);
    valueGrid->addWidget(txtQuattroBande, 1, 1);
    valueGrid->addWidget(picQuattro, 1, 2);
    valueGrid->addWidget(new QLabel(QStringLiteral("5 bande:"), daValore), 2, 0);
    valueGrid->addWidget(txtCinqueBande, 2, 1);
    valueGrid->addWidget(picCinque, 2, 2);
    valueGrid->setColumnStretch(1, 3);
    valueGrid->setColumnStretch(2, 2);
    layout->addWidget(daValore);
    connect(txtDaValore, &QLineEdit::textChanged, this, &ReaderWindow::readValueTyped);

    // SMD codes.
    auto* smd = new QGroupBox(QStringLiteral("Resistenze SMD"), this);
    smd->setObjectName(QStringLiteral("grpSmd"));
    auto* smdForm = new QFormLayout(smd);
    txtCodiceSmd = new QLineEdit(smd);
    txtCodiceSmd->setObjectName(QStringLiteral("txtCodiceSmd"));
    txtCodiceSmd->setAccessibleName(QStringLiteral("Codice SMD"));
    txtCodiceSmd->setPlaceholderText(QStringLiteral("472, 4702, 4R7, 01C"));
    txtValoreLetto = resultBox("txtValoreLetto", "Valore letto dal codice SMD", smd);
    smdForm->addRow(QStringLiteral("Codice &SMD:"), txtCodiceSmd);
    smdForm->addRow(QStringLiteral("Valore letto:"), txtValoreLetto);
    layout->addWidget(smd);
    connect(txtCodiceSmd, &QLineEdit::textChanged, this, &ReaderWindow::readSmdTyped);
    layout->addStretch(1);

    connect(cmbNumeroBande, &QComboBox::currentIndexChanged, this, &ReaderWindow::showBandCount);
    setBands(firstBands);
    readValueTyped();
    readSmdTyped();
    applyColours();
    resize(sizeHint().expandedTo(QSize(fontMetrics().averageCharWidth() * 90, 0)));
    centreWhenFirstShown(this);
}

// The result boxes on the window's own colour, set apart from the boxes one
// types in, as the calculator's are, whatever the theme.
void ReaderWindow::applyColours()
{
    const QColor base = colours::apartFrom(palette().color(QPalette::Window), palette().color(QPalette::Base));
    const QColor text = colours::readableOn(palette().color(QPalette::Text), base, colours::normalText);
    for (auto* box : findChildren<QLineEdit*>()) {
        if (!box->isReadOnly())
            continue;
        QPalette pal = box->palette();
        pal.setColor(QPalette::Base, base);
        pal.setColor(QPalette::Text, text);
        box->setPalette(pal);
    }
}

void ReaderWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ApplicationPaletteChange)
        applyColours();
    QWidget::changeEvent(event);
}

void ReaderWindow::setBands(const std::vector<Band>& bands)
{
    const int n = static_cast<int>(bands.size());
    if (n < fewestBands || n > mostBands)
        return;
    for (int i = 0; i < n; ++i) {
        const QSignalBlocker quiet(cmbBanda[i]);
        cmbBanda[i]->setCurrentIndex(static_cast<int>(bands[static_cast<std::size_t>(i)]));
    }
    {
        const QSignalBlocker quiet(cmbNumeroBande);
        cmbNumeroBande->setCurrentIndex(n - fewestBands);
    }
    showBandCount();
}

void ReaderWindow::showValue(const QString& typed) { txtDaValore->setText(typed.trimmed()); }

std::vector<Band> ReaderWindow::chosenBands() const
{
    std::vector<Band> bands;
    const int n = cmbNumeroBande->currentData().toInt();
    for (int i = 0; i < n; ++i)
        bands.push_back(static_cast<Band>(cmbBanda[i]->currentData().toInt()));
    return bands;
}

void ReaderWindow::showBandCount()
{
    const int n = cmbNumeroBande->currentData().toInt();
    for (int i = 0; i < mostBands; ++i) {
        lblBanda[i]->setVisible(i < n);
        cmbBanda[i]->setVisible(i < n);
        cmbBanda[i]->setAccessibleDescription(qs(bandRole(n, i)));
        cmbBanda[i]->setToolTip(qs(bandRole(n, i)));
    }
    readBandsChosen();
}

void ReaderWindow::readBandsChosen()
{
    const std::string sep = separator();
    const std::vector<Band> bands = chosenBands();
    const TwoWays read = readBoth(bands, sep);
    picBande->setBands(bands);
    if (read.forward.reading) {
        const BandReading& r = *read.forward.reading;
        txtValore->setText(qs(r.valueLine));
        txtTolleranza->setText(qs(r.toleranceText));
        txtCoefficiente->setText(qs(r.tempcoText));
    } else {
        txtValore->setText(qs(read.forward.why));
        txtTolleranza->clear();
        txtCoefficiente->clear();
    }
    txtAltroCapo->setText(qs(readingLine(read.backward)));
    lblQualeStandard->setText(qs(read.verdict));
    std::string maybes;
    for (const Maybe& m : read.maybes)
        maybes += (maybes.empty() ? "" : "\n") + m.text;
    lblForse->setText(qs(maybes));
    lblForse->setVisible(!maybes.empty());
}

void ReaderWindow::readValueTyped()
{
    const std::string typed = txtDaValore->text().toStdString();
    const auto ohms = readResistance(typed);
    if (!ohms) {
        txtQuattroBande->clear();
        txtCinqueBande->clear();
        picQuattro->setBands({});
        picCinque->setBands({});
        picQuattro->setVisible(false);
        picCinque->setVisible(false);
        lblDaValore->setText(txtDaValore->text().trimmed().isEmpty() ? QString() : qs(resistanceHint(typed)));
        return;
    }
    const ValueCodes codes = codesFor(*ohms);
    lblDaValore->setText(qs(ohmsText(*ohms, separator())));
    txtQuattroBande->setText(qs(codes.fourText));
    txtCinqueBande->setText(qs(codes.fiveText));
    picQuattro->setBands(codes.four.value_or(std::vector<Band>{}));
    picCinque->setBands(codes.five.value_or(std::vector<Band>{}));
    // A code that does not exist is not drawn as a bare body.
    picQuattro->setVisible(codes.four.has_value());
    picCinque->setVisible(codes.five.has_value());
}

void ReaderWindow::readSmdTyped()
{
    const QString typed = txtCodiceSmd->text();
    if (typed.trimmed().isEmpty()) {
        txtValoreLetto->clear();
        return;
    }
    const SmdParse p = readSmdCode(typed.toStdString(), separator());
    txtValoreLetto->setText(qs(p.reading ? p.reading->text : p.why));
}

ReaderWindow* openReaderWindow()
{
    static QPointer<ReaderWindow> reader;
    if (!reader)
        reader = new ReaderWindow;
    showInFront(reader);
    return reader;
}
