#include "ui/calculator/form1.h"

#include <QAccessible>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>

#include "assets.h"
#include "core/core.h"
#include "ui/shared/captionframe.h"
#include "ui/shared/colours.h"
#include "ui/shared/controls.h"
#include "ui/shared/fittext.h"
#include "ui/shared/fonts.h"
#include "ui/table/form2.h"
#include "ui/help/form3.h"
#include "ui/planner/form4.h"
#include "ui/shared/geometry.h"
#include "ui/shared/pictures.h"

namespace {

constexpr Control frame = {
    .kind = Kind::Frame,
    .name = "frmCalcolo_R",
    .place = twipsRect(120, 120, 8055, 5055),
    .text = "Calcolo della resistenza in serie al led",
};

constexpr Control label(const char* name, QRect rect, const char* text)
{
    return {.kind = Kind::Label,
            .name = name,
            .place = rect,
            .text = text,
            .font = {"Arial", 9.75, FontStyle::Bold},
            .alignment = Qt::AlignLeft | Qt::AlignTop,
            .fit = Fit::Wrap};
}

constexpr const char* enterCalculates = "Invio calcola la resistenza";

constexpr Control input(const char* name, QRect rect, const char* text, const char* spokenName)
{
    return {.kind = Kind::LineEdit,
            .name = name,
            .place = rect,
            .text = text,
            .font = {"Arial", 14.25},
            .alignment = Qt::AlignRight | Qt::AlignVCenter,
            .spokenName = spokenName,
            .description = enterCalculates};
}

// Inside frmCalcolo_R, in the order they are made: each lies over the ones
// before it.
constexpr Control controls[] = {
    label("Label4", twipsRect(120, 840, 2895, 495), "Tensione Alimentazione:"),
    label("lblUnitVLED", twipsRect(5520, 960, 495, 255), "Volt"),
    label("Label1", twipsRect(5520, 2040, 735, 255), "Ohm"),
    label("Label2", twipsRect(7320, 2040, 615, 255), "Watt"),
    label("lblVLED", twipsRect(120, 2760, 1815, 495), "Tensione LED:"),
    label("Label3", twipsRect(5520, 2760, 495, 255), "Volt"),
    label("Label5", twipsRect(120, 3360, 2895, 495), "Corrente LED"),
    label("Label6", twipsRect(5520, 3360, 855, 255), "Ampére"),
    label("lblNLED", twipsRect(120, 3960, 1815, 495), "Numero di LED:"),

    input("txt_VALIM", twipsRect(4320, 720, 1095, 495), "12", "Tensione di alimentazione, in volt"),
    resultBox("txt_RES_reale", twipsRect(4320, 1320, 1095, 405), {"Arial", 9.75}, "Resistenza calcolata, in ohm",
              "Il valore esatto, con due decimali al più"),
    resultBox("txt_RES", twipsRect(4320, 1800, 1095, 495), {"Arial", 12, FontStyle::Bold}, "Valore standard E12",
              "Su fondo verde quando un valore E12 è entro il 10 per cento"),
    resultBox("txt_Watt", twipsRect(6120, 1800, 1095, 495), {"Arial", 12, FontStyle::Bold},
              "Potenza della resistenza, in watt", "La potenza da chiedere al negozio"),
    input("txt_VLED", twipsRect(4320, 2520, 1095, 495), "3.2", "Tensione del LED, in volt"),
    input("txt_ALED", twipsRect(4320, 3120, 1095, 495), "0.320", "Corrente del LED, in ampère"),
    input("txt_NLED", twipsRect(4320, 3720, 1095, 495), "1", "Numero di LED in serie"),

    {.kind = Kind::Button,
     .name = "cmdCalcola",
     .place = twipsRect(4320, 4320, 1575, 495),
     .text = "CALCOLA",
     .font = {"Times New Roman", 14.25, FontStyle::BoldItalic},
     .spokenName = "Calcola",
     .description = "Calcola la resistenza in serie ai LED e la sua potenza"},

    // Both pictures size themselves to their drawing; the schematic sits in
    // a sunken 2-pixel border, the decoration has none.
    {.kind = Kind::Picture,
     .name = "Picture2",
     .place = twipsRect(2640, 720, 0, 0),
     .text = assets::schematic.resource,
     .spokenName = "Schema del circuito",
     .description = "Dall'alimentazione positiva, la resistenza R e poi il LED, fino a massa",
     .frameStyle = QFrame::WinPanel | QFrame::Sunken},
    {.kind = Kind::Picture,
     .name = "Picture1",
     .place = twipsRect(6480, 3840, 0, 0),
     .text = assets::decoration.resource,
     .spokenName = "La stella cometa sulla capanna"},
};

// Below the frame, as wide as it, in the window's own margin: a notice of two
// sentences covers no input, result or CALCOLA. The window grows by the
// strip, and the margin under it, while there is something to say.
constexpr Control notice = {
    .kind = Kind::Label,
    .name = "lblAvviso",
    .place = QRect(std::get<QRect>(frame.place).left(), Form1::clientSize.height(),
                   std::get<QRect>(frame.place).width(), 0),
    .font = {"Arial", 9.75},
    .alignment = Qt::AlignLeft | Qt::AlignVCenter,
    .spokenName = "Avviso",
    .fit = Fit::Wrap,
    .frameStyle = QFrame::Box | QFrame::Plain,
};
constexpr int noticeMargin = std::get<QRect>(frame.place).top();  // the same margin as above the frame


const char* const designProperty = "designBackground";

// A window that is open is only brought forward (out of the task bar, if the
// user had minimised it), keeping what the user did in it; one that was
// closed has deleted itself and is made anew.
template <class Window>
void open(QPointer<Window>& window)
{
    if (!window)
        window = new Window;
    showInFront(window);
}

}  // namespace

