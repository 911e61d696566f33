/*
 * Checks what a screen reader is told about the calculator window and the resistor table window.
 * The tests build real forms, press their buttons or click their cells, and then read names,
 * descriptions, values and roles through Qt's accessibility interfaces instead of the widgets' own
 * getters. Module1's table is filled once for the suite before a form is built. The default locale
 * is shared by the whole process, so it is put back after each test.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <vector>

#include "core/shared/module1.h"
#include "testsupport/tablecells.h"
#include "ui/shared/captionframe.h"
#include "ui/calculator/form1.h"
#include "ui/table/form2.h"
#include "ui/shared/pictures.h"

namespace {

// What a screen reader would be told, asked the way it asks.
QString spoken(QWidget* w, QAccessible::Text what = QAccessible::Name)
{
    // Qt keeps and owns the interface, so it must not be deleted here. The placeholder text makes
    // a missing interface show up in a failed comparison instead of crashing the test.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(what) : QStringLiteral("<no interface>");
}

// Needs a widget that has an interface, since the pointer is used without a check.
QAccessible::Role role(QWidget* w) { return QAccessible::queryAccessibleInterface(w)->role(); }

template <class T>
T* child(QWidget& window, const char* name)
{
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so cannot
    // stand in a function that returns one. A name that is not found is reported and null comes
    // back.
    auto* w = window.findChild<T*>(name);
    EXPECT_TRUE(w) << name;
    return w;
}

class Accessibility : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Module1::startupFill(); }
    // One test switches the default to Italian. Left in place, it would change the decimal
    // separator for whichever test ran next.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_F(Accessibility, TheCalculatorsControlsHaveItalianNames)
{
    Form1 f;
    // The described column works both ways: true asks for some description without fixing its
    // words, and false asks for none at all.
    const struct {
        const char* name;
        const char* spokenName;
        bool described;
    } cases[] = {
        {"txt_VALIM", "Tensione di alimentazione, in volt", true},
        {"txt_VLED", "Tensione del LED, in volt", true},
        {"txt_ALED", "Corrente del LED, in ampère", true},
        {"txt_NLED", "Numero di LED in serie", true},
        {"txt_RES_reale", "Resistenza calcolata, in ohm", true},
        {"txt_RES", "Valore standard E12", true},
        {"txt_Watt", "Potenza della resistenza, in watt", true},
        {"cmdCalcola", "Calcola", true},
        {"Picture2", "Schema del circuito", true},
        {"Picture1", "La stella cometa sulla capanna", false},
        {"frmCalcolo_R", "Calcolo della resistenza in serie al led", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* w = child<QWidget>(f, c.name);
        EXPECT_EQ(spoken(w), QString::fromUtf8(c.spokenName));
        EXPECT_EQ(!spoken(w, QAccessible::Description).isEmpty(), c.described);
    }
    EXPECT_EQ(role(child<QWidget>(f, "Picture2")), QAccessible::Graphic);
    EXPECT_EQ(spoken(child<QWidget>(f, "txt_VALIM"), QAccessible::Value), "12") << "an input is read with its text";
}

TEST_F(Accessibility, ResultsAreReadWithTheirTextAndThePowerBoxExplainsItself)
{
    // The default locale is set before the form is built, so that the form starts out under it.
    // The untouched inputs give 8.8 V x 0.32 A = 2.816 W, which falls in the 7 W class; the box
    // shows the class and the tooltip the power itself.
    for (const auto& [locale, dissipated] : {std::pair{QLocale(QLocale::Italian, QLocale::Italy), "2,816"},
                                            std::pair{QLocale::c(), "2.816"}}) {
        SCOPED_TRACE(dissipated);
        QLocale::setDefault(locale);
        Form1 f;
        EXPECT_EQ(child<QWidget>(f, "txt_Watt")->toolTip(), "") << "nothing to say before a calculation";
        QTest::mouseClick(child<QPushButton>(f, "cmdCalcola"), Qt::LeftButton);
        EXPECT_EQ(spoken(child<QWidget>(f, "txt_RES"), QAccessible::Value), "27 Ohm");
        EXPECT_EQ(spoken(child<QWidget>(f, "txt_Watt"), QAccessible::Value), "7 W");
        EXPECT_EQ(child<QWidget>(f, "txt_Watt")->toolTip(), QStringLiteral("Potenza dissipata: %1 W").arg(dissipated));

        // Typed with a point under both locales; only the result follows the locale's separator.
        // At 20 mA the power is 8.8 x 0.02 = 0.176 W.
        child<QLineEdit>(f, "txt_ALED")->setText("0.020");
        QTest::mouseClick(child<QPushButton>(f, "cmdCalcola"), Qt::LeftButton);
        EXPECT_EQ(child<QWidget>(f, "txt_Watt")->toolTip(),
                  "Potenza dissipata: 0" + locale.decimalPoint() + "176 W")
            << "follows the next result";
    }
}

TEST_F(Accessibility, TheDrawingIsReadAfterAClick)
{
    Form2 form;
    form.show();  // a screen reader finds the cells of a window on the screen
    auto* frame = child<CaptionFrame>(form, "Frame2");
    EXPECT_EQ(spoken(child<QWidget>(form, "imgRes(1)")), "Prima banda: nessuna") << "plain body before a click";
    EXPECT_EQ(spoken(child<QWidget>(form, "Image4")), "Quarta banda: oro");
    EXPECT_EQ(spoken(frame, QAccessible::Description), "Bande: nessuna, nessuna, nessuna, oro");

    // With twelve values to a decade, 44 = 3 x 12 + 8 is the ninth value of the fourth decade,
    // 4.7k: 47 x 10 to the power 2, hence yellow, violet, red. Cell 0 is 1 Ohm, drawn as 10 x 10
    // to the power -1, which is why the gold third band is read with -1.
    const struct {
        int cell;
        const char* names[3];
        const char* tooltips[3];
        const char* drawing;
        const char* value;
    } cases[] = {
        {44,
         {"Prima banda: giallo, 4", "Seconda banda: viola, 7", "Terza banda: rosso, 2"},
         {"giallo \u2014 4", "viola \u2014 7", "rosso \u2014 2"},
         "Bande: giallo, viola, rosso, oro",
         " 4.7k Ohm"},
        {0,
         {"Prima banda: marrone, 1", "Seconda banda: nero, 0", "Terza banda: oro, -1"},
         {"marrone \u2014 1", "nero \u2014 0", "oro \u2014 -1"},
         "Bande: marrone, nero, oro, oro",
         " 1 Ohm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        ASSERT_TRUE(clickCell(&form, c.cell));
        // Slots count from 1 and the arrays from 0. The fourth band has a box of its own, Image4,
        // and stays out of this loop.
        for (int slot = 1; slot <= 3; ++slot) {
            auto* box = child<QWidget>(form, QStringLiteral("imgRes(%1)").arg(slot).toUtf8());
            EXPECT_EQ(spoken(box), QString::fromUtf8(c.names[slot - 1]));
            EXPECT_EQ(box->toolTip(), QString::fromUtf8(c.tooltips[slot - 1]));
            EXPECT_EQ(role(box), QAccessible::Graphic);
        }
        EXPECT_EQ(spoken(frame), "Resistenza disegnata");
        EXPECT_EQ(spoken(frame, QAccessible::Description), c.drawing);
        EXPECT_EQ(spoken(child<QWidget>(form, "Text4"), QAccessible::Value), c.value);
        EXPECT_EQ(spoken(child<QWidget>(form, "Text4")), "Valore della resistenza");
    }

    // A typed label with no second digit leaves that slot empty, and says so.
    auto* first = child<QLineEdit>(form, "txt1(0)");
    // The last case above left black in the second slot, so this also shows that an old name and
    // tooltip are cleared by the next drawing.
    first->setText("-10");
    QTest::mouseClick(first, Qt::LeftButton);
    EXPECT_EQ(spoken(child<QWidget>(form, "imgRes(2)")), "Seconda banda: nessuna");
    EXPECT_EQ(child<QWidget>(form, "imgRes(2)")->toolTip(), "");
}

// Every box, button, grid cell and picture of both windows has a name.
TEST_F(Accessibility, NothingIsLeftNameless)
{
    Form1 f;
    Form2 table;
    for (QWidget* window : std::vector<QWidget*>{&f, &table}) {
        std::vector<QWidget*> controls;
        for (auto* w : window->findChildren<QLineEdit*>())
            controls.push_back(w);
        for (auto* w : window->findChildren<QPushButton*>())
            controls.push_back(w);
        for (auto* w : window->findChildren<PictureBox*>())
            controls.push_back(w);
        // Guards the loop below, which would pass without checking anything if the search found no
        // controls.
        EXPECT_GE(controls.size(), window == &f ? 10u : 16u) << "the grid's cells are counted below";
        for (QWidget* w : controls)
            EXPECT_FALSE(spoken(w).isEmpty()) << w->objectName().toStdString();
    }
    table.show();  // the cells' places on the screen order them
    const auto cells = tableCells(&table);
    ASSERT_EQ(cells.size(), std::size_t(Form2::cellCount)) << "every cell is a text box of its own";
    std::vector<QAccessibleInterface*> inTreeOrder;
    // Walks the accessibility tree under the frame and compares the interfaces themselves, so the
    // same cells in another order would fail.
    collectCells(QAccessible::queryAccessibleInterface(child<QWidget>(table, "Frame1")), inTreeOrder);
    EXPECT_EQ(inTreeOrder, cells) << "a screen reader meets the cells in reading order, the typing cell first";
    for (std::size_t n = 0; n < cells.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(cells[n]->text(QAccessible::Name), "Valore E12, in ohm");
        EXPECT_FALSE(cells[n]->text(QAccessible::Description).isEmpty()) << "says how to draw it";
        // A reader can fetch a cell's content as a value or through the text interface, and both
        // ways must agree.
        EXPECT_EQ(cells[n]->textInterface()->text(0, cells[n]->textInterface()->characterCount()),
                  cells[n]->text(QAccessible::Value));
    }
    EXPECT_EQ(cells[44]->text(QAccessible::Value), " 4.7k");
    EXPECT_TRUE(cells[44]->state().readOnly);
}

}  // namespace
