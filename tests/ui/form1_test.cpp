#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "ui/shared/captionframe.h"
#include "ui/shared/colours.h"
#include "ui/shared/fonts.h"
#include "ui/calculator/form1.h"
#include "testsupport/darktheme.h"

namespace {

const QColor lightGreen(128, 255, 128);

QLineEdit* box(Form1& f, const char* name) { return f.findChild<QLineEdit*>(name); }
QPushButton* calcola(Form1& f) { return f.findChild<QPushButton*>("cmdCalcola"); }

// The colour a probe sees just inside the box's border, away from any text.
QColor backgroundPixel(QWidget* w)
{
    const QImage img = w->grab().toImage();
    return img.pixelColor(4, img.height() / 2);
}

void setInputs(Form1& f, const char* valim, const char* vled, const char* aled, const char* nled)
{
    box(f, "txt_VALIM")->setText(valim);
    box(f, "txt_VLED")->setText(vled);
    box(f, "txt_ALED")->setText(aled);
    box(f, "txt_NLED")->setText(nled);
}

class Form1Test : public ::testing::Test {
protected:
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_F(Form1Test, DefaultsThenCalcolaUnderEachLocale)
{
    struct Case {
        QLocale::Language language;
        const char* exact;
    };
    for (const Case c : {Case{QLocale::Italian, "27,5"}, Case{QLocale::English, "27.5"}}) {
        SCOPED_TRACE(c.exact);
        QLocale::setDefault(QLocale(c.language));
        Form1 f;
        EXPECT_EQ(box(f, "txt_VALIM")->text(), "12");
        EXPECT_EQ(box(f, "txt_VLED")->text(), "3.2");
        EXPECT_EQ(box(f, "txt_ALED")->text(), "0.320");
        EXPECT_EQ(box(f, "txt_NLED")->text(), "1");
        for (const char* result : {"txt_RES_reale", "txt_RES", "txt_Watt"})
            EXPECT_TRUE(box(f, result)->text().isEmpty()) << result;

        QTest::mouseClick(calcola(f), Qt::LeftButton);
        EXPECT_EQ(box(f, "txt_RES_reale")->text(), c.exact);
        EXPECT_EQ(box(f, "txt_RES")->text(), "27 Ohm");
        EXPECT_EQ(box(f, "txt_RES")->palette().color(QPalette::Base), lightGreen);
        EXPECT_EQ(backgroundPixel(box(f, "txt_RES")), lightGreen);
        EXPECT_EQ(box(f, "txt_Watt")->text(), "7 W");
        EXPECT_FALSE(f.findChild<QLabel*>("lblAvviso")->isVisibleTo(&f));
    }
}

TEST_F(Form1Test, NoMatchTurnsTheGreenBackgroundBack)
{
    Form1 f;
    const QColor plain = box(f, "txt_RES")->palette().color(QPalette::Base);
    EXPECT_EQ(plain, colours::resolve(colours::inactiveCaptionText, f.palette()));
    calcola(f)->click();
    ASSERT_EQ(backgroundPixel(box(f, "txt_RES")), lightGreen);

    setInputs(f, "3", "3.2", "0.02", "1");
    calcola(f)->click();
    EXPECT_EQ(box(f, "txt_RES")->text(), "-10 Ohm");
    EXPECT_EQ(box(f, "txt_RES")->palette().color(QPalette::Base), plain);
    EXPECT_EQ(backgroundPixel(box(f, "txt_RES")), plain);
    EXPECT_EQ(box(f, "txt_Watt")->text(), "-0.004");
}

TEST_F(Form1Test, NoResultEmptiesTheResultsAndSaysWhy)
{
    Form1 f;
    calcola(f)->click();
    ASSERT_EQ(backgroundPixel(box(f, "txt_RES")), lightGreen);
    const QColor plain = colours::resolve(colours::inactiveCaptionText, f.palette());

    auto* current = box(f, "txt_ALED");
    current->clear();
    QTest::keyClicks(current, "0,02");
    QTest::mouseClick(calcola(f), Qt::LeftButton);

    for (const char* result : {"txt_RES_reale", "txt_RES", "txt_Watt"})
        EXPECT_TRUE(box(f, result)->text().isEmpty()) << result;
    EXPECT_EQ(backgroundPixel(box(f, "txt_RES")), plain) << "no green without a value";
    EXPECT_TRUE(box(f, "txt_Watt")->toolTip().isEmpty());

    auto* notice = f.findChild<QLabel*>("lblAvviso");
    EXPECT_TRUE(notice->isVisibleTo(&f));
    EXPECT_TRUE(notice->text().contains("zero"));
    EXPECT_TRUE(notice->text().contains("0.02"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(notice->textFormat(), Qt::PlainText) << "typed text is echoed, never rendered as markup";

    QTest::keyClick(current, Qt::Key_Backspace);
    EXPECT_FALSE(notice->isVisibleTo(&f)) << "editing an input dismisses the notice";
}

// The widest result texts still show whole, in a smaller size of the font;
// one that cannot fit shows its beginning and tells the rest in its tooltip.
TEST_F(Form1Test, LongResultsFitTheirBoxes)
{
    struct Case {
        const char* name;
        const char* inputs[4];
        const char* box;
        const char* text;
        bool whole;
    };
    const Case cases[] = {
        {"design size", {"12", "3.2", "0.320", "1"}, "txt_RES", "27 Ohm", true},
        {"five digits and unit", {"230", "2", "0.02", "1"}, "txt_RES", "12000 Ohm", true},
        {"top of the scan", {"90000000", "0", "1", "0"}, "txt_RES", "82000000 Ohm", true},
        {"fifteen digits", {"3", "3.2", "0.023", "1"}, "txt_RES", "-8.69565217391305 Ohm", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Form1 f;
        f.show();
        setInputs(f, c.inputs[0], c.inputs[1], c.inputs[2], c.inputs[3]);
        calcola(f)->click();
        auto* b = box(f, c.box);
        EXPECT_EQ(b->text(), c.text);
        EXPECT_EQ(b->cursorPosition(), 0) << "the beginning is what shows";
        const int width = QFontMetrics(b->font()).horizontalAdvance(b->text());
        EXPECT_EQ(width < b->width() - 8, c.whole) << width;
        EXPECT_EQ(b->toolTip().isEmpty(), c.whole);
        EXPECT_GE(b->font().pointSizeF(), 7);
    }
    Form1 f;
    calcola(f)->click();
    EXPECT_DOUBLE_EQ(box(f, "txt_RES")->font().pointSizeF(), 12) << "a text that fits keeps the design size";
}

struct Placement {
    const char* name;
    int left, top, width, height;  // twips, inside frmCalcolo_R
};

TEST_F(Form1Test, EveryControlSitsWhereTheDesignPutsIt)
{
    const Placement controls[] = {
        {"Label4", 120, 840, 2895, 495},         {"txt_VALIM", 4320, 720, 1095, 495},
        {"lblUnitVLED", 5520, 960, 495, 255},    {"txt_RES_reale", 4320, 1320, 1095, 405},
        {"txt_RES", 4320, 1800, 1095, 495},      {"Label1", 5520, 2040, 735, 255},
        {"txt_Watt", 6120, 1800, 1095, 495},     {"Label2", 7320, 2040, 615, 255},
        {"lblVLED", 120, 2760, 1815, 495},       {"txt_VLED", 4320, 2520, 1095, 495},
        {"Label3", 5520, 2760, 495, 255},        {"Label5", 120, 3360, 2895, 495},
        {"txt_ALED", 4320, 3120, 1095, 495},     {"Label6", 5520, 3360, 855, 255},
        {"lblNLED", 120, 3960, 1815, 495},       {"txt_NLED", 4320, 3720, 1095, 495},
        {"cmdCalcola", 4320, 4320, 1575, 495},   {"Picture2", 2640, 720, 1605, 4095},
        {"Picture1", 6480, 3840, 1395, 1065},
    };
    Form1 f;
    f.show();
    auto* frame = f.findChild<CaptionFrame*>("frmCalcolo_R");
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->geometry(), QRect(8, 8, 537, 337));
    EXPECT_EQ(frame->parentWidget(), f.centralWidget());
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        auto* w = frame->findChild<QWidget*>(c.name);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->parentWidget(), frame);
        EXPECT_EQ(w->geometry(), QRect(c.left / 15, c.top / 15, c.width / 15, c.height / 15));
    }

    EXPECT_EQ(f.centralWidget()->size(), QSize(554, 353));
    EXPECT_EQ(f.centralWidget()->y(), f.menuBar()->geometry().bottom() + 1);
    EXPECT_EQ(f.minimumSize(), f.maximumSize()) << "fixed size";
    EXPECT_EQ(f.height(), f.menuBar()->height() + 353);
    const QPoint screenCentre = f.screen()->availableGeometry().center();
    EXPECT_LE((f.frameGeometry().center() - screenCentre).manhattanLength(), 1);
}

TEST_F(Form1Test, CaptionsFontsAndProperties)
{
    Form1 f;
    EXPECT_EQ(f.windowTitle(), "Calcolo della resistenza da utilizzare in serie al led per illuminare il presepio");
    EXPECT_EQ(f.findChild<CaptionFrame*>("frmCalcolo_R")->caption(), "Calcolo della resistenza in serie al led");
    EXPECT_EQ(calcola(f)->text(), "CALCOLA");
    EXPECT_EQ(f.findChild<QLabel*>("Label6")->text(), QString::fromUtf8("Ampére"));

    struct FontCase {
        const char* name;
        const char* family;
        const char* standIn;  // installed by the set-up script
        double points;
        bool bold, italic;
    };
    const char* const sans = "Liberation Sans";
    const FontCase fonts[] = {
        {"txt_VALIM", "Arial", sans, 14.25, false, false},   {"txt_NLED", "Arial", sans, 14.25, false, false},
        {"txt_RES_reale", "Arial", sans, 9.75, false, false}, {"txt_RES", "Arial", sans, 12, true, false},
        {"txt_Watt", "Arial", sans, 12, true, false},         {"Label4", "Arial", sans, 9.75, true, false},
        {"lblNLED", "Arial", sans, 9.75, true, false},
        {"cmdCalcola", "Times New Roman", "Liberation Serif", 14.25, true, true},
    };
    // The result boxes take their font with their first text: the fonts are
    // those the texts are shown in.
    QTest::mouseClick(calcola(f), Qt::LeftButton);
    ASSERT_FALSE(box(f, "txt_RES")->text().isEmpty());
    for (const auto& c : fonts) {
        SCOPED_TRACE(c.name);
        const QFont font = f.findChild<QWidget*>(c.name)->font();
        const QString expected = QFontDatabase::hasFamily(c.family) ? c.family : c.standIn;
        EXPECT_EQ(font.families(), QStringList{expected}) << "the design font where installed, else its stand-in alone";
        EXPECT_EQ(QFontInfo(font).family(), expected);
        EXPECT_DOUBLE_EQ(font.pointSizeF(), c.points);
        EXPECT_EQ(font.bold(), c.bold);
        EXPECT_EQ(font.italic(), c.italic);
    }

    for (const char* name : {"txt_VALIM", "txt_VLED", "txt_ALED", "txt_NLED"}) {
        EXPECT_FALSE(box(f, name)->isReadOnly()) << name;
        EXPECT_EQ(box(f, name)->alignment(), Qt::AlignRight | Qt::AlignVCenter) << name;
    }
    for (const char* name : {"txt_RES_reale", "txt_RES", "txt_Watt"}) {
        EXPECT_TRUE(box(f, name)->isReadOnly()) << name;
        EXPECT_EQ(box(f, name)->alignment(), Qt::AlignCenter) << name;
    }
}

// The database names a family made by several foundries once for each, with
// the foundry in brackets; a stand-in is found whichever foundry made it.
TEST(Fonts, EveryListedFamilyIsFoundByItsName)
{
    const struct {
        const char* listed;
        const char* name;
    } names[] = {{"Z003 [urw]", "Z003"}, {"Liberation Sans", "Liberation Sans"}, {"A [b] c", "A [b] c"}};
    for (const auto& n : names)
        EXPECT_EQ(familyName(n.listed), n.name) << n.listed;

    for (const QString& listed : QFontDatabase::families())
        EXPECT_TRUE(fontInstalled(familyName(listed))) << listed.toStdString();
    EXPECT_TRUE(fontInstalled("liberation sans")) << "as fontconfig, regardless of case";
    EXPECT_FALSE(fontInstalled("No Such Family"));
}

TEST_F(Form1Test, MenuHasTabelleProgettoThenHelp)
{
    struct Entry {
        const char* text;
        const char* shown;
        const char* name;
    };
    // Alt+T, Alt+P and Alt+H; the caption shows only the usual underline.
    const Entry expected[] = {
        {"&Tabelle", "Tabelle", "cmdTabelle"},
        {"&Progetto", "Progetto", "cmdProgetto"},
        {"&Help", "Help", "cmdHelp"},
    };
    Form1 f;
    const auto actions = f.menuBar()->actions();
    ASSERT_EQ(actions.size(), std::ssize(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(actions[qsizetype(i)]->text(), expected[i].text);
        EXPECT_EQ(actions[qsizetype(i)]->iconText(), expected[i].shown);
        EXPECT_EQ(actions[qsizetype(i)]->objectName(), expected[i].name);
        EXPECT_EQ(actions[qsizetype(i)]->menu(), nullptr) << "plain commands, no submenus";
    }
}

TEST_F(Form1Test, StaysOutOfTheTaskBarYetCountsAsAWindow)
{
    Form1 f;
    EXPECT_EQ(f.windowType(), Qt::Tool);
    EXPECT_TRUE(f.testAttribute(Qt::WA_QuitOnClose));
}

// Every text against what it is drawn on, with a light and a dark theme, and
// with the result box both plain and green.
TEST_F(Form1Test, EveryTextIsReadableInLightAndDarkThemes)
{
    const QPalette original = QApplication::palette();
    for (const QPalette& theme : {original, darkPalette()}) {
        SCOPED_TRACE(theme.color(QPalette::Window).name().toStdString());
        QApplication::setPalette(theme);
        Form1 f;
        auto check = [](QWidget* w, QPalette::ColorRole fg, QPalette::ColorRole bg, double min) {
            const double ratio = colours::contrast(w->palette().color(fg), w->palette().color(bg));
            EXPECT_GE(ratio, min) << w->objectName().toStdString();
        };
        for (auto* label : f.findChildren<QLabel*>())
            if (!label->text().isEmpty())
                check(label, QPalette::WindowText, QPalette::Window, colours::normalText);
        auto* frame = f.findChild<CaptionFrame*>("frmCalcolo_R");
        EXPECT_GE(colours::contrast(frame->captionColour(), frame->palette().color(QPalette::Window)),
                  colours::normalText);
        f.show();
        const QImage button = calcola(f)->grab().toImage();
        const QColor face = button.pixelColor(5, button.height() / 2);
        EXPECT_EQ(face, colours::resolve(colours::highlight, theme)) << "the face is drawn in the design colour";
        EXPECT_GE(colours::contrast(calcola(f)->palette().color(QPalette::ButtonText), face), colours::largeText);

        for (bool green : {false, true}) {
            if (green)
                calcola(f)->click();
            for (auto* b : f.findChildren<QLineEdit*>())
                check(b, QPalette::Text, QPalette::Base, colours::normalText);
        }
        setInputs(f, "12", "3.2", "0", "1");
        calcola(f)->click();
        check(f.findChild<QLabel*>("lblAvviso"), QPalette::WindowText, QPalette::Window, colours::normalText);
    }
    QApplication::setPalette(original);
}

}  // namespace