Form1::Form1(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("Form1");
    setWindowTitle(QStringLiteral("Calcolo della resistenza da utilizzare in serie al led per illuminare il presepio"));
    // A tool window stays out of the task bar. Setting the flags clears
    // WA_QuitOnClose, which would leave this window out of "last window
    // closed"; it is set again after them.
    setWindowFlags(Qt::Tool);
    setAttribute(Qt::WA_QuitOnClose, true);

    createMenu();
    centreWhenFirstShown(this);
    createControls();
    connectInputs();
    chainTabOrder();
    createNotice();

    applyColours();
    load();
}

void Form1::createMenu()
{
    menuBar()->setNativeMenuBar(false);  // the client area is measured below an in-window menu bar
    cmdTabelle = menuBar()->addAction(QStringLiteral("&Tabelle"));
    cmdTabelle->setObjectName("cmdTabelle");
    cmdProgetto = menuBar()->addAction(QStringLiteral("&Progetto"));
    cmdProgetto->setObjectName("cmdProgetto");
    cmdHelp = menuBar()->addAction(QStringLiteral("&Help"));
    cmdHelp->setObjectName("cmdHelp");
    connect(cmdTabelle, &QAction::triggered, this, &Form1::openTable);
    connect(cmdProgetto, &QAction::triggered, this, &Form1::openPlanner);
    connect(cmdHelp, &QAction::triggered, this, [this] { open(form3); });
}

void Form1::createControls()
{
    auto* client = new QWidget(this);
    client->setObjectName("client");
    client->setFixedSize(clientSize);
    setCentralWidget(client);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    build(frame, client);
    frmCalcolo_R = built<CaptionFrame>(client, "frmCalcolo_R");
    build(controls, frmCalcolo_R);
    txt_VALIM = built<QLineEdit>(frmCalcolo_R, "txt_VALIM");
    txt_VLED = built<QLineEdit>(frmCalcolo_R, "txt_VLED");
    txt_ALED = built<QLineEdit>(frmCalcolo_R, "txt_ALED");
    txt_NLED = built<QLineEdit>(frmCalcolo_R, "txt_NLED");
    txt_RES_reale = built<QLineEdit>(frmCalcolo_R, "txt_RES_reale");
    txt_RES = built<QLineEdit>(frmCalcolo_R, "txt_RES");
    txt_Watt = built<QLineEdit>(frmCalcolo_R, "txt_Watt");
    cmdCalcola = built<QPushButton>(frmCalcolo_R, "cmdCalcola");
    Picture1 = built<PictureBox>(frmCalcolo_R, "Picture1");
    Picture2 = built<PictureBox>(frmCalcolo_R, "Picture2");
    lblAvviso = static_cast<QLabel*>(build(notice, client));
}

// Changing an input takes its notice and the results away, Enter
// calculates; the result boxes keep their design background, which
// applyColours paints.
void Form1::connectInputs()
{
    for (const Control& row : controls) {
        if (row.kind != Kind::LineEdit)
            continue;
        auto* box = built<QLineEdit>(frmCalcolo_R, row.name);
        if (row.readOnly) {
            box->setProperty(designProperty, QVariant::fromValue(colours::inactiveCaptionText));
            continue;
        }
        connect(box, &QLineEdit::textChanged, this, &Form1::inputsChanged);
        connect(box, &QLineEdit::returnPressed, this, &Form1::cmdCalcola_Click);
    }
    connect(cmdCalcola, &QPushButton::clicked, this, &Form1::cmdCalcola_Click);
    txt_RES->installEventFilter(this);  // a click or Enter shows the value's bands
}

// In the order the eye reads the inputs, then the button; the results come
// after it, so that a keyboard or screen-reader user reaches them.
void Form1::chainTabOrder()
{
    QWidget* const chain[] = {txt_VALIM, txt_VLED, txt_ALED, txt_NLED, cmdCalcola, txt_RES_reale, txt_RES, txt_Watt};
    for (std::size_t i = 1; i < std::size(chain); ++i)
        setTabOrder(chain[i - 1], chain[i]);
    txt_VALIM->setFocus();  // load() selects its text, so typing replaces it
}

void Form1::createNotice()
{
    lblAvviso->setMargin(3);
    lblAvviso->setAutoFillBackground(true);
    lblAvviso->hide();
}

Form2* Form1::openTable()
{
    if (!form2) {
        form2 = new Form2;
        placeAsideWhenFirstShown(form2, this);
    }
    open(form2);
    return form2;
}

