#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "core/resistors/drawer.h"
#include "testsupport/toplevel.h"
#include "ui/drawer/drawerwindow.h"
#include "tests/core/plan_scene.h"
#include "ui/planner/form4.h"
#include "ui/planner/plandocument.h"
#include "ui/planner/planmodel.h"
#include "ui/planner/recentplans.h"
#include "ui/reader/bandpicture.h"
#include "ui/reader/readerwindow.h"
#include "ui/table/form2.h"

namespace {

// The windows write figures with the desktop's mark: these tests read Italian.
class ItalianLocale : public testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy)); }
    void TearDown() override { QLocale::setDefault(saved); }
    QLocale saved;
};

class ReaderWindowTest : public ItalianLocale {
protected:
    QPointer<ReaderWindow> window;

    void SetUp() override
    {
        ItalianLocale::SetUp();
        window = new ReaderWindow;
    }
    void TearDown() override
    {
        if (window)
            closeAndDiscard(window);
        ItalianLocale::TearDown();
    }
    template <class W>
    W* child(const char* name) const
    {
        auto* w = window->findChild<W*>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    QComboBox* band(int n) const { return child<QComboBox>(qPrintable(QStringLiteral("cmbBanda%1").arg(n))); }
    QString text(const char* name) const { return child<QLineEdit>(name)->text(); }
};

TEST_F(ReaderWindowTest, BandBoxesAreNamedAndFollowTheCount)
{
    window->show();
    auto* count = child<QComboBox>("cmbNumeroBande");
    EXPECT_EQ(count->accessibleName(), "Numero di bande");
    for (int bands = 3; bands <= 6; ++bands) {
        SCOPED_TRACE(bands);
        count->setCurrentIndex(bands - 3);
        for (int n = 1; n <= 6; ++n) {
            EXPECT_EQ(band(n)->accessibleName(), QStringLiteral("Banda %1").arg(n));
            EXPECT_EQ(band(n)->isVisible(), n <= bands) << n;
            EXPECT_EQ(band(n)->count(), bandCount);
        }
    }
    EXPECT_EQ(band(4)->accessibleDescription(), "moltiplicatore") << "of six bands";
    EXPECT_EQ(band(6)->accessibleDescription(), "coefficiente di temperatura");
}

// Every control Tab reaches has a name a screen reader says: its own, or a
// button's text.
void everyStopIsNamed(QWidget* window)
{
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(window))
            continue;
        if (auto* button = qobject_cast<QAbstractButton*>(w); button && !button->text().isEmpty())
            continue;
        EXPECT_FALSE(w->accessibleName().isEmpty()) << qPrintable(w->objectName()) << " "
                                                    << w->metaObject()->className();
    }
}

// The letters Alt takes in a window, each once.
void lettersOnce(QWidget* window)
{
    QStringList seen;
    const auto take = [&](const QString& text) {
        const qsizetype at = text.indexOf(QLatin1Char('&'));
        if (at < 0 || at + 1 >= text.size())
            return;
        const QString letter = text.mid(at + 1, 1).toLower();
        EXPECT_FALSE(seen.contains(letter)) << qPrintable(text);
        seen << letter;
    };
    for (auto* label : window->findChildren<QLabel*>())
        if (label->buddy())
            take(label->text());
    for (auto* button : window->findChildren<QAbstractButton*>())
        take(button->text());
}

TEST_F(ReaderWindowTest, EveryStopIsNamed)
{
    window->setBands({Band::Marrone, Band::Nero, Band::Nero, Band::Rosso, Band::Marrone, Band::Rosso});
    everyStopIsNamed(window);
    lettersOnce(window);
    QPointer<DrawerWindow> drawer = new DrawerWindow;
    everyStopIsNamed(drawer);
    lettersOnce(drawer);
    closeAndDiscard(drawer);
}

