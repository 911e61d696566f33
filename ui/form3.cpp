#include "ui/form3.h"

#include <QEvent>
#include <QLabel>

#include "ui/colours.h"
#include "ui/controls.h"
#include "ui/fittext.h"
#include "ui/fonts.h"
#include "ui/geometry.h"

namespace {

constexpr QSize clientArea = twipsRect(0, 0, 9960, 4365).size();

struct HelpLabel {
    QLabel* Form3::*member;  // nullptr where the window never touches the label again
    LabelSpec label;
    const char* family;
    double pointSize;
    FontStyle style;
    Qt::Alignment alignment;
};

}  // namespace

Form3::Form3(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setUpWindow(this, "Form3", QStringLiteral("Help"), clientArea);

    // The credit names the program; the two addresses are a general page on
    // resistors and their colour code, and the body that publishes both the
    // colour code and the E series. They are plain text: nothing opens them.
    const HelpLabel labels[] = {
        {nullptr,
         {"Label1", twipsRect(360, 1320, 9255, 255),
          "Inserire i valori di TENSIONE di ALIMENTAZIONE, CORRENTE LED, TENSIONE LED, n\xC2\xB0 LED"},
         "Tahoma", 9.75, FontStyle::Regular, Qt::AlignLeft},
        {nullptr,
         {"Label5", twipsRect(360, 1920, 9255, 255), "per calcolare la resistenza da mettere in serie."},
         "Tahoma", 9.75, FontStyle::Regular, Qt::AlignLeft},
        {nullptr, {"Label4", twipsRect(8640, 120, 975, 255), "luci-presepio"}, "Papyrus", 9.75, FontStyle::Bold,
         Qt::AlignRight},
        {&Form3::Label2, {"Label2", twipsRect(240, 3720, 3855, 495), "it.wikipedia.org/wiki/Resistore"},
         "MS Sans Serif", 13.5, FontStyle::BoldItalic, Qt::AlignLeft},
        {&Form3::Label3, {"Label3", twipsRect(5760, 3720, 3855, 495), "www.iec.ch"}, "MS Sans Serif", 13.5,
         FontStyle::BoldItalic, Qt::AlignLeft},
    };
    for (const auto& row : labels) {
        QLabel* label = addLabel(row.label, this, designFont(row.family, row.pointSize, row.style),
                                 row.alignment | Qt::AlignTop);
        widenToFit(label);
        if (row.member)
            this->*row.member = label;
    }
    applyColours();
}

void Form3::applyColours()
{
    const QColor text = colours::textOnWindow(colours::highlight, palette());
    for (QLabel* address : {Label2, Label3}) {
        QPalette pal = address->palette();
        pal.setColor(QPalette::WindowText, text);
        address->setPalette(pal);
    }
}

void Form3::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ApplicationPaletteChange)
        applyColours();
    QWidget::changeEvent(event);
}
