#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QSizeF>
#include <QStringView>
#include <QWidget>
#include <optional>
#include <memory>
#include <span>
#include <vector>

#include "core/planner/plan_result.h"
#include "core/planner/wiring.h"
#include "core/resistors/drawer.h"
#include "ui/pdf/pdfdocument.h"

class QPainter;
class QPaintDevice;

// A group's wiring drawn as a schematic: the supply's + rail on the left and
// its − rail on the right, each string a row between them, a resistor with
// its value and colour bands and then its LEDs, each LED's anode (+) towards
// the + rail. A wiring with its circuit (core/planner/circuit.h) has above
// the strings the parts that feed them, one under the other on the + line
// with their labels beside (the supply by its kind, the fuses, the second
// line's regulator, the wire), and below them the − rail's return to the
// supply's −, the ⏚ every − goes to. Drawn with vectors only, so it is
// sharp at any scale and on paper; the band colours are the physical ones,
// everything else takes the style's ink. The drawing is a function of the
// wiring and the style alone, so a caller may keep it as a picture.
struct SchematicStyle {
    QFont font;           // the labels
    double unit = 16;     // every length is a multiple of this, a text line's height, in painter units
    QColor line;          // wires, rails and symbols
    QColor text;          // labels
    QColor background;    // behind the drawing: a symbol's inside
};

// A widget's style: its font, the palette's text on its base.
SchematicStyle schematicStyle(const QWidget& widget);

// The size the drawing takes, measured with the fonts of `device` (the
// screen's when null).
QSizeF schematicSize(const Wiring& wiring, const SchematicStyle& style, const QPaintDevice* device = nullptr);

// Each string's row says what the user's drawer gives it, kind by kind:
// "Stringa 1: 120 Ohm, 3 LED; dal cassetto: 2 × 68 Ohm in serie"; a kind
// that buys, or no drawer, leaves its rows as they are.
void addDrawerToRows(Wiring& wiring, const GroupResult& result, std::span<const DrawerChoice> kinds);

// What the drawing shows, as a key: wirings of the same key draw alike (a
// page of many groups measures each drawing once).
QString schematicKey(const Wiring& wiring);

// Draws the wiring from the top left of `rect`; a wiring without a drawing
// shows its hint, wrapped to the rectangle's width.
void paintSchematic(QPainter& painter, const QRectF& rect, const Wiring& wiring, const SchematicStyle& style);

// A drawing made once for a paint device and kept: painting it again draws
// the same strokes and texts without measuring, shaping or building them
// anew, its strokes of one pen and fill as one path. A page of many groups
// alike draws each drawing once and repeats it quickly, and its PDF holds a
// few paths per drawing rather than one per line. Sizes and fonts are the
// device's, as schematicSize and paintSchematic would take them there. One
// can be made on a thread other than the window's: it reads only the
// device's resolution.
class PreparedSchematic {
public:
    PreparedSchematic(const Wiring& wiring, const SchematicStyle& style, const QPaintDevice* device);
    // With its size already measured there (schematicSize).
    PreparedSchematic(const Wiring& wiring, const SchematicStyle& style, const QPaintDevice* device, QSizeF size);
    QSizeF size() const { return size_; }
    // From `topLeft`, in the painter's coordinates.
    void paint(QPainter& painter, QPointF topLeft) const;

    using Shape = PdfShape;
    struct Label;

private:
    QSizeF size_;
    std::vector<Shape> shapes_;
    std::shared_ptr<const PdfDocument::Form> form_;  // the shapes, for a PDF
    std::vector<std::shared_ptr<const Label>> labels_;
};

// The selected group's schematic, for the planner's detail area. Its
// accessible description is the core's wiring in words. It asks for the
// drawing's size; a caller with less room puts it in a scroll area.
class SchematicView : public QWidget {
    Q_OBJECT
public:
    explicit SchematicView(QWidget* parent = nullptr);

    // Draws the group as the plan computed it, with what the drawer gives
    // its strings; a group that cannot be lit shows why instead.
    void showGroup(const Group& group, const GroupResult& result, QStringView decimalSeparator,
                   std::span<const DrawerChoice> drawer = {});
    // The plan's group at `index` inside its whole circuit, from the supply.
    void showGroup(const Plan& plan, const PlanResult& result, std::size_t index, QStringView decimalSeparator,
                   std::span<const DrawerChoice> drawer = {});
    // No group chosen: a one-line hint.
    void clear();

    const Wiring& wiring() const { return wiring_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setWiring(Wiring wiring);

    Wiring wiring_;
    // The drawing's size, measured once for its wiring and font: the
    // layouts ask for it many times over on each key typed in the plan.
    mutable std::optional<QSize> size_;
};