TEST_F(ReaderWindowTest, TheKeyboardChoosesAColour)
{
    window->show();
    EXPECT_EQ(text("txtValore"), "4,7 kOhm, serie E6");
    // Down from rosso is arancione: 47 kOhm.
    band(3)->setFocus();
    QTest::keyClick(band(3), Qt::Key_Down);
    EXPECT_EQ(band(3)->currentText(), "arancione");
    EXPECT_EQ(text("txtValore"), "47 kOhm, serie E6");
    EXPECT_EQ(child<BandPicture>("picBande")->bands(),
              (std::vector<Band>{Band::Giallo, Band::Viola, Band::Arancione, Band::Oro}));
}

TEST_F(ReaderWindowTest, BothWaysRoundAndTheConfusedColours)
{
    window->setBands({Band::Marrone, Band::Nero, Band::Nero, Band::Rosso, Band::Marrone});
    EXPECT_EQ(text("txtValore"), "10 kOhm, serie E6");
    EXPECT_EQ(text("txtTolleranza"), "± 1 %");
    EXPECT_EQ(text("txtAltroCapo"), "120 Ohm ± 1 %, serie E12");
    EXPECT_TRUE(child<QLabel>("lblQualeStandard")->text().startsWith("Nei due versi è un valore standard"));
    EXPECT_TRUE(child<QLabel>("lblForse")->text().contains("forse 1 kOhm (quarta banda marrone invece che rosso)"));

    window->setBands({Band::Marrone, Band::Nero, Band::Nero, Band::Marrone, Band::Marrone, Band::Rosso});
    EXPECT_EQ(text("txtCoefficiente"), "50 ppm/K");
    window->setBands({Band::Oro, Band::Rosso, Band::Viola, Band::Giallo});
    EXPECT_EQ(text("txtValore"), "La prima banda non può essere oro: è una cifra.");
    EXPECT_EQ(text("txtAltroCapo"), "4,7 kOhm ± 5 %, serie E6");
}

