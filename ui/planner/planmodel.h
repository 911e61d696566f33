#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QMetaType>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "core/planner/plan.h"
#include "core/planner/plan_result.h"
#include "ui/planner/plandocument.h"

// What a cell of Bande draws: one resistor for each kind of string.
struct BandsCell {
    std::vector<BandDrawing> drawings;
};
Q_DECLARE_METATYPE(BandsCell)

// Joined over the kinds of string of a group: one, or two when the last
// string is shorter.
template <class F>
QString perKind(const GroupResult& g, F part)
{
    QStringList parts;
    for (const StringResult& s : g.kinds)
        parts << part(s);
    return parts.join(QStringLiteral(" / "));
}

// The groups of a plan document as table rows: what the user typed in the
// input columns, editable in place, and what computePlan made of it in the
// others. Each column is one row of one table (planmodel.cpp): its title,
// tip, the field it edits, alignment, whether the table shows it, and how
// it is sized. An edit goes to the document as one step of its history;
// rows come, go and move with the document's row signals, so that a view
// keeps its current cell.
class PlanModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        Nome,
        Tipo,
        Colore,
        TensioneLed,
        Corrente,
        NumeroLed,
        LedPerStringa,
        Stringhe,
        Esatta,
        DaUsare,
        Bande,
        Classe,
        AllaSera,
        CorrenteReale,
        PotenzaReale,
        Avvisi,
        ColumnCount,
    };
    // How a column of the table takes its width.
    enum class Sizing {
        Fitted,   // to its cells when a plan is opened or begun, up to `most` characters
        Widest,   // always its widest value: widened as soon as a value needs it
        Rest,     // what the others leave; its text shows whole in its tooltip and the details
        Details,  // not in the table: the selected group's details show it
    };
    // The bands a cell of Bande draws, a BandsCell; none for other cells.
    static constexpr int BandsRole = Qt::UserRole + 1;
    // True for the cell whose text, an impossible row's reason, runs on over
    // the computed cells after it.
    static constexpr int SpansRole = Qt::UserRole + 2;

    explicit PlanModel(PlanDocument* document, QObject* parent = nullptr);

    // The field a column edits; none for a computed column.
    static std::optional<PlanField> fieldOf(int column);
    static bool isInput(int column) { return fieldOf(column).has_value(); }
    static Sizing sizingOf(int column);
    // For a Fitted column: the most it takes, in average characters.
    static int mostCharacters(int column);
    // The computed columns an impossible row's reason runs over: the first
    // and how many.
    static std::pair<int, int> reasonSpan();
    // Whether a group of this kind uses the column's input; one that does
    // not is greyed and takes no typing. A strip whose watts per metre are
    // given does not use its current.
    static bool uses(const Group& group, int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // A column's heading, as the table shows it; the planner's help names
    // the columns by it.
    static QString columnTitle(int column);
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    QVariant display(const Group& group, const GroupResult& result, int column) const;
    QString tooltip(const Group& group, const GroupResult& result, int column) const;
    // The drawer's choice for the row of result: a note for its cell, a
    // sentence per kind of string.
    QString drawerNote(const GroupResult& result) const;
    QStringList drawerSentences(const GroupResult& result) const;
    std::size_t rowOf(const GroupResult& result) const;
    // A cell that says the group may burn, stay dark or heat up at the
    // supply's ends.
    static bool marked(const GroupResult& result, int column);
    void documentChanged(PlanDocument::Part part, int row);

    PlanDocument* document_;
    // The row signal begun before the document changed, ended after.
    enum class Pending { None, Reset, Insert, Remove, Move };
    Pending pending_ = Pending::None;
};

// The longest start of text that is at most `bytes` long in UTF-8, cut on a
// character boundary: what a cell or box keeps of a longer paste, so that
// every plan saved opens again.
QString heldTo(const QString& text, std::size_t bytes);
