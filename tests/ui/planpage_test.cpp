#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/planner/plan_file.h"
#include "core/planner/plan_list.h"
#include "core/planner/plan_result.h"
#include "core/planner/wiring.h"
#include "tests/core/plan_scene.h"
#include "ui/planner/planpage.h"
#include "ui/planner/schematic.h"
#include "ui/shared/utf8.h"

namespace {

struct Printed {
    Plan plan;
    PlanResult result;
    ShoppingList list;
    PageDrawer drawer;
    PageLabel label = pageLabel(QStringLiteral("/presepi/scena.presepio"), QDate(2026, 12, 24));
    explicit Printed(Plan p)
        : plan(std::move(p)), result(computePlan(plan, ",")), list(shoppingList(plan, result, ","))
    {
    }
};

// A street of houses, some of them impossible; with long names, some of the
// longest a file holds and without a blank to wrap at.
Plan street(int groups, bool longNames = false)
{
    Plan plan = exampleScene("12");
    plan.groups.clear();
    for (int i = 0; i < groups; ++i) {
        Group g;
        g.name = longNames && i % 7 == 3 ? std::string(maxNameBytes, 'M') : "Casa " + std::to_string(i + 1);
        g.colour = static_cast<LedColour>(i % 8);
        g.currentMa = i % 5 == 4 ? "0" : "20";
        g.count = std::to_string(1 + i % 9);
        plan.groups.push_back(g);
    }
    return plan;
}

QByteArray pdfOf(const Printed& p, const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("scena.pdf"));
    EXPECT_EQ(savePlanPdf(path, p.plan, p.result, p.list, u",", p.label), QString());
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The page objects of a PDF: "/Type /Page", not the "/Type /Pages" tree.
qsizetype pageObjects(const QByteArray& pdf)
{
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    return QString::fromLatin1(pdf).count(page);
}

TEST(PlanPage, TheExampleSceneIsOneA4Page)
{
    const QTemporaryDir dir;
    const QByteArray pdf = pdfOf(Printed(exampleScene("12")), dir);
    ASSERT_TRUE(pdf.startsWith("%PDF-")) << pdf.left(16).toStdString();
    EXPECT_EQ(pageObjects(pdf), 1);
    static const QRegularExpression a4(QStringLiteral("/MediaBox \\[0 0 595(\\.0+)? 842(\\.0+)?\\]"));
    EXPECT_TRUE(QString::fromLatin1(pdf).contains(a4)) << "A4 in points";
}

// The example scene four times over: twenty groups of five colours.
Plan fourScenes()
{
    Plan plan = exampleScene("12");
    const auto one = plan.groups;
    for (int copy = 2; copy <= 4; ++copy)
        for (Group g : one) {
            g.name += " " + std::to_string(copy);
            g.count = std::to_string(std::stoi(g.count) + copy);
            plan.groups.push_back(g);
        }
    return plan;
}

// Twenty groups' table and shopping list take the first page, their
// schematics two more; sixty groups go on to further pages.
TEST(PlanPage, TwentyGroupsTakeThreePagesAndSixtyGoOnToMore)
{
    const QTemporaryDir dir;
    EXPECT_LE(pageObjects(pdfOf(Printed(fourScenes()), dir)), 3);
    EXPECT_GT(pageObjects(pdfOf(Printed(street(60)), dir)), 3);
}

// An A4 sheet at 96 dpi, white.
QImage a4Sheet()
{
    QImage sheet(794, 1123, QImage::Format_RGB32);
    sheet.setDotsPerMeterX(3780);
    sheet.setDotsPerMeterY(3780);
    sheet.fill(Qt::white);
    return sheet;
}

// The example scene's one page carries every group's schematic, its
// resistors in their band colours: red in 120 Ohm, violet in 270 Ohm,
// orange and white in 390 Ohm, grey in 180 Ohm.
TEST(PlanPage, ThePageCarriesTheSchematics)
{
    const Printed p(exampleScene("12"));
    QImage sheet = a4Sheet();
    {
        QPainter painter(&sheet);
        paintPlanPage(painter, QRectF(57, 57, 794 - 2 * 57, 1123 - 2 * 57), p.plan, p.result, p.list, u",", p.label, 0);
    }
    for (const int picture : {4, 9, 5, 11, 10}) {
        SCOPED_TRACE(bandColourName(picture).data());
        const BandColour c = *bandColour(picture);
        int count = 0;
        for (int y = 0; y < sheet.height(); ++y)
            for (int x = 0; x < sheet.width(); ++x)
                count += sheet.pixel(x, y) == qRgb(c.red, c.green, c.blue);
        EXPECT_GE(count, 20);
    }
}

// Each page drawn on an A4 sheet at 96 dpi, the page inset by 15 mm margins:
// the margins stay white, and each page has something on it.
TEST(PlanPage, NothingIsDrawnPastThePage)
{
    const Printed cases[] = {Printed(exampleScene("4.5")), Printed(street(60, true))};
    for (const Printed& p : cases) {
        SCOPED_TRACE(p.plan.groups.size());
        QImage sheet(794, 1123, QImage::Format_RGB32);
        sheet.setDotsPerMeterX(3780);
        sheet.setDotsPerMeterY(3780);
        const QRectF page(57, 57, 794 - 2 * 57, 1123 - 2 * 57);
        int pages = 0;
        {
            QPainter painter(&sheet);
            pages = planPageCount(painter, page, p.plan, p.result, p.list, u",", p.label);
        }
        ASSERT_GE(pages, 1);
        for (int index = 0; index < pages; ++index) {
            SCOPED_TRACE(index);
            sheet.fill(Qt::white);
            {
                QPainter painter(&sheet);
                paintPlanPage(painter, page, p.plan, p.result, p.list, u",", p.label, index);
            }
            int outside = 0;
            int inside = 0;
            for (int y = 0; y < sheet.height(); ++y)
                for (int x = 0; x < sheet.width(); ++x)
                    if (sheet.pixel(x, y) != qRgb(255, 255, 255))
                        ++(page.contains(QPointF(x + 0.5, y + 0.5)) ? inside : outside);
            EXPECT_EQ(outside, 0);
            EXPECT_GT(inside, 1000);
        }
    }
}

// A battery's page draws the light over the hours in the paper's grey fill
// (an A4 sheet at 96 dpi, every page looked at); an adapter's has none of it.
TEST(PlanPage, ABatterysEveningIsDrawnOnItsPage)
{
    const QRgb paperFill = qRgb(200, 200, 200);
    Printed battery(exampleScene("4.5"));
    EveningResult& e = battery.result.evening;
    e.present = true;
    for (int i = 0; i <= 30; ++i)
        e.points.push_back({double(i), 4.8 - 0.06 * i, 0.1, 1 - i / 30.0});
    e.halfLightHours = 15;
    e.outHours = 30;
    e.note = "È una stima.";
    const Printed adapter(exampleScene("12"));
    const struct {
        const char* name;
        const Printed& printed;
        bool drawn;
    } cases[] = {{"a battery", battery, true}, {"an adapter", adapter, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage sheet = a4Sheet();
        const QRectF page(57, 57, 794 - 2 * 57, 1123 - 2 * 57);
        int pages = 0;
        {
            QPainter painter(&sheet);
            pages = planPageCount(painter, page, c.printed.plan, c.printed.result, c.printed.list, u",", c.printed.label);
        }
        int filled = 0;
        for (int index = 0; index < pages; ++index) {
            sheet.fill(Qt::white);
            {
                QPainter painter(&sheet);
                paintPlanPage(painter, page, c.printed.plan, c.printed.result, c.printed.list, u",", c.printed.label, index);
            }
            for (int y = 0; y < sheet.height(); ++y)
                for (int x = 0; x < sheet.width(); ++x)
                    filled += sheet.pixel(x, y) == paperFill;
        }
        if (c.drawn)
            EXPECT_GT(filled, 10000) << "half of a picture some 30 mm high across the page";
        else
            EXPECT_LT(filled, 1000) << "no more than the edges of letters";
    }
}

// The print dialog's "print to file" printer: the same pages as the PDF.
TEST(PlanPage, PrintingGivesTheSamePages)
{
    const struct {
        const char* name;
        Plan plan;
    } cases[] = {{"la scena", exampleScene("12")}, {"sessanta gruppi", street(60)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QTemporaryDir dir;
        const Printed p(c.plan);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("stampa.pdf")));
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        ASSERT_TRUE(printPlan(printer, p.plan, p.result, p.list, u",", p.label));
        QFile printed(printer.outputFileName());
        ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
        EXPECT_EQ(pageObjects(printed.readAll()), pageObjects(pdfOf(p, dir)));
    }
}

// A sheet that keeps the texts drawn on it, at the PDF's resolution and size
// (A4 inside 15 mm margins at 600 dpi): the words of every page.
class TextSheet : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &engine_; }
    QString texts() const { return engine_.texts; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return 4252;
        case PdmHeight: return 6307;
        case PdmWidthMM: return 180;
        case PdmHeightMM: return 267;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 600;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        case PdmNumColors: return INT_MAX;
        default: return 32;
        }
    }