TEST_F(ReaderWindowTest, ATypedValueGivesItsBands)
{
    struct Row {
        const char* typed;
        const char* four;
        const char* five;
    };
    const Row rows[] = {
        {"4k7", "giallo, viola, rosso, oro", "giallo, viola, nero, marrone, marrone"},
        {"4,75 kOhm", "ha tre cifre: solo con 5 bande", "giallo, viola, verde, marrone, marrone"},
        {"boh", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        child<QLineEdit>("txtDaValore")->setText(QString::fromUtf8(row.typed));
        EXPECT_EQ(text("txtQuattroBande"), QString::fromUtf8(row.four));
        EXPECT_EQ(text("txtCinqueBande"), QString::fromUtf8(row.five));
    }
    EXPECT_EQ(child<QLabel>("lblDaValore")->text(),
              "«boh» non è un valore: si scrive per esempio 4,7k, 4k7, 470R, 1M o 220 Ohm.");
}

TEST_F(ReaderWindowTest, SmdCodeShowsInValoreLetto)
{
    auto* code = child<QLineEdit>("txtCodiceSmd");
    auto* read = child<QLineEdit>("txtValoreLetto");
    EXPECT_EQ(code->accessibleName(), "Codice SMD");
    EXPECT_TRUE(read->accessibleName().startsWith("Valore letto"));
    EXPECT_TRUE(read->isReadOnly());
    code->setText("01C");
    EXPECT_EQ(read->text(), "10 kOhm, codice EIA-96, serie E6");
    code->setText("4R7");
    EXPECT_EQ(read->text(), "4,7 Ohm, R al posto della virgola, serie E6");
    code->setText("97A");
    EXPECT_EQ(read->text(), "Un codice EIA-96 va da 01 a 96.");
    code->clear();
    EXPECT_TRUE(read->text().isEmpty());
}

// Where each band's colour starts along the body's middle row, left to
// right: the x of every run of one of the colours.
std::vector<std::pair<QColor, int>> bandRuns(BandPicture& picture, const std::vector<QColor>& colours)
{
    const QImage shot = picture.grab().toImage();
    std::vector<std::pair<QColor, int>> runs;
    const int y = shot.height() / 2;
    QColor before;
    for (int x = 0; x < shot.width(); ++x) {
        const QColor c = shot.pixelColor(x, y);
        if (c != before && std::find(colours.begin(), colours.end(), c) != colours.end())
            runs.emplace_back(c, x);
        before = c;
    }
    return runs;
}

TEST(BandPictureTest, DrawsEveryBandInOrderWithTheLastApart)
{
    BandPicture picture;
    picture.resize(240, 60);
    const std::vector<Band> bands = {Band::Marrone, Band::Nero, Band::Nero, Band::Rosso, Band::Marrone, Band::Argento};
    picture.setBands(bands);
    EXPECT_EQ(picture.accessibleDescription(), "Bande: marrone, nero, nero, rosso, marrone, argento");
    std::vector<QColor> wanted;
    for (Band b : bands) {
        const BandColour c = bandPaint(b);
        wanted.emplace_back(c.red, c.green, c.blue);
    }
    const auto runs = bandRuns(picture, wanted);
    ASSERT_EQ(runs.size(), wanted.size()) << "each band once, the two blacks parted by the body";
    for (std::size_t i = 0; i < runs.size(); ++i)
        EXPECT_EQ(runs[i].first, wanted[i]) << i;
    const auto step = [&](std::size_t i) { return runs[i + 1].second - runs[i].second; };
    EXPECT_GT(step(3), step(2)) << "the tolerance band set apart";
    EXPECT_EQ(step(4), step(2)) << "the sixth band beside it";
}

TEST(ReaderFromTheTable, CtrlLAndTheContextMenu)
{
    QPointer<Form2> table = new Form2;
    table->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(table));
    QAction* action = table->readerAction();
    ASSERT_TRUE(action);
    EXPECT_EQ(action->text(), "Leggi una resistenza…");
    EXPECT_EQ(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
    EXPECT_EQ(table->contextMenuPolicy(), Qt::ActionsContextMenu);
    EXPECT_TRUE(table->actions().contains(action));
    table->showStandardValue(4700);
    action->trigger();
    QWidget* reader = visibleWindow("ReaderWindow");
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->findChild<QLineEdit*>("txtQuattroBande")->text(), "giallo, viola, rosso, oro")
        << "the value drawn in the table";
    action->trigger();
    EXPECT_EQ(table->openReader(), reader) << "opened again, the same window comes to the front";
    closeAndDiscard(reader);
    closeAndDiscard(table);
}

class DrawerWindowTest : public ItalianLocale {
protected:
    void SetUp() override
    {
        ItalianLocale::SetUp();
        programSettings()->remove(QString::fromLatin1(drawerSettingsKey));
    }
    void TearDown() override
    {
        programSettings()->remove(QString::fromLatin1(drawerSettingsKey));
        ItalianLocale::TearDown();
    }
};

TEST_F(DrawerWindowTest, EditsAreKeptInTheSettings)
{
    storeDrawer(*programSettings(), {"4k7 x 3", "", "220 Ohm"});
    EXPECT_EQ(storedDrawer(*programSettings()), (QStringList{"4k7 x 3", "220 Ohm"})) << "blank lines are not kept";
    QPointer<DrawerWindow> window = new DrawerWindow;
    int told = 0;
    const auto connection = QObject::connect(&drawerChanges(), &DrawerChanges::changed, [&] { ++told; });
    auto* edit = window->findChild<QPlainTextEdit*>("txtValori");
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->toPlainText(), "4k7 x 3\n220 Ohm");
    EXPECT_EQ(window->findChild<QLabel*>("lblRiepilogo")->text(), "2 valori.");
    edit->setPlainText("4k7 x 3\nboh\n2 × 68 Ohm");
    EXPECT_EQ(storedDrawer(*programSettings()), (QStringList{"4k7 x 3", "boh", "2 × 68 Ohm"})) << "as typed";
    EXPECT_EQ(window->findChild<QLabel*>("lblRiepilogo")->text(), "2 valori, 5 pezzi. Non letti: «boh».");
    EXPECT_GE(told, 1);
    QObject::disconnect(connection);
    const auto entries = drawerEntries(*programSettings());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].ohms, 68);
    EXPECT_EQ(entries[0].count, 2);
    closeAndDiscard(window);
}

