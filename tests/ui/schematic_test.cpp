#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPalette>
#include <map>
#include <set>

#include "core/planner/plan_result.h"
#include "ui/planner/schematic.h"

namespace {

// One group on 12 V, computed as the planner computes it.
struct Computed {
    Group group;
    GroupResult result;
    explicit Computed(Group g) : group(std::move(g))
    {
        Plan plan;
        plan.supply.voltage = "12";
        plan.groups = {group};
        result = computePlan(plan, ",").groups[0];
    }
};

const Group threeAndTwo{"Stelle", LedColour::Rosso, "", "20", "5", "3"};  // 330 Ohm and 390 Ohm

QPalette paletteOf(QColor base, QColor text)
{
    QPalette p;
    for (auto role : {QPalette::Base, QPalette::Window})
        p.setColor(role, base);
    for (auto role : {QPalette::Text, QPalette::WindowText})
        p.setColor(role, text);
    return p;
}

TEST(Schematic, TheAccessibleDescriptionIsTheWiringInWords)
{
    SchematicView view;
    EXPECT_EQ(view.accessibleName(), QStringLiteral("Schema di collegamento"));
    const struct {
        const char* name;
        Group group;
        bool drawn;
    } cases[] = {
        {"3 + 2", threeAndTwo, true},
        {"una stringa", {"Capanna", LedColour::Bianco, "", "20", "3", ""}, true},
        {"impossibile", {"Fuoco", LedColour::Rosso, "", "0", "2", ""}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Computed g(c.group);
        view.showGroup(g.group, g.result, u",");
        EXPECT_EQ(view.wiring().drawn(), c.drawn);
        EXPECT_EQ(view.accessibleDescription().toStdString(), groupWiring(g.group, g.result, ",").description);
        if (!c.drawn) {
            EXPECT_TRUE(view.accessibleDescription().contains(QString::fromStdString(g.result.reason)));
        }
    }
    view.clear();
    EXPECT_EQ(view.accessibleDescription().toStdString(), noGroupWiring().hint);
}

// A group of hundreds of strings or of LEDs takes no more room than a few.
TEST(Schematic, ManyStringsTakeTheRoomOfAFew)
{
    SchematicView view;
    auto sizeOf = [&](Group g) {
        const Computed c(std::move(g));
        view.showGroup(c.group, c.result, u",");
        return view.sizeHint();
    };
    const QSize two = sizeOf(threeAndTwo);
    const QSize five = sizeOf({"", LedColour::Rosso, "", "20", "5", "1"});
    const QSize hundreds = sizeOf({"", LedColour::Rosso, "", "20", "500", "1"});
    const QSize longOnes = sizeOf({"", LedColour::Rosso, "", "20", "400", "4"});
    EXPECT_GT(five.height(), two.height());
    EXPECT_LE(hundreds.height(), five.height());
    EXPECT_LE(longOnes.height(), five.height());
    EXPECT_LT(five.width(), 1000);
}

QImage grabbed(SchematicView& view)
{
    view.resize(view.sizeHint());
    return view.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QRgb rgb(int picture)
{
    const BandColour c = *bandColour(picture);
    return qRgb(c.red, c.green, c.blue);
}

// The bands' physical colours fill the resistor's rows, and only the colours
// the values have: 330 Ohm is orange, orange, brown; 390 Ohm orange, white,
// brown; both gold.
TEST(Schematic, TheBandsShowTheirColours)
{
    const struct {
        const char* name;
        QPalette palette;
    } palettes[] = {{"chiaro", paletteOf(Qt::white, Qt::black)},
                    {"scuro", paletteOf(QColor(30, 30, 32), QColor(230, 230, 230))}};
    const Computed g(threeAndTwo);
    const std::set<int> present = {5, 3, 11, 1};  // orange, brown, white, gold
    for (const auto& p : palettes) {
        SCOPED_TRACE(p.name);
        SchematicView view;
        view.setPalette(p.palette);
        view.showGroup(g.group, g.result, u",");
        const QImage image = grabbed(view);
        for (int picture = 1; picture <= bandPictureCount; ++picture) {
            SCOPED_TRACE(bandColourName(picture).data());
            int count = 0;
            int top = image.height();
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixel(x, y) == rgb(picture)) {
                        ++count;
                        top = std::min(top, y);
                    }
            if (present.count(picture)) {
                // A band of at least 6 px by 10 px, below the rails' labels.
                EXPECT_GE(count, 60);
                EXPECT_GT(top, image.height() / 5);
            } else if (qRed(rgb(picture)) != qGreen(rgb(picture))) {
                // Black is left out: text smoothed on white has pixels of it.
                EXPECT_EQ(count, 0);
            }
        }
    }
}

// The wires and rails take the palette's text colour on its base, in whole
// pixels at 1x and at 2x: the + rail is crossed, left to right, by base,
// exactly its width in text colour, then base again.
TEST(Schematic, LinesTakeThePalettesTextInWholePixels)
{
    const Computed g(threeAndTwo);
    const struct {
        const char* name;
        QColor base;
        QColor text;
        qreal ratio;
    } cases[] = {
        {"chiaro", Qt::white, Qt::black, 1},
        {"scuro", QColor(30, 30, 32), QColor(230, 230, 230), 1},
        {"scuro a 2x", QColor(30, 30, 32), QColor(230, 230, 230), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SchematicView view;
        view.setPalette(paletteOf(c.base, c.text));
        view.showGroup(g.group, g.result, u",");
        const SchematicStyle style = schematicStyle(view);
        const QSizeF size = schematicSize(view.wiring(), style);
        QImage image((size * c.ratio).toSize(), QImage::Format_RGB32);
        image.setDevicePixelRatio(c.ratio);
        image.fill(c.base);
        {
            QPainter painter(&image);
            paintSchematic(painter, QRectF(QPointF(), size), view.wiring(), style);
        }
        // Just below the rails' tops, above the first string's wire.
        const int y = static_cast<int>(2.2 * style.unit * c.ratio);
        int x = 0;
        while (x < image.width() && image.pixel(x, y) == c.base.rgb())
            ++x;
        int run = 0;
        while (x + run < image.width() && image.pixel(x + run, y) == c.text.rgb())
            ++run;
        EXPECT_EQ(run, static_cast<int>(2 * std::max(1.0, std::round(style.unit / 12)) * c.ratio));
        EXPECT_EQ(image.pixel(x + run, y), c.base.rgb());
        EXPECT_EQ(image.pixel(0, 0), c.base.rgb());
    }
}

// A plan of one red LED on a supply of this kind; the electronic
// transformer is given its least load by a part beside it.
Plan onSupply(SupplyKind kind)
{
    Plan plan;
    plan.supply.kind = kind;
    plan.supply.voltage = kind == SupplyKind::Battery ? "4.5" : kind == SupplyKind::PowerBank ? "5" : "12";
    plan.supply.ratingMa = "5000";
    plan.supply.capacityMah = "2000";
    plan.groups = {{"Stella", LedColour::Rosso, "", "20", "1", ""}};
    if (kind == SupplyKind::ElectronicTransformer) {
        Group load;
        load.kind = GroupKind::FixedLoad;
        load.ratedVoltage = "12";
        load.currentMa = "2000";
        plan.groups.push_back(load);
    }
    return plan;
}

// The supply's symbol stands at the top left, above the strings and left of
// its label, in the palette's ink at 1x and 2x: kinds of one symbol draw
// alike there, kinds of another draw otherwise.
TEST(Schematic, EachSupplyDrawsItsSymbolWhereItsCircuitStarts)
{
    const struct {
        const char* name;
        QColor base;
        QColor text;
        qreal ratio;
    } cases[] = {
        {"chiaro", Qt::white, Qt::black, 1},
        {"scuro", QColor(30, 30, 32), QColor(230, 230, 230), 1},
        {"chiaro a 2x", Qt::white, Qt::black, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<CircuitPart, QImage> symbols;
        for (const SupplyKindInfo& kind : supplyKinds()) {
            SCOPED_TRACE(std::string(kind.name));
            const Plan plan = onSupply(kind.kind);
            const PlanResult result = computePlan(plan, ",");
            SchematicView view;
            view.setPalette(paletteOf(c.base, c.text));
            view.showGroup(plan, result, 0, u",");
            ASSERT_FALSE(view.wiring().circuit.empty()) << result.groups[0].reason;
            const SchematicStyle style = schematicStyle(view);
            const QSizeF size = schematicSize(view.wiring(), style);
            QImage image((size * c.ratio).toSize(), QImage::Format_RGB32);
            image.setDevicePixelRatio(c.ratio);
            image.fill(c.base);
            {
                QPainter painter(&image);
                paintSchematic(painter, QRectF(QPointF(), size), view.wiring(), style);
            }
            // The first part's cell left of the labels: three lines high,
            // three wide from the left edge.
            const double u = style.unit * c.ratio;
            const QRect cell(0, static_cast<int>(0.5 * u), static_cast<int>(3 * u), static_cast<int>(2.5 * u));
            QImage symbol = image.copy(cell);
            int ink = 0, full = 0;
            for (int y = 0; y < symbol.height(); ++y)
                for (int x = 0; x < symbol.width(); ++x) {
                    ink += symbol.pixel(x, y) != c.base.rgb();
                    full += symbol.pixel(x, y) == c.text.rgb();
                }
            EXPECT_GT(ink, symbol.width() * symbol.height() / 30);
            EXPECT_GT(full, symbol.width() / 2) << "its lines in the palette's ink";
            const CircuitPart part = view.wiring().circuit.front().part;
            for (const auto& [other, picture] : symbols) {
                if (other == part) {
                    EXPECT_EQ(picture, symbol) << "drawn as another kind of the same symbol";
                } else {
                    EXPECT_NE(picture, symbol) << "drawn as another kind is";
                }
            }
            symbols.emplace(part, symbol);
        }
    }
}

}  // namespace
