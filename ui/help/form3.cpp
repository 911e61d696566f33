/*
 * Builds the help window from a constant table of labels, which build turns into widgets. Two of
 * them, Label2 and Label3, are then fetched by name because their text colour depends on the
 * palette; it is set once at the end of construction and again whenever the application's palette
 * changes.
 */
#include "ui/help/form3.h"

#include <QEvent>
#include <QLabel>

#include "ui/shared/colours.h"
#include "ui/shared/controls.h"
#include "ui/shared/fonts.h"
#include "ui/shared/geometry.h"

namespace {

constexpr QSize clientArea = twipsRect(0, 0, 9960, 4365).size();

// Holds what all the labels share, so a table row states only what differs. Top alignment is added
// here; callers pass just the horizontal part.
constexpr Control label(const char* name, QRect rect, const char* text, Font font, Qt::Alignment alignment)
{
    return {.kind = Kind::Label,
            .name = name,
            .place = rect,
            .text = text,
            .font = font,
            .alignment = alignment | Qt::AlignTop,
            .fit = Fit::Widen};
}

constexpr Font instructions{"Tahoma", 9.75};
constexpr Font address{"MS Sans Serif", 13.5, FontStyle::BoldItalic};

// The credit names the program; the two addresses are a general page on
// resistors and their colour code, and the body that publishes both the
// colour code and the E series. They are plain text: nothing opens them.
constexpr Control controls[] = {
    label("Label1", twipsRect(360, 1320, 9255, 255),
          "Inserire i valori di TENSIONE di ALIMENTAZIONE, CORRENTE LED, TENSIONE LED, n° LED", instructions,
          Qt::AlignLeft),
    label("Label5", twipsRect(360, 1920, 9255, 255), "per calcolare la resistenza da mettere in serie.", instructions,
          Qt::AlignLeft),
    label("Label4", twipsRect(8640, 120, 975, 255), "luci-presepio", {"Papyrus", 9.75, FontStyle::Bold},
          Qt::AlignRight),
    label("Label2", twipsRect(240, 3720, 3855, 495), "it.wikipedia.org/wiki/Resistore", address, Qt::AlignLeft),
    label("Label3", twipsRect(5760, 3720, 3855, 495), "www.iec.ch", address, Qt::AlignLeft),
};

}  // namespace

Form3::Form3(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setUpWindow(this, "Form3", QStringLiteral("Help"), clientArea);
    build(controls, this);
    // The lookup goes by name, so it must follow build, and the string must equal the one in the
    // table.
    Label2 = built<QLabel>(this, "Label2");
    Label3 = built<QLabel>(this, "Label3");
    // Comes last because it dereferences both label pointers, which are null until the lookups
    // above.
    applyColours();
}

void Form3::applyColours()
{
    const QColor text = colours::textOnWindow(colours::highlight, palette());
    for (QLabel* address : {Label2, Label3}) {
        // Changing a copy of the label's own palette leaves its other colours as they are.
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
