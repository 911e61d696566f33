#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/planner/plan_file.h"
#include "core/planner/plan_list.h"
#include "core/planner/plan_result.h"
#include "tests/core/plan_scene.h"
#include "ui/planner/planpage.h"

namespace {

struct Printed {
    Plan plan;
    PlanResult result;
    ShoppingList list;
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
    EXPECT_EQ(savePlanPdf(path, p.plan, p.result, p.list, u","), QString());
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
        paintPlanPage(painter, QRectF(57, 57, 794 - 2 * 57, 1123 - 2 * 57), p.plan, p.result, p.list, u",", 0);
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
            pages = planPageCount(painter, page, p.plan, p.result, p.list, u",");
        }
        ASSERT_GE(pages, 1);
        for (int index = 0; index < pages; ++index) {
            SCOPED_TRACE(index);
            sheet.fill(Qt::white);
            {
                QPainter painter(&sheet);
                paintPlanPage(painter, page, p.plan, p.result, p.list, u",", index);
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
            pages = planPageCount(painter, page, c.printed.plan, c.printed.result, c.printed.list, u",");
        }
        int filled = 0;
        for (int index = 0; index < pages; ++index) {
            sheet.fill(Qt::white);
            {
                QPainter painter(&sheet);
                paintPlanPage(painter, page, c.printed.plan, c.printed.result, c.printed.list, u",", index);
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
        ASSERT_TRUE(printPlan(printer, p.plan, p.result, p.list, u","));
        QFile printed(printer.outputFileName());
        ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
        EXPECT_EQ(pageObjects(printed.readAll()), pageObjects(pdfOf(p, dir)));
    }
}

TEST(PlanPage, APdfThatCannotBeSavedSaysWhy)
{
    const QTemporaryDir dir;
    const Printed p(exampleScene("12"));
    const QString error = savePlanPdf(dir.path(), p.plan, p.result, p.list, u",");
    EXPECT_TRUE(error.startsWith(QStringLiteral("Il PDF non si può salvare"))) << error.toStdString();
}

}  // namespace
