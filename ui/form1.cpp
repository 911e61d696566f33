#include "ui/form1.h"

#include <QAccessible>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>

#include "core/core.h"
#include "ui/captionframe.h"
#include "ui/colours.h"
#include "ui/controls.h"
#include "ui/fittext.h"
#include "ui/fonts.h"
#include "ui/form2.h"
#include "ui/form3.h"
#include "ui/geometry.h"
#include "ui/pictures.h"

namespace {

// The frame that holds every control, inside the client area.
constexpr QRect frameArea = twipsRect(120, 120, 8055, 5055);

// Positions are inside frmCalcolo_R.
constexpr LabelSpec labels[] = {
    {"Label4", twipsRect(120, 840, 2895, 495), "Tensione Alimentazione:"},
    {"lblUnitVLED", twipsRect(5520, 960, 495, 255), "Volt"},
    {"Label1", twipsRect(5520, 2040, 735, 255), "Ohm"},
    {"Label2", twipsRect(7320, 2040, 615, 255), "Watt"},
    {"lblVLED", twipsRect(120, 2760, 1815, 495), "Tensione LED:"},
    {"Label3", twipsRect(5520, 2760, 495, 255), "Volt"},
    {"Label5", twipsRect(120, 3360, 2895, 495), "Corrente LED"},
    {"Label6", twipsRect(5520, 3360, 855, 255), "Amp\xC3\xA9re"},
    {"lblNLED", twipsRect(120, 3960, 1815, 495), "Numero di LED:"},
};

constexpr QRect calcolaRect = twipsRect(4320, 4320, 1575, 495);
constexpr QPoint picture2Pos(px(2640), px(720));
constexpr QPoint picture1Pos(px(6480), px(3840));
// Below the frame, as wide as it, in the window's own margin: a notice of two
// sentences covers no input, result or CALCOLA. The window grows by the
// strip while there is something to say.
constexpr int noticeMargin = px(120);

const char* const designProperty = "designBackground";

// A window that is open is only brought forward (out of the task bar, if the
// user had minimised it), keeping what the user did in it; one that was
// closed has deleted itself and is made anew.
template <class Window>
void open(QPointer<Window>& window)
{
    if (!window)
        window = new Window;
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace

struct Form1::BoxSpec {
    QLineEdit* Form1::*member;
    const char* name;
    QRect rect;
    const char* text;  // default for inputs; nullptr marks a read-only result box
    double pointSize;
    FontStyle style;
    const char* spokenName;  // what a screen reader calls the box, UTF-8
    const char* description;
};

namespace {
const char* const enterCalculates = "Invio calcola la resistenza";
}

const Form1::BoxSpec Form1::boxes[7] = {
    {&Form1::txt_VALIM, "txt_VALIM", twipsRect(4320, 720, 1095, 495), "12", 14.25, FontStyle::Regular,
     "Tensione di alimentazione, in volt", enterCalculates},
    {&Form1::txt_RES_reale, "txt_RES_reale", twipsRect(4320, 1320, 1095, 405), nullptr, 9.75, FontStyle::Regular,
     "Resistenza calcolata, in ohm", "Il valore esatto, con due decimali al pi\xC3\xB9"},
    {&Form1::txt_RES, "txt_RES", twipsRect(4320, 1800, 1095, 495), nullptr, 12, FontStyle::Bold,
     "Valore standard E12", "Su fondo verde quando un valore E12 \xC3\xA8 entro il 10 per cento"},
    {&Form1::txt_Watt, "txt_Watt", twipsRect(6120, 1800, 1095, 495), nullptr, 12, FontStyle::Bold,
     "Potenza della resistenza, in watt", "La potenza da chiedere al negozio"},
    {&Form1::txt_VLED, "txt_VLED", twipsRect(4320, 2520, 1095, 495), "3.2", 14.25, FontStyle::Regular,
     "Tensione del LED, in volt", enterCalculates},
    {&Form1::txt_ALED, "txt_ALED", twipsRect(4320, 3120, 1095, 495), "0.320", 14.25, FontStyle::Regular,
     "Corrente del LED, in amp\xC3\xA8re", enterCalculates},
    {&Form1::txt_NLED, "txt_NLED", twipsRect(4320, 3720, 1095, 495), "1", 14.25, FontStyle::Regular,
     "Numero di LED in serie", enterCalculates},
};

Form1::Form1(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("Form1");
    setWindowTitle(QStringLiteral("Calcolo della resistenza da utilizzare in serie al led per illuminare il presepio"));
    // A tool window stays out of the task bar. Setting the flags clears
    // WA_QuitOnClose, which would leave this window out of "last window
    // closed"; it is set again after them.
    setWindowFlags(Qt::Tool);
    setAttribute(Qt::WA_QuitOnClose, true);

    menuBar()->setNativeMenuBar(false);  // the client area is measured below an in-window menu bar
    cmdTabelle = menuBar()->addAction(QStringLiteral("&Tabelle"));
    cmdTabelle->setObjectName("cmdTabelle");
    cmdHelp = menuBar()->addAction(QStringLiteral("&Help"));
    cmdHelp->setObjectName("cmdHelp");
    connect(cmdTabelle, &QAction::triggered, this, &Form1::openTable);
    connect(cmdHelp, &QAction::triggered, this, [this] { open(form3); });
    centreWhenFirstShown(this);

    auto* client = new QWidget(this);
    client->setObjectName("client");
    client->setFixedSize(clientSize);
    setCentralWidget(client);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    frmCalcolo_R = new CaptionFrame(QStringLiteral("Calcolo della resistenza in serie al led"), colours::highlight, client);
    frmCalcolo_R->setObjectName("frmCalcolo_R");
    frmCalcolo_R->setGeometry(frameArea);

    for (const auto& row : labels)
        addLabel(row, frmCalcolo_R, designFont("Arial", 9.75, FontStyle::Bold), Qt::AlignLeft | Qt::AlignTop)
            ->setWordWrap(true);

    for (const auto& row : boxes) {
        auto* box = new QLineEdit(frmCalcolo_R);
        box->setObjectName(row.name);
        box->setGeometry(row.rect);
        box->setFont(designFont("Arial", row.pointSize, row.style));
        const bool input = row.text != nullptr;
        box->setAlignment(input ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignCenter);
        box->setReadOnly(!input);
        box->setAccessibleName(QString::fromUtf8(row.spokenName));
        box->setAccessibleDescription(QString::fromUtf8(row.description));
        if (input) {
            connect(box, &QLineEdit::textChanged, this, &Form1::inputsChanged);
            connect(box, &QLineEdit::returnPressed, this, &Form1::cmdCalcola_Click);
        } else {
            box->setProperty(designProperty, QVariant::fromValue(colours::inactiveCaptionText));  // painted by applyColours
        }
        this->*row.member = box;
    }

    cmdCalcola = new QPushButton(QStringLiteral("CALCOLA"), frmCalcolo_R);
    cmdCalcola->setObjectName("cmdCalcola");
    cmdCalcola->setGeometry(calcolaRect);
    cmdCalcola->setFont(designFont("Times New Roman", 14.25, FontStyle::BoldItalic));
    cmdCalcola->setAccessibleName(QStringLiteral("Calcola"));
    cmdCalcola->setAccessibleDescription(QStringLiteral("Calcola la resistenza in serie ai LED e la sua potenza"));
    connect(cmdCalcola, &QPushButton::clicked, this, &Form1::cmdCalcola_Click);

    // In the order the eye reads the inputs, then the button; the results
    // come after it, so that a keyboard or screen-reader user reaches them.
    QWidget* const chain[] = {txt_VALIM, txt_VLED, txt_ALED, txt_NLED, cmdCalcola, txt_RES_reale, txt_RES, txt_Watt};
    for (std::size_t i = 1; i < std::size(chain); ++i)
        setTabOrder(chain[i - 1], chain[i]);
    txt_VALIM->setFocus();  // load() selects its text, so typing replaces it
    txt_RES->installEventFilter(this);

    // Both pictures size themselves to their drawing; the schematic sits in a
    // sunken 2-pixel border, the decoration has none.
    Picture2 = new PictureBox(frmCalcolo_R);
    Picture2->setObjectName("Picture2");
    Picture2->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    Picture2->move(picture2Pos);
    Picture2->setPicture(Picture(QStringLiteral(":/assets/schematic.png")));
    Picture2->setAccessibleName(QStringLiteral("Schema del circuito"));
    Picture2->setAccessibleDescription(
        QStringLiteral("Dall'alimentazione positiva, la resistenza R e poi il LED, fino a massa"));

    Picture1 = new PictureBox(frmCalcolo_R);
    Picture1->setObjectName("Picture1");
    Picture1->move(picture1Pos);
    Picture1->setPicture(Picture(QStringLiteral(":/assets/decoration.png")));
    Picture1->setAccessibleName(QStringLiteral("La stella cometa sulla capanna"));

    lblAvviso = new QLabel(client);
    lblAvviso->setObjectName("lblAvviso");
    lblAvviso->setTextFormat(Qt::PlainText);  // it echoes what the user typed
    lblAvviso->setWordWrap(true);
    lblAvviso->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblAvviso->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblAvviso->setMargin(3);
    lblAvviso->setFont(designFont("Arial", 9.75));
    lblAvviso->setAutoFillBackground(true);
    lblAvviso->setAccessibleName(QStringLiteral("Avviso"));
    lblAvviso->hide();

    applyColours();
    load();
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

// The other windows have no parent, so nothing else would delete one that is
// still open when the program ends.
Form1::~Form1()
{
    delete form2;
    delete form3;
}

void Form1::load()
{
    Module1::startupFill();
    for (const auto& row : boxes)
        (this->*row.member)->setText(row.text ? QString::fromUtf8(row.text) : QString());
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
    const int height = lblAvviso->heightForWidth(frameArea.width());
    lblAvviso->setGeometry(frameArea.left(), clientSize.height(), frameArea.width(), height);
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
    const double minRatio = colour == colours::lightGreen ? colours::enhancedText : colours::normalText;
    pal.setColor(QPalette::Text, colours::readableOn(palette().color(QPalette::Text), base, minRatio));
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
