#include <gtest/gtest.h>

#include <QLocale>
#include <QStringList>
#include <QUndoStack>
#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "core/planner/plan_result.h"
#include "tests/core/plan_scene.h"
#include "ui/planner/planmodel.h"

namespace {

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// The kinds of string of a group, one field each, as a cell joins them.
QString joined(const GroupResult& g, const std::function<std::string(const StringResult&)>& field)
{
    QStringList parts;
    for (const StringResult& s : g.kinds)
        parts << qs(field(s));
    return parts.join(QStringLiteral(" / "));
}

// Each computed cell shows the field its column names, for every kind of
// string: the example scene, a group wired 3 + 2, a resistor hot enough
// that the class to buy is not the calculator's, and the star's 270 Ohm,
// which heats at the adapter's 12,6 V and is marked.
TEST(PlanModel, EachColumnShowsItsOwnField)
{
    Plan plan = exampleScene("12");
    plan.groups.push_back({"Due stringhe", LedColour::Bianco, "", "20", "5", "3"});
    plan.groups.push_back({"Faretto", LedColour::Rosso, "", "350", "1", ""});
    PlanDocument document(QLocale().decimalPoint());
    document.reset(plan);
    const PlanResult& result = document.result();
    PlanModel model(&document);

    struct Column {
        const char* name;
        int column;
        std::function<QString(const Group&, const GroupResult&)> shown;
    };
    const Column columns[] = {
        {"count", PlanModel::NumeroLed, [](const Group& g, const GroupResult&) { return qs(g.count); }},
        {"per string, typed or proposed", PlanModel::LedPerStringa,
         [](const Group& g, const GroupResult& r) { return g.perString.empty() ? QString::number(r.perString) : qs(g.perString); }},
        {"wiring", PlanModel::Stringhe, [](const Group&, const GroupResult& r) { return qs(r.wiringText); }},
        {"exact resistance", PlanModel::Esatta,
         [](const Group&, const GroupResult& r) { return joined(r, [](const StringResult& s) { return s.series.exactText + " Ohm"; }); }},
        // The class to buy, already the next one when it heats at the high end, and then marked.
        {"class to buy", PlanModel::Classe,
         [](const Group&, const GroupResult& r) {
             return joined(r, [](const StringResult& s) { return s.chosenRating + (s.hot ? " (scalda)" : ""); });
         }},
        {"real current", PlanModel::CorrenteReale,
         [](const Group&, const GroupResult& r) { return joined(r, [](const StringResult& s) { return s.currentText; }); }},
        {"power in the resistor", PlanModel::PotenzaReale,
         [](const Group&, const GroupResult& r) { return joined(r, [](const StringResult& s) { return s.powerText; }); }},
    };
    ASSERT_EQ(result.groups[5].kinds.size(), 2u) << "the group wired 3 + 2";
    ASSERT_NE(result.groups[6].kinds[0].chosenRating, result.groups[6].kinds[0].series.ratingText) << "the hot one";
    ASSERT_TRUE(result.groups[0].kinds[1].hot) << "the star's 270 Ohm heats at 12,6 V: marked";
    ASSERT_FALSE(result.groups[2].kinds[0].hot) << "one that keeps its class";
    for (const Column& c : columns)
        for (int row = 0; row < model.rowCount(); ++row) {
            SCOPED_TRACE(std::string(c.name) + ", row " + std::to_string(row));
            const auto i = static_cast<std::size_t>(row);
            EXPECT_EQ(model.index(row, c.column).data().toString().toStdString(),
                      c.shown(plan.groups[i], result.groups[i]).toStdString());
        }
}

// Flickering LEDs on 12 V have a resistor each, which their row shows as a
// string's: the value to buy, its bands and its class.
TEST(PlanModel, APartsOwnResistorIsInItsRow)
{
    Plan plan;
    plan.supply = {SupplyKind::Adapter, "12", "", ""};
    plan.groups = {part("Fuochi", GroupKind::Flicker, "5.5", "20", "3"), part("Case", GroupKind::PreWired, "12", "10", "2")};
    PlanDocument document(QLocale().decimalPoint());
    document.reset(plan);
    PlanModel model(&document);
    ASSERT_TRUE(document.result().groups[0].pieceResistor);
    EXPECT_EQ(model.index(0, PlanModel::DaUsare).data().toString(), QStringLiteral("470 Ohm"));
    EXPECT_EQ(model.index(0, PlanModel::Classe).data().toString(), QStringLiteral("1/2 W"));
    EXPECT_EQ(model.index(0, PlanModel::Bande).data(PlanModel::BandsRole).value<BandsCell>().drawings.size(), 1u);
    EXPECT_TRUE(model.index(0, PlanModel::DaUsare).data(Qt::ToolTipRole).toString().contains(QStringLiteral("giallo, viola, marrone")));
    // One on its own voltage has none, and its cells stay empty.
    for (const int column : {PlanModel::DaUsare, PlanModel::Classe, PlanModel::Esatta})
        EXPECT_EQ(model.index(1, column).data().toString(), QString()) << column;
    EXPECT_TRUE(model.index(1, PlanModel::Bande).data(PlanModel::BandsRole).value<BandsCell>().drawings.empty());
}

// A group moved by any distance, down or up, comes back to its place on
// undo and goes again on redo, with every other group where it was.
TEST(PlanModel, AMoveOfAnyDistanceUndoesToThePlan)
{
    const struct {
        const char* name;
        int from, to;
    } rows[] = {
        {"one down", 1, 2},
        {"three down", 0, 3},
        {"to the top from the bottom", 4, 0},
        {"two up", 3, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PlanDocument document(QLocale().decimalPoint());
        document.reset(exampleScene("12"));
        const Plan before = document.plan();
        document.moveGroup(row.from, row.to);
        Plan moved = before;
        const Group group = moved.groups[static_cast<std::size_t>(row.from)];
        moved.groups.erase(moved.groups.begin() + row.from);
        moved.groups.insert(moved.groups.begin() + row.to, group);
        EXPECT_EQ(document.plan(), moved);
        document.undoStack()->undo();
        EXPECT_EQ(document.plan(), before);
        document.undoStack()->redo();
        EXPECT_EQ(document.plan(), moved);
    }
}

// A change of the supply repaints only what was worked out: every cell
// whose text, colours or icon change is in a range the model signals, and
// every tooltip that changes in a range that names tooltips or all roles.
TEST(PlanModel, ASupplyChangeSignalsEveryCellItChanges)
{
    const struct {
        const char* name;
        const char* voltage;
    } edits[] = {
        {"a lower voltage", "5"},
        {"one that lights nothing", "1"},
        {"a higher one", "24"},
    };
    const int shownRoles[] = {Qt::DisplayRole, Qt::ForegroundRole, Qt::BackgroundRole, Qt::DecorationRole,
                              PlanModel::SpansRole};
    const int tipRoles[] = {Qt::ToolTipRole, Qt::AccessibleDescriptionRole};
    for (const auto& e : edits) {
        SCOPED_TRACE(e.name);
        Plan plan = exampleScene("12");
        plan.groups.push_back({"Proposta", LedColour::Bianco, "", "20", "6", ""});
        PlanDocument document(QLocale().decimalPoint());
        document.reset(plan);
        PlanModel model(&document);
        const auto snapshot = [&](int role) {
            std::vector<QVariant> values;
            for (int r = 0; r < model.rowCount(); ++r)
                for (int c = 0; c < PlanModel::ColumnCount; ++c)
                    values.push_back(model.index(r, c).data(role));
            return values;
        };
        std::map<int, std::vector<QVariant>> before;
        for (const int role : shownRoles)
            before[role] = snapshot(role);
        for (const int role : tipRoles)
            before[role] = snapshot(role);
        struct Signalled {
            QModelIndex from, to;
            QList<int> roles;
        };
        std::vector<Signalled> signalled;
        QObject::connect(&model, &QAbstractItemModel::dataChanged,
                         [&](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                             signalled.push_back({from, to, roles});
                         });
        document.editText(PlanField::SupplyVoltage, -1, QString::fromLatin1(e.voltage));
        const auto covered = [&](int row, int column, int role) {
            return std::any_of(signalled.begin(), signalled.end(), [&](const Signalled& s) {
                return s.from.row() <= row && row <= s.to.row() && s.from.column() <= column &&
                       column <= s.to.column() && (s.roles.isEmpty() || s.roles.contains(role));
            });
        };
        int changes = 0;
        for (const auto& [role, values] : before) {
            const std::vector<QVariant> after = snapshot(role);
            for (int r = 0; r < model.rowCount(); ++r)
                for (int c = 0; c < PlanModel::ColumnCount; ++c) {
                    const std::size_t at = std::size_t(r * PlanModel::ColumnCount + c);
                    if (after[at] == values[at])
                        continue;
                    ++changes;
                    EXPECT_TRUE(covered(r, c, role)) << "row " << r << ", " << qPrintable(PlanModel::columnTitle(c))
                                                     << ", role " << role;
                }
        }
        EXPECT_GT(changes, 0);
    }
}

}  // namespace
