#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <functional>
#include <vector>

#include "core/shared/module1.h"
#include "testsupport/toplevel.h"
#include "testsupport/tablecells.h"
#include "ui/shared/captionframe.h"
#include "ui/shared/colours.h"
#include "ui/calculator/form1.h"
#include "ui/planner/form4.h"
#include "ui/planner/planmodel.h"
#include "ui/table/form2.h"

namespace {

const QColor lightGreen(128, 255, 128);

QLineEdit* box(QWidget& w, const char* name) { return w.findChild<QLineEdit*>(name); }
QPushButton* calcola(Form1& f) { return f.findChild<QPushButton*>("cmdCalcola"); }
QLabel* notice(Form1& f) { return f.findChild<QLabel*>("lblAvviso"); }

void calculate(Form1& f, const char* valim, const char* vled, const char* aled, const char* nled)
{
    box(f, "txt_VALIM")->setText(valim);
    box(f, "txt_VLED")->setText(vled);
    box(f, "txt_ALED")->setText(aled);
    box(f, "txt_NLED")->setText(nled);
    calcola(f)->click();
}

// A dark theme that paints input and read-only boxes alike and makes the
// shadow colour near-white, as some dark colour sets do.
QPalette alikeDarkPalette()
{
    QPalette p;
    const QColor dark(42, 42, 42);
    p.setColor(QPalette::Window, QColor(53, 53, 53));
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Base, dark);
    p.setColor(QPalette::Button, dark);
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::ButtonText, Qt::white);
    p.setColor(QPalette::Shadow, QColor(235, 235, 235));
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::ToolTipBase, QColor(60, 60, 60));
    p.setColor(QPalette::ToolTipText, Qt::white);
    return p;
}

class TrustTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Module1::startupFill(); }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "Form2")
                closeAndDiscard(w);
    }
};