Form4* Form1::openPlanner()
{
    open(form4);
    return form4;
}

void Form1::openPlan(const QString& path) { openPlanner()->openFile(path); }

// The other windows have no parent, so nothing else would delete one that is
// still open when the program ends.
Form1::~Form1()
{
    delete form2;
    delete form3;
    delete form4;
}

void Form1::load()
{
    Module1::startupFill();
    for (const Control& row : controls)
        if (row.kind == Kind::LineEdit)
            built<QLineEdit>(frmCalcolo_R, row.name)->setText(QString::fromUtf8(row.text ? row.text : ""));
    txt_VALIM->selectAll();
}

void Form1::cmdCalcola_Click()
{
    const SeriesInput input{txt_VALIM->text().toStdString(), txt_VLED->text().toStdString(),
                            txt_ALED->text().toStdString(), txt_NLED->text().toStdString()};
    const std::string separator = QLocale().decimalPoint().toStdString();

    const auto result = computeSeries(input, separator);
    showNotice(QString::fromStdString(seriesNotice(input, result.has_value(), separator)));
    if (!result) {
        clearResults();
        return;
    }

    setFittedText(txt_RES_reale, QString::fromStdString(result->exactText));
    setFittedText(txt_RES, QString::fromStdString(result->standardText));
    setDesignBackground(txt_RES, result->matched ? colours::lightGreen : colours::inactiveCaptionText);
    matchedValue = result->matched ? result->standardValue : 0;
    setFittedText(txt_Watt, QString::fromStdString(result->ratingText));
    txt_Watt->setToolTip(QString::fromStdString(result->dissipationText));
}

// A result beside inputs that no longer give it would be read as theirs.
void Form1::inputsChanged()
{
    showNotice({});
    clearResults();
}

void Form1::clearResults()
{
    for (QLineEdit* box : {txt_RES_reale, txt_RES, txt_Watt}) {
        box->clear();
        box->setToolTip({});
    }
    setDesignBackground(txt_RES, colours::inactiveCaptionText);
    matchedValue = 0;
}

// A notice stays while it is true: until an input changes or CALCOLA runs
// again. Screen readers are told at once, not only when they reach it.
void Form1::showNotice(const QString& text)
{
    if (text.isEmpty()) {
        lblAvviso->hide();
        centralWidget()->setFixedSize(clientSize);
        layout()->activate();
        return;
    }
    lblAvviso->setText(text);
    const int height = lblAvviso->heightForWidth(lblAvviso->width());
    lblAvviso->setFixedHeight(height);
    centralWidget()->setFixedSize(clientSize.width(), clientSize.height() + height + noticeMargin);
    layout()->activate();
    lblAvviso->show();
    QAccessibleEvent alert(lblAvviso, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

// Clicking the standard value, or Enter on it, shows its bands in the table.
bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txt_RES && matchedValue != 0) {
        const bool click = event->type() == QEvent::MouseButtonRelease &&
                           static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
                           txt_RES->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint());
        const bool enter = event->type() == QEvent::KeyPress &&
                           (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter);
        if (click || enter) {
            openTable()->showStandardValue(matchedValue);
            return enter;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void Form1::setDesignBackground(QLineEdit* box, std::uint32_t colour)
{
    box->setProperty(designProperty, QVariant::fromValue(colour));
    QPalette pal = box->palette();
    QColor base = colours::resolve(colour, palette());
    if (colour == colours::inactiveCaptionText)
        base = colours::apartFrom(base, palette().color(QPalette::Base));
    pal.setColor(QPalette::Base, base);
    const QColor text = palette().color(QPalette::Text);
    pal.setColor(QPalette::Text, colour == colours::lightGreen
                                     ? colours::textOnLightGreen(text)
                                     : colours::readableOn(text, base, colours::normalText));
    box->setPalette(pal);
}

void Form1::applyColours()
{
    for (auto* box : frmCalcolo_R->findChildren<QLineEdit*>())
        if (const QVariant colour = box->property(designProperty); colour.isValid())
            setDesignBackground(box, colour.value<std::uint32_t>());

    // A style sheet rather than the palette: styles shade a button's face
    // their own way (Fusion draws it far lighter than the palette colour), and
    // the caption's contrast must be judged against the face that is drawn.
    const QColor face = colours::resolve(colours::highlight, palette());
    const QColor caption = colours::readableOn(palette().color(QPalette::HighlightedText), face, colours::largeText);
    cmdCalcola->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2;"
                                             " border: 2px outset %3; border-radius: 2px; }"
                                             "QPushButton:pressed { border-style: inset; }")
                                  .arg(face.name(), caption.name(), face.lighter(130).name()));

    QPalette notice = lblAvviso->palette();
    const QColor paper = palette().color(QPalette::ToolTipBase);
    notice.setColor(QPalette::Window, paper);
    notice.setColor(QPalette::WindowText,
                    colours::readableOn(palette().color(QPalette::ToolTipText), paper, colours::normalText));
    lblAvviso->setPalette(notice);
}

void Form1::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ApplicationPaletteChange)
        applyColours();
    QMainWindow::changeEvent(event);
}