TEST_F(DrawerWindowTest, AnAssortmentMergesWithWhatIsThere)
{
    storeDrawer(*programSettings(), {"4k7 x 3", "boh"});
    QPointer<DrawerWindow> window = new DrawerWindow;
    window->addAssortment(static_cast<int>(Assortment::Pezzi600));
    const QStringList lines = storedDrawer(*programSettings());
    ASSERT_EQ(lines.size(), 31);
    EXPECT_EQ(lines.front(), "20 × 10 Ohm");
    EXPECT_TRUE(lines.contains("23 × 4,7 kOhm")) << "the counts add up";
    EXPECT_EQ(lines.back(), "boh") << "a line not read is kept";
    EXPECT_EQ(window->findChild<QLabel*>("lblRiepilogo")->text(), "30 valori, 603 pezzi. Non letti: «boh».");
    closeAndDiscard(window);
}

// The planner takes from the drawer as it is stored, and follows it when
// it changes: the cell beside the value to buy, its tooltip, the list.
TEST_F(DrawerWindowTest, ThePlannerTakesFromIt)
{
    PlanDocument document(QStringLiteral(","));
    document.reset(exampleScene("12"));
    PlanModel model(&document);
    const auto cell = [&](int row, int role) {
        return model.index(row, PlanModel::DaUsare).data(role).toString().toStdString();
    };
    const auto has = [](const std::string& text, const char* part) { return text.find(part) != std::string::npos; };
    EXPECT_FALSE(has(cell(0, Qt::DisplayRole), "cassetto")) << "an empty drawer says nothing";
    EXPECT_FALSE(QString::fromStdString(document.shoppingList().text).contains("cassetto"));

    storeDrawer(*programSettings(), {"3 × 68", "2 × 330 Ohm"});
    EXPECT_EQ(cell(0, Qt::DisplayRole), "120 Ohm / 270 Ohm; dal cassetto: 2 × 68 Ohm in serie / 330 Ohm");
    EXPECT_TRUE(has(cell(0, Qt::ToolTipRole), "Dal cassetto: 2 × 68 Ohm in serie, 17,6 mA (")) << cell(0, Qt::ToolTipRole);
    EXPECT_TRUE(has(cell(0, Qt::ToolTipRole), "Dal cassetto: 330 Ohm, 17 mA ("));
    const QString list = QString::fromStdString(document.shoppingList().text);
    EXPECT_TRUE(list.contains("dal cassetto 3 resistenze")) << qPrintable(list);
    EXPECT_FALSE(list.contains("Resistenza 270 Ohm")) << "the 330 Ohm of the drawer takes its place";

    storeDrawer(*programSettings(), {});
    EXPECT_FALSE(has(cell(0, Qt::DisplayRole), "cassetto"));
}

TEST(ReaderFromThePlanner, FinestraOpensBothWindows)
{
    QPointer<Form4> planner = new Form4;
    QMenu* finestra = nullptr;
    for (QAction* menu : planner->menuBar()->actions())
        if (menu->text().remove(QLatin1Char('&')) == "Finestra")
            finestra = menu->menu();
    ASSERT_TRUE(finestra);
    for (const auto& [action, window] : {std::pair{"actLeggi", "ReaderWindow"}, std::pair{"actCassetto", "DrawerWindow"}}) {
        SCOPED_TRACE(action);
        auto* a = planner->findChild<QAction*>(QString::fromLatin1(action));
        ASSERT_TRUE(a);
        EXPECT_TRUE(finestra->actions().contains(a));
        a->trigger();
        QWidget* opened = visibleWindow(window);
        ASSERT_TRUE(opened);
        a->trigger();
        EXPECT_EQ(visibleWindow(window), opened) << "one window, brought to the front";
        closeAndDiscard(opened);
    }
    closeAndDiscard(planner);
}

}  // namespace