// What the boxes show is exactly what the rules give; the notice only adds
// words. After no result, the boxes are empty.
TEST_F(TrustTest, EachMisreadingIsNamedAndTheNumbersStay)
{
    struct Case {
        const char* name;
        const char* inputs[4];
        const char* results[3];  // exact, standard, power; empty after no result
        const char* mentions;    // part of the notice; "" for none
    };
    const Case cases[] = {
        {"none", {"12", "3.2", "0.320", "1"}, {"27.5", "27 Ohm", "7 W"}, ""},
        {"comma", {"12", "3,2", "0.02", "1"}, {"450", "470 Ohm", "1/2 W"}, "I decimali si scrivono con il punto"},
        {"milli prefix", {"12", "3.2", "20mA", "1"}, {"0.44", "0.44 Ohm", "176"}, "20 mA si scrive 0.020"},
        {"foreign letters", {"12 Vcc", "3.2", "0.02", "1"}, {"440", "470 Ohm", "1/2 W"}, "«Vcc»"},
        {"over 1 A", {"12", "3.2", "20", "1"}, {"0.44", "0.44 Ohm", "176"}, "20 A sono troppi"},
        {"too little supply", {"3", "3.2", "0.02", "1"}, {"-10.01", "-10 Ohm", "-0.004"}, "servono più di 3.2 V"},
        {"low headroom", {"5", "2.1", "0.02", "2"}, {"39.99", "39 Ohm", "1/4 W"}, "Margine scarso"},
        {"no result", {"12", "3.2", "0,02", "1"}, {"", "", ""}, "La corrente vale zero"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Form1 f;
        calcola(f)->click();  // a green answer first, which must not linger
        calculate(f, c.inputs[0], c.inputs[1], c.inputs[2], c.inputs[3]);
        EXPECT_EQ(box(f, "txt_RES_reale")->text(), c.results[0]);
        EXPECT_EQ(box(f, "txt_RES")->text(), c.results[1]);
        EXPECT_EQ(box(f, "txt_Watt")->text(), c.results[2]);
        EXPECT_EQ(notice(f)->isVisibleTo(&f), *c.mentions != 0);
        EXPECT_TRUE(notice(f)->text().contains(QString::fromUtf8(c.mentions))) << notice(f)->text().toStdString();
    }
}

TEST_F(TrustTest, EditingAnInputTakesTheResultsAndTheNoticeAway)
{
    Form1 f;
    calculate(f, "12", "3,2", "0.02", "1");
    ASSERT_TRUE(notice(f)->isVisibleTo(&f));
    QTest::keyClick(box(f, "txt_NLED"), Qt::Key_2);
    for (const char* result : {"txt_RES_reale", "txt_RES", "txt_Watt"})
        EXPECT_TRUE(box(f, result)->text().isEmpty()) << result;
    EXPECT_NE(box(f, "txt_RES")->palette().color(QPalette::Base), lightGreen);
    EXPECT_FALSE(notice(f)->isVisibleTo(&f));
}

// The longest notices, two sentences, sit below everything the user reads
// or presses, and the window grows to hold them and shrinks back after.
TEST_F(TrustTest, ANoticeCoversNothing)
{
    Form1 f;
    f.show();
    const QSize designed = f.size();
    calculate(f, "3 Vcc", "3,2", "20mA", "1");
    QLabel* label = notice(f);
    ASSERT_TRUE(label->isVisible());
    EXPECT_EQ(label->text().count(". "), 2) << "two sentences";

    const QRect area(label->mapTo(&f, QPoint(0, 0)), label->size());
    EXPECT_TRUE(f.rect().contains(area)) << "inside the window";
    EXPECT_GE(area.height(), label->heightForWidth(area.width())) << "whole, not cut";
    std::vector<QWidget*> covered;
    for (QWidget* w : f.findChildren<QWidget*>())
        if ((qobject_cast<QLineEdit*>(w) || qobject_cast<QPushButton*>(w)) && w->isVisible())
            if (QRect(w->mapTo(&f, QPoint(0, 0)), w->size()).intersects(area))
                covered.push_back(w);
    EXPECT_TRUE(covered.empty()) << covered.front()->objectName().toStdString();

    box(f, "txt_VALIM")->setText("12");
    EXPECT_EQ(f.size(), designed);
}

TEST_F(TrustTest, TheStandardValueOpensTheTableOnItsCell)
{
    struct Case {
        const char* name;
        const char* inputs[4];
        bool byKey;
        int cell;  // -1: a value the grid does not show
        const char* text4;
    };
    const Case cases[] = {
        {"click on 27", {"12", "3.2", "0.320", "1"}, false, 17, " 27 Ohm"},
        {"Enter on 4.7k", {"4712", "12", "1", "1"}, true, 44, " 4.7k Ohm"},
        {"top decade, 47M", {"47000000", "0", "1", "0"}, false, -1, " 47M Ohm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Form1 f;
        f.show();
        calculate(f, c.inputs[0], c.inputs[1], c.inputs[2], c.inputs[3]);
        QLineEdit* standard = box(f, "txt_RES");
        if (c.byKey) {
            standard->setFocus();
            QTest::keyClick(standard, Qt::Key_Return);
        } else {
            QTest::mouseClick(standard, Qt::LeftButton);
        }
        QWidget* table = visibleWindow("Form2");
        ASSERT_TRUE(table);
        EXPECT_EQ(box(*table, "Text4")->text(), c.text4);
        if (c.cell >= 0) {
            table->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(table));
            EXPECT_EQ(focusedCell(table), c.cell);
            ASSERT_TRUE(tableCell(table, c.cell)->textInterface());
            EXPECT_EQ(tableCell(table, c.cell)->textInterface()->selectionCount(), 1) << "its label selected";
            // A click on that cell in a table of its own draws the same.
            Form2 reference;
            reference.show();
            ASSERT_TRUE(clickCell(&reference, c.cell));
            EXPECT_EQ(table->findChild<CaptionFrame*>("Frame2")->grab().toImage(),
                      reference.findChild<CaptionFrame*>("Frame2")->grab().toImage());
        } else {
            EXPECT_EQ(box(*table, "Text1")->text(), "4");
            EXPECT_EQ(box(*table, "Text2")->text(), "7");
            EXPECT_EQ(box(*table, "Text3")->text(), "6");
        }
        closeAndDiscard(table);
    }

    Form1 f;
    f.show();
    calculate(f, "3", "3.2", "0.02", "1");
    QTest::mouseClick(box(f, "txt_RES"), Qt::LeftButton);
    EXPECT_FALSE(visibleWindow("Form2")) << "no value, nothing to draw";
}

TEST_F(TrustTest, TypingAtStartReplacesTheSupply)
{
    Form1 f;
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    EXPECT_EQ(QApplication::focusWidget(), box(f, "txt_VALIM"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_9);
    EXPECT_EQ(box(f, "txt_VALIM")->text(), "9");
}

// Probes on the pixels: the matched value's text against the green, the two
// kinds of box against each other, in a light and an alike-dark theme.
TEST_F(TrustTest, LightAndDarkThemesKeepTheBoxesApartAndTheGreenTextDark)
{
    const QPalette original = QApplication::palette();
    for (const QPalette& theme : {original, alikeDarkPalette()}) {
        SCOPED_TRACE(theme.color(QPalette::Window).name().toStdString());
        QApplication::setPalette(theme);
        Form1 f;
        f.show();
        calculate(f, "12", "3.2", "0.320", "1");

        const QImage green = box(f, "txt_RES")->grab().toImage();
        const QColor paper = green.pixelColor(4, green.height() / 2);
        ASSERT_EQ(paper, lightGreen);
        QColor darkest = paper;
        for (int y = 0; y < green.height(); ++y)
            for (int x = 3; x < green.width() - 3; ++x)
                if (colours::contrast(green.pixelColor(x, y), paper) > colours::contrast(darkest, paper))
                    darkest = green.pixelColor(x, y);
        EXPECT_GE(colours::contrast(darkest, paper), colours::enhancedText) << darkest.name().toStdString();
        EXPECT_LT(darkest.lightness(), 40) << "dark text, not a grey that looks disabled";

        const auto middle = [](QWidget* w) {
            const QImage img = w->grab().toImage();
            return img.pixelColor(4, img.height() / 2);
        };
        const double apart = colours::contrast(middle(box(f, "txt_RES_reale")), middle(box(f, "txt_VALIM")));
        EXPECT_GE(apart, 1.12) << "read-only and input boxes tell apart";
    }
    QApplication::setPalette(original);
}

// Characters that cannot be seen, or that would show "5,21" as "12,5", are
// refused in every box a number or a name is typed into, typed or pasted:
// the text stays as it was and the box says which character and why. The
// boxes are laid out left to right whatever their text.
TEST_F(TrustTest, InvisibleCharactersAreRefusedInEveryBox)
{
    Form1 calculator;
    calculator.show();
    QPointer<Form4> planner = new Form4;
    planner->setDialogs({.openPath = {}, .savePath = {},
                         .askToSave = [](QWidget*, const QString&) { return QMessageBox::Discard; },
                         .warn = [](QWidget*, const QString&) {}});
    planner->show();
    planner->findChild<QAction*>("actEsempio")->trigger();
    auto* table = planner->findChild<QTableView*>("grdGruppi");
    table->setCurrentIndex(table->model()->index(0, PlanModel::Nome));
    const auto cell = [&]() -> QLineEdit* {
        table->edit(table->currentIndex());
        return table->viewport()->findChild<QLineEdit*>();
    };
    const struct {
        const char* name;
        std::function<QLineEdit*()> find;
        QString typed;
        const char* says;
    } rows[] = {
        {"the calculator's supply, a right-to-left override", [&] { return box(calculator, "txt_VALIM"); },
         QStringLiteral("\u202E21"), "U+202E, un segno invisibile che cambia il verso del testo"},
        {"the calculator's count, a bell", [&] { return box(calculator, "txt_NLED"); }, QStringLiteral("\a"),
         "U+0007, un carattere di controllo"},
        {"the planner's supply voltage, an isolate", [&] { return box(*planner, "txtTensione"); },
         QStringLiteral("\u20662"), "U+2066"},
        {"a group's rated voltage, a left-to-right mark", [&] { return box(*planner, "txtTensioneNominale"); },
         QStringLiteral("\u200E5"), "U+200E"},
        {"a cell of the table, a line feed in a name", cell, QStringLiteral("\nb"), "U+000A"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QLineEdit* input = row.find();
        ASSERT_TRUE(input);
        EXPECT_EQ(input->layoutDirection(), Qt::LeftToRight);
        input->setFocus();
        input->setText(QStringLiteral("5,"));
        input->end(false);
        const QString before = input->text();
        // Pasted, then typed a character at a time.
        QApplication::clipboard()->setText(row.typed);
        input->paste();
        EXPECT_EQ(input->text(), before);
        EXPECT_TRUE(QToolTip::text().contains(QString::fromUtf8(row.says))) << QToolTip::text().toStdString();
        EXPECT_TRUE(QToolTip::text().startsWith(QStringLiteral("«%1»").arg(input->accessibleName())))
            << QToolTip::text().toStdString();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, row.typed.left(1));
        QApplication::sendEvent(input, &key);
        EXPECT_EQ(input->text(), before);
        // The rest of a text is taken as before.
        input->insert(QStringLiteral("21"));
        EXPECT_EQ(input->text(), before + QStringLiteral("21"));
        QToolTip::hideText();
    }
    closeAndDiscard(planner);

    // A text a program set keeps such a character until it is confirmed,
    // and Return takes it without: a box is never stuck.
    calculate(calculator, "12", "2", "0.02", "3");
    box(calculator, "txt_VALIM")->setText(QStringLiteral("12\u202E"));
    QTest::keyClick(box(calculator, "txt_VALIM"), Qt::Key_Return);
    EXPECT_EQ(box(calculator, "txt_VALIM")->text(), QStringLiteral("12"));
    EXPECT_FALSE(box(calculator, "txt_RES")->text().isEmpty()) << "calculated";
}

TEST_F(TrustTest, TheRulingStaysADarkLineInADarkTheme)
{
    const QPalette original = QApplication::palette();
    QApplication::setPalette(alikeDarkPalette());
    Form2 table;
    table.show();
    const QImage img = table.findChild<CaptionFrame*>("Frame1")->grab().toImage();
    const QColor paper = img.pixelColor(27, 44);
    const QColor line = img.pixelColor(24, 44);
    EXPECT_LT(line.lightness(), paper.lightness()) << "a groove, not a white line";
    EXPECT_GE(colours::contrast(line, paper), 1.5);
    EXPECT_EQ(img.pixelColor(24 + 64 * 6, 196), line) << "every line alike";
    QApplication::setPalette(original);
}

}  // namespace