private:
    struct Engine : QPaintEngine {
        QString texts;
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath&) override {}
        void drawTextItem(const QPointF&, const QTextItem& item) override { texts += item.text() + QLatin1Char('\n'); }
        Type type() const override { return User; }
    };
    mutable Engine engine_;
};

// Blanks and line breaks aside: a sentence wrapped on the page still reads whole.
QString squeezed(QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s"))); }

// Every page's texts, a line for each drawn.
QString pageTexts(const Printed& p)
{
    TextSheet sheet;
    const QRectF page(0, 0, sheet.width(), sheet.height());
    int pages = 0;
    {
        QPainter painter(&sheet);
        pages = planPageCount(painter, page, p.plan, p.result, p.list, u",", p.label, p.drawer);
        for (int i = 0; i < pages; ++i)
            paintPlanPage(painter, page, p.plan, p.result, p.list, u",", p.label, i, p.drawer);
    }
    return sheet.texts();
}

QString pageWords(const Printed& p) { return squeezed(pageTexts(p)); }

TEST(PlanPage, ThePageSaysWhatTheWindowSays)
{
    int efficiencyNotes = 0;
    for (const SupplyKindInfo& kind : supplyKinds()) {
        SCOPED_TRACE(std::string(kind.name));
        const Printed p(elevenGroupsOn(kind.kind));
        const QString texts = pageTexts(p);
        const QString words = squeezed(texts);
        // Every figure written for a person: no long tail of decimals, no exponent.
        static const QRegularExpression unreadable(QStringLiteral("\\d[,.]\\d{7,}|\\d[eE][-+]?\\d"));
        EXPECT_FALSE(texts.contains(unreadable)) << texts.toStdString();
        auto has = [&](const std::string& text) {
            EXPECT_TRUE(words.contains(squeezed(qtext(text)))) << text;
        };
        // The supply by its kind's row: a rated current or a capacity, never the other.
        EXPECT_EQ(words.contains(squeezed(QStringLiteral("corrente nominale 1500 mA"))), kind.rated);
        EXPECT_EQ(words.contains(squeezed(QStringLiteral("capacità 2000 mAh"))), kind.capacity);
        has(p.result.mainFuse.text);
        ASSERT_FALSE(p.result.mainFuse.text.empty());
        has(p.result.totals.currentText);
        has(p.result.totals.powerText);
        // The strip is a ready-made part: the efficiency says it leaves it out.
        if (!p.result.totals.efficiencyNote.empty()) {
            has(p.result.totals.efficiencyNote);
            ++efficiencyNotes;
        }
        int wires = 0;
        for (std::size_t i = 0; i < p.plan.groups.size(); ++i) {
            const GroupResult& g = p.result.groups[i];
            SCOPED_TRACE(p.plan.groups[i].name);
            if (!g.possible()) {
                has(g.reason);
                continue;
            }
            has(g.currentText);
            has(g.wiringText);
            has(groupWiring(p.plan.groups[i], g, ",").hint);
            if (g.wire.present) {
                has(g.wire.text);
                ++wires;
            }
        }
        EXPECT_EQ(wires, 5);
        // A group that lights is never said to be dark under the drawings.
        const auto impossible = std::count_if(p.result.groups.begin(), p.result.groups.end(),
                                              [](const GroupResult& g) { return !g.possible(); });
        EXPECT_EQ(words.count(squeezed(QStringLiteral("Il gruppo non si può accendere"))), impossible);
        // A strip is its segments and length, not a colour and one LED.
        EXPECT_TRUE(words.contains(squeezed(QStringLiteral("striscia LED 12 V")))) << "its label's voltage";
        EXPECT_FALSE(words.contains(squeezed(QStringLiteral("striscia LED, rosso"))));
        has("scena.presepio");
        has("24 dicembre 2026");
    }
    EXPECT_GT(efficiencyNotes, 0) << "a supply that lights the strip";
}

// What the drawer gives is on the page as in the window: beside the value to
// buy in the groups' table, and on each string's row of the drawings.
TEST(PlanPage, TheDrawersChoicesAreOnThePage)
{
    Printed p(exampleScene("12"));
    const QString without = pageWords(p);
    EXPECT_FALSE(without.contains(squeezed(QStringLiteral("dal cassetto")))) << "no drawer, no word of it";
    const std::vector<DrawerEntry> drawer = {{68, 3}, {330, 2}};
    p.drawer = chooseForPlan(p.plan, p.result, drawer, ",");
    p.list = shoppingListWithDrawer(p.plan, p.result, p.drawer, ",");
    const QString words = pageWords(p);
    const auto& kinds = p.result.groups[0].kinds;
    ASSERT_EQ(kinds.size(), 2u);
    EXPECT_TRUE(words.contains(squeezed(qtext(kinds[1].chosenText + " (" + std::to_string(kinds[1].leds) +
                                              " LED)dal cassetto: 2 × 68 Ohm in serie / 330 Ohm"))))
        << "the groups' table, under the values to buy";
    const std::string firstKind = kinds[0].chosenText;
    EXPECT_TRUE(words.contains(squeezed(qtext("Stringa 1: " + firstKind + ", " +
                                              std::to_string(p.result.groups[0].kinds[0].leds) +
                                              " LED; dal cassetto: 2 × 68 Ohm in serie"))))
        << "the first string's drawing";
    EXPECT_EQ(words.count(squeezed(QStringLiteral("dal cassetto: 2 × 68 Ohm"))), 2)
        << "the star, whose 68 Ohm are used up, says nothing of them";
}

// A plan never saved is named as such; the day is written the Italian way.
TEST(PlanPage, ALabelNamesThePlanAndTheDay)
{
    const struct {
        const char* name;
        QString path;
        QDate date;
        const char* shown;
    } cases[] = {
        {"never saved", QString(), QDate(2027, 1, 2), "Senza nome — 2 gennaio 2027"},
        {"saved", QStringLiteral("/casa/presepi/grotta.presepio"), QDate(2026, 12, 8), "grotta.presepio — 8 dicembre 2026"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Printed p(exampleScene("12"));
        p.label = pageLabel(c.path, c.date);
        EXPECT_TRUE(pageWords(p).contains(squeezed(QString::fromUtf8(c.shown))));
    }
}

// A drawing made once for the page and repeated paints what the drawing
// itself paints: every stroke, band and label, in its place (antialiased
// edges aside), for strings of every shape the scenes have, inside their
// whole circuit from a transformer, and for the part the groups share.
TEST(PlanPage, ARepeatedDrawingIsTheDrawing)
{
    const Printed p(elevenGroupsOn(SupplyKind::Transformer));
    std::vector<Wiring> wirings;
    for (std::size_t i = 0; i < p.plan.groups.size(); ++i)
        wirings.push_back(circuitWiring(p.plan, p.result, i, ","));
    Wiring shared;
    shared.circuit = commonCircuit(p.plan, p.result, ",");
    wirings.push_back(shared);
    SchematicStyle style;
    style.font = QFont(QStringLiteral("Liberation Sans"));
    style.font.setPixelSize(20);
    style.unit = 24;
    style.line = Qt::black;
    style.text = Qt::black;
    style.background = Qt::white;
    int drawn = 0;
    for (const Wiring& w : wirings) {
        if (!w.drawn())
            continue;
        SCOPED_TRACE(w.description);
        ++drawn;
        QImage direct(900, 1200, QImage::Format_RGB32);
        direct.fill(Qt::white);
        QImage repeated = direct;
        const PreparedSchematic prepared(w, style, &repeated);
        {
            QPainter painter(&direct);
            paintSchematic(painter, QRectF(QPointF(), prepared.size()), w, style);
        }
        {
            QPainter painter(&repeated);
            prepared.paint(painter, QPointF());
        }
        int ink = 0;
        int differ = 0;
        for (int y = 0; y < direct.height(); ++y)
            for (int x = 0; x < direct.width(); ++x) {
                const QRgb a = direct.pixel(x, y);
                const QRgb b = repeated.pixel(x, y);
                ink += a != qRgb(255, 255, 255);
                differ += std::abs(qGray(a) - qGray(b)) > 96;
            }
        EXPECT_GT(ink, 2000);
        EXPECT_LT(differ, ink / 50) << "of " << ink << " pixels of ink";
    }
    EXPECT_GE(drawn, 6);
}

TEST(PlanPage, APdfThatCannotBeSavedSaysWhy)
{
    const QTemporaryDir dir;
    const Printed p(exampleScene("12"));
    const QString error = savePlanPdf(dir.path(), p.plan, p.result, p.list, u",", p.label);
    EXPECT_TRUE(error.startsWith(QStringLiteral("Il PDF non si può salvare"))) << error.toStdString();
}

}  // namespace
