#include "ui/planner/planmodel.h"

#include <QApplication>
#include <QIcon>
#include <algorithm>
#include <functional>
#include <span>
#include <QPalette>
#include <QStyle>

#include "core/shared/figures.h"
#include "core/planner/plan_file.h"
#include "core/planner/plan_result.h"
#include "core/resistors/drawer.h"
#include "core/shared/numtext.h"
#include "ui/shared/colours.h"
#include "ui/shared/utf8.h"

namespace {

// Joined over them: "470 Ohm", "180 Ohm / 390 Ohm". Most groups have one,
// whose text is the cell's as it is: a long plan's cells are asked for
// their texts on every key.
template <class F>
QString perResistor(const GroupResult& g, F part)
{
    const std::span<const StringResult> all = g.resistors();
    if (all.size() == 1)
        return part(all.front());
    QStringList parts;
    for (const StringResult& s : all)
        parts << part(s);
    return parts.join(QStringLiteral(" / "));
}

// Green says the value bought is the E12 match of the exact one: not so
// when a safe value, or one raised for the supply's high end, replaces it.
bool allMatched(const GroupResult& g)
{
    const std::span<const StringResult> all = g.resistors();
    return !all.empty() && std::all_of(all.begin(), all.end(), [](const StringResult& s) {
        return s.series.matched && !s.safeValue && !s.raisedForHigh;
    });
}

// What a cell that the group's kind does not use shows.
const QString notUsed = QStringLiteral("—");

using Sizing = PlanModel::Sizing;
enum class Worked { No, Tip, Shown };
constexpr Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;

// One row per column, in the Column enum's order.
struct ColumnInfo {
    PlanModel::Column column;
    const char* title;
    const char* tip;
    std::optional<PlanField> field;  // the input it edits; none for a computed column
    Qt::Alignment alignment;
    Sizing sizing;
    int most = 0;  // a Fitted column's widest, in average characters
    // The group's figure it shows, which the kind's row says it uses or
    // not; none for a column every group uses or a computed one.
    std::optional<GroupFigure> figure = std::nullopt;
    // Whether its cells show what was worked out, so that a change of the
    // supply repaints them: every computed column, and an input that shows
    // a proposal in place of an empty value; Tip when only its tooltip does.
    Worked worked = Worked::Shown;
};

constexpr ColumnInfo columns[] = {
    {PlanModel::Nome, "Nome", "Il nome del gruppo di luci", PlanField::GroupName, left, Sizing::Fitted, 24,
     std::nullopt, Worked::Tip},
    {PlanModel::Tipo, "Tipo",
     "LED con resistenza, o una parte già pronta: striscia, LED già con resistenza, LED tremolanti, carico fisso",
     PlanField::GroupKindName, left, Sizing::Fitted, 24, std::nullopt, Worked::No},
    {PlanModel::Colore, "Colore", "Il colore dei LED, che dà la loro tensione tipica", PlanField::GroupColour, left,
     Sizing::Widest, 0, GroupFigure::Colour, Worked::No},
    {PlanModel::TensioneLed, "Tensione LED (V)", "Vuota: la tensione tipica del colore, in grigio",
     PlanField::GroupForwardVoltage, right, Sizing::Fitted, 24, GroupFigure::ForwardVoltage, Worked::No},
    {PlanModel::Corrente, "Corrente (mA)",
     "La corrente di ogni LED, di un segmento di striscia o di tutto il carico, in milliampere",
     PlanField::GroupCurrent, right, Sizing::Fitted, 24, GroupFigure::Current, Worked::No},
    {PlanModel::NumeroLed, "N. LED", "Quanti LED ha il gruppo, o quanti pezzi", PlanField::GroupCount, right,
     Sizing::Fitted, 24, GroupFigure::Count, Worked::No},
    {PlanModel::LedPerStringa, "LED per stringa", "Quanti LED in serie per stringa; vuota: la proposta, in grigio",
     PlanField::GroupPerString, right, Sizing::Fitted, 24, GroupFigure::PerString},
    {PlanModel::Stringhe, "Stringhe", "Le stringhe in parallelo, ognuna con la sua resistenza", std::nullopt, left,
     Sizing::Fitted, 17},
    {PlanModel::Esatta, "R esatta", "La resistenza calcolata, per stringa", std::nullopt, right, Sizing::Details},
    {PlanModel::DaUsare, "R da usare",
     "Il valore E12 da comprare: su verde quando è entro il 10 %, altrimenti il valore sicuro superiore",
     std::nullopt, right, Sizing::Widest},
    {PlanModel::Bande, "Bande", "Le bande della resistenza da usare", std::nullopt, right, Sizing::Widest},
    {PlanModel::Classe, "Classe",
     "La potenza della resistenza da chiedere al negozio; «scalda» quando alla tensione più alta serve la classe dopo",
     std::nullopt, right, Sizing::Widest},
    {PlanModel::AllaSera, "Alla sera",
     "La corrente di ogni stringa dalla tensione più bassa a quella più alta dell'alimentazione; su arancio se "
     "supera il massimo del LED, resta al buio o la resistenza scalda",
     std::nullopt, right, Sizing::Fitted, 17},
    {PlanModel::CorrenteReale, "Corrente reale", "La corrente che scorre con la resistenza da usare", std::nullopt,
     right, Sizing::Details},
    {PlanModel::PotenzaReale, "Potenza in R", "La potenza che la resistenza dissipa", std::nullopt, right,
     Sizing::Details},
    {PlanModel::Avvisi, "Avvisi", "Gli avvisi del gruppo", std::nullopt, left, Sizing::Rest},
};

constexpr bool inEnumOrder()
{
    for (int i = 0; i < int(std::size(columns)); ++i)
        if (columns[i].column != i)
            return false;
    return true;
}
static_assert(std::size(columns) == PlanModel::ColumnCount, "one row per column");
static_assert(inEnumOrder(), "the rows in the Column enum's order");

constexpr bool oneRest()
{
    int rests = 0;
    for (const ColumnInfo& c : columns)
        rests += c.sizing == Sizing::Rest;
    return rests == 1;
}
static_assert(oneRest(), "one column takes what the others leave");

const ColumnInfo& info(int column)
{
    if (column < 0 || column >= PlanModel::ColumnCount)
        qFatal("no column %d", column);
    return columns[column];
}

}  // namespace

// Cuts text from its end until its UTF-8 form fits in the given number of bytes. The length is
// measured in bytes, not characters: "caffè" takes 6, so a limit of 5 leaves "caff", which takes
// 4. Text that already fits comes back unchanged.
QString heldTo(const QString& text, std::size_t bytes)
{
    QString kept = text;
    while (static_cast<std::size_t>(kept.toUtf8().size()) > bytes) {
        kept.chop(1);
        // A character outside the basic plane is two UTF-16 units. Once its low half is cut the
        // high half must go too, or a lone surrogate would remain, which has no valid UTF-8 form.
        if (!kept.isEmpty() && kept.back().isHighSurrogate())
            kept.chop(1);
    }
    return kept;
}

namespace {

// The style's icons for a row's notices, each looked up once: a long plan
// paints many, and the first lookup reads the desktop's icon theme.
const QIcon& noticeIcon(bool possible)
{
    if (possible) {
        static const QIcon warning = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
        return warning;
    }
    static const QIcon critical = QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical);
    return critical;
}

}  // namespace

PlanModel::PlanModel(PlanDocument* document, QObject* parent) : QAbstractTableModel(parent), document_(document)
{
    // A long plan seldom opens without a notice: its icons are looked up
    // while it is worked out rather than in its first paint. A short one's
    // wait for a row that shows them.
    connect(document_, &PlanDocument::whileWorking, this, [] {
        noticeIcon(true);
        noticeIcon(false);
    });
    connect(document_, &PlanDocument::aboutToChange, this, [this](PlanDocument::Part) {
        beginResetModel();
        pending_ = Pending::Reset;
    });
    connect(document_, &PlanDocument::groupAboutToBeInserted, this, [this](int row) {
        beginInsertRows({}, row, row);
        pending_ = Pending::Insert;
    });
    connect(document_, &PlanDocument::groupAboutToBeRemoved, this, [this](int row) {
        beginRemoveRows({}, row, row);
        pending_ = Pending::Remove;
    });
    connect(document_, &PlanDocument::groupAboutToBeMoved, this, [this](int from, int to) {
        // Qt names the row a moved one goes before, in the rows as they were.
        beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
        pending_ = Pending::Move;
    });
    connect(document_, &PlanDocument::changed, this, &PlanModel::documentChanged);
}

// A group's edit changes its own row; the supply changes every row's
// results. After
// rows came or went, the others' results may have changed too (the totals
// feed the supply's range).
void PlanModel::documentChanged(PlanDocument::Part part, int row)
{
    const Pending pending = std::exchange(pending_, Pending::None);
    switch (pending) {
    case Pending::Reset: endResetModel(); return;
    case Pending::Insert: endInsertRows(); break;
    case Pending::Remove: endRemoveRows(); break;
    case Pending::Move: endMoveRows(); break;
    case Pending::None: break;
    }
    switch (part) {
    case PlanDocument::Part::Whole:
    case PlanDocument::Part::Totals: break;
    case PlanDocument::Part::Groups:
        if (rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
        break;
    case PlanDocument::Part::Group: emit dataChanged(index(row, 0), index(row, ColumnCount - 1)); break;
    case PlanDocument::Part::Supply:
        // The supply changes what was worked out, never what was typed: the
        // typed cells are not repainted.
        for (int first = 0; first < ColumnCount && rowCount() > 0;) {
            const Worked worked = info(first).worked;
            int last = first;
            while (last + 1 < ColumnCount && info(last + 1).worked == worked)
                ++last;
            if (worked == Worked::Shown)
                emit dataChanged(index(0, first), index(rowCount() - 1, last));
            else if (worked == Worked::Tip)
                emit dataChanged(index(0, first), index(rowCount() - 1, last),
                                 {Qt::ToolTipRole, Qt::AccessibleDescriptionRole});
            first = last + 1;
        }
        break;
    }
}

std::optional<PlanField> PlanModel::fieldOf(int column) { return info(column).field; }

PlanModel::Sizing PlanModel::sizingOf(int column) { return info(column).sizing; }

int PlanModel::mostCharacters(int column) { return info(column).most; }

// From the first computed column up to the notices, hidden columns included
// (a span counts them).
std::pair<int, int> PlanModel::reasonSpan()
{
    int first = 0;
    while (isInput(first))
        ++first;
    int last = first;
    while (last + 1 < ColumnCount && info(last + 1).sizing != Sizing::Rest)
        ++last;
    return {first, last - first + 1};
}

bool PlanModel::uses(const Group& group, int column)
{
    const ColumnInfo& c = info(column);
    return c.field && (!c.figure || usesFigure(group, *c.figure));
}

int PlanModel::rowCount(const QModelIndex& parent) const
{
    // A table's cells have no children, so a valid parent has no rows; only the invalid root index
    // gives the number of groups.
    return parent.isValid() ? 0 : static_cast<int>(document_->plan().groups.size());
}

int PlanModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

Qt::ItemFlags PlanModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && isInput(index.column()) && index.row() < rowCount() &&
        uses(document_->plan().groups[std::size_t(index.row())], index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

QString PlanModel::columnTitle(int column)
{
    return column >= 0 && column < ColumnCount ? QString::fromUtf8(columns[column].title) : QString();
}

QVariant PlanModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole)
            return section + 1;
        if (role == Qt::AccessibleTextRole)
            return QStringLiteral("Gruppo %1").arg(section + 1);
        return {};
    }
    if (section < 0 || section >= ColumnCount)
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return columnTitle(section);
    if (role == Qt::ToolTipRole || role == Qt::AccessibleDescriptionRole)
        return QString::fromUtf8(columns[section].tip);
    return {};
}

// Beside the value to buy, what the user's drawer gives instead: "; dal
// cassetto: 2 × 68 Ohm in serie". g is one of the document's own results.
// The row of one of the document's results; past the end for any other.
std::size_t PlanModel::rowOf(const GroupResult& g) const
{
    const auto& groups = document_->result().groups;
    const std::less<const GroupResult*> before;
    if (groups.empty() || before(&g, groups.data()) || !before(&g, groups.data() + groups.size()))
        return groups.size();
    return static_cast<std::size_t>(&g - groups.data());
}

QStringList PlanModel::drawerSentences(const GroupResult& g) const
{
    QStringList lines;
    const auto& choices = document_->drawerChoices();
    const std::size_t row = rowOf(g);
    if (row >= choices.size())
        return lines;
    const std::string sep = document_->decimalSeparator().toStdString();
    for (std::size_t k = 0; k < choices[row].size() && k < g.kinds.size(); ++k)
        lines << qtext(drawerSentence(choices[row][k], g.kinds[k], sep));
    return lines;
}

QString PlanModel::drawerNote(const GroupResult& g) const
{
    const auto& choices = document_->drawerChoices();
    const std::size_t row = rowOf(g);
    if (row >= choices.size())
        return {};
    const std::string note = drawerCellText(choices[row]);
    return note.empty() ? QString() : QStringLiteral("; ") + qtext(note);
}

QVariant PlanModel::display(const Group& group, const GroupResult& g, int column) const
{
    if (isInput(column) && !uses(group, column))
        return notUsed;
    switch (column) {
    case Nome: return qtext(group.name);
    case Tipo: return qtext(groupKindInfo(group.kind).name);
    case Colore: return qtext(ledColourInfo(group.colour).name);
    case TensioneLed:
        // The typical value is the program's own, so it is written the user's way.
        return group.forwardVoltage.empty()
                   ? qtext(figures::number(readPlanNumber(ledColourInfo(group.colour).typicalVf),
                                           document_->decimalSeparator().toStdString()))
                   : qtext(group.forwardVoltage);
    case Corrente: return qtext(group.currentMa);
    case NumeroLed: return qtext(group.count);
    case LedPerStringa:
        if (!group.perString.empty())
            return qtext(group.perString);
        return g.possible() && g.perString > 0 ? QString::number(g.perString) : QString();
    default: break;
    }
    if (!g.possible())
        return column == Stringhe ? qtext(g.reason) : column == Avvisi ? QStringLiteral("Escluso dai totali") : QString();
    switch (column) {
    case Stringhe: return qtext(g.wiringText);
    case Esatta: return perResistor(g, [](const StringResult& s) { return qtext(s.series.exactText) + " Ohm"; });
    case DaUsare: return perResistor(g, [](const StringResult& s) { return qtext(s.choiceText); }) + drawerNote(g);
    case Bande: return {};
    // The class to buy first; the mark after it says it is already the
    // next class, since the nominal one would heat at the high end.
    case Classe:
        return perResistor(g, [](const StringResult& s) {
            return s.hot ? qtext(s.chosenRating) + QStringLiteral(" (scalda)") : qtext(s.chosenRating);
        });
    case AllaSera: return qtext(g.rangeText);
    case CorrenteReale: return perResistor(g, [](const StringResult& s) { return qtext(s.currentText); });
    case PotenzaReale: return perResistor(g, [](const StringResult& s) { return qtext(s.powerText); });
    case Avvisi:
        if (!g.notices.empty())
            return qtext(g.notices.front());
        return g.rangeNotices.empty() ? QString() : qtext(g.rangeNotices.front());
    default: return {};
    }
}

QString PlanModel::tooltip(const Group& group, const GroupResult& g, int column) const
{
    QStringList lines;
    // A cell that may be cut is whole in its tooltip.
    if (column == Nome || column == Tipo || column == Colore || (column == AllaSera && g.possible()) ||
        column == Stringhe) {
        const QString shown = display(group, g, column).toString();
        if (!shown.isEmpty() && shown != notUsed)
            lines << shown;
    }
    if (column == Bande || column == DaUsare)
        for (const StringResult& s : g.resistors())
            lines << qtext(s.bandsText);
    if (column == DaUsare) {
        // Whole, since a narrow cell shows its end: the value to use.
        lines.prepend(perResistor(g, [](const StringResult& s) { return qtext(s.choiceText); }));
        for (const StringResult& s : g.resistors()) {
            if (s.safeValue)
                lines << QStringLiteral("Il valore sicuro tiene la corrente sotto quella chiesta.");
            if (s.raisedForHigh)
                lines << QStringLiteral("Il valore è scelto per la tensione più alta dell'alimentazione.");
        }
        lines << drawerSentences(g);
    }
    if (column == AllaSera || column == Classe) {
        const SupplyRange& range = document_->result().range;
        if (column == AllaSera && !range.text.empty())
            lines << QStringLiteral("Alimentazione %1.").arg(qtext(range.text));
        if (column == AllaSera && g.overMax)
            lines << QStringLiteral("Alla tensione più alta la corrente supera il massimo che il LED regge.");
        if (column == AllaSera && g.darkLow)
            lines << QStringLiteral("Alla tensione più bassa il gruppo resta quasi al buio.");
        if (g.hot)
            lines << QStringLiteral("Alla tensione più alta la resistenza scalda: la classe indicata è quella dopo.");
        if (column == AllaSera && std::ranges::any_of(g.resistors(),
                                                      [](const StringResult& s) { return s.raisedForHigh; }))
            lines << QStringLiteral("La resistenza da usare è già scelta per la tensione più alta.");
        // What happens there, string by string, and what would be safe.
        if (marked(g, column))
            for (const std::string& n : g.rangeNotices)
                lines << qtext(n);
    }
    if (column == Avvisi || column == Stringhe || column == Nome) {
        if (!g.possible())
            lines << qtext(g.reason);
        for (const std::string& n : g.notices)
            lines << qtext(n);
        for (const std::string& n : g.rangeNotices)
            lines << qtext(n);
    }
    lines.removeDuplicates();
    return lines.join(QLatin1Char('\n'));
}

bool PlanModel::marked(const GroupResult& g, int column)
{
    return column == AllaSera ? g.rangeMarked() : column == Classe && g.classMarked();
}

QVariant PlanModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount)
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    const Group& group = document_->plan().groups[row];
    static const GroupResult none;
    const std::vector<GroupResult>& results = document_->result().groups;
    const GroupResult& g = row < results.size() ? results[row] : none;
    const int column = index.column();

    switch (role) {
    case Qt::DisplayRole: return display(group, g, column);
    case Qt::EditRole:
        switch (column) {
        case TensioneLed: return qtext(group.forwardVoltage);
        case LedPerStringa: return qtext(group.perString);
        default: return display(group, g, column);
        }
    case Qt::ToolTipRole: {
        const QString tip = tooltip(group, g, column);
        return tip.isEmpty() ? QVariant() : tip;
    }
    case Qt::AccessibleTextRole: {
        if (column == Bande)
            return g.possible() ? perResistor(g, [](const StringResult& s) { return qtext(s.bandsText); })
                                : QStringLiteral("Bande: nessuna");
        if (isInput(column) && !uses(group, column))
            return QStringLiteral("%1: non usato per %2").arg(columnTitle(column),
                                                             qtext(groupKindInfo(group.kind).name));
        const QString shown = display(group, g, column).toString();
        return QStringLiteral("%1: %2").arg(columnTitle(column),
                                            shown.isEmpty() ? QStringLiteral("vuoto") : shown);
    }
    case Qt::AccessibleDescriptionRole: {
        if (column == TensioneLed && group.forwardVoltage.empty())
            return QStringLiteral("La tensione tipica del colore");
        if (column == LedPerStringa && group.perString.empty())
            return QStringLiteral("La proposta per questa alimentazione");
        const QString tip = tooltip(group, g, column);
        return tip.isEmpty() ? QVariant() : tip;
    }
    case Qt::ForegroundRole:
        if (isInput(column) && !uses(group, column))
            return QApplication::palette().color(QPalette::Disabled, QPalette::Text);
        if ((column == TensioneLed && group.forwardVoltage.empty()) ||
            (column == LedPerStringa && group.perString.empty()))
            return colours::greyedOn(QApplication::palette());
        if (column == DaUsare && allMatched(g))
            return colours::textOnLightGreen(QApplication::palette().color(QPalette::Text));
        if (marked(g, column))
            return colours::textOnFill(QApplication::palette().color(QPalette::Text), colours::lightAmber);
        return {};
    case Qt::BackgroundRole:
        if (isInput(column) && !uses(group, column))
            return QApplication::palette().color(QPalette::Window);
        if (column == DaUsare && g.possible() && allMatched(g))
            return colours::resolve(colours::lightGreen, QApplication::palette());
        if (marked(g, column))
            return colours::resolve(colours::lightAmber, QApplication::palette());
        return {};
    case Qt::DecorationRole:
        if (column == Avvisi && (!g.possible() || !g.notices.empty() || !g.rangeNotices.empty())) {
            return noticeIcon(g.possible());
        }
        return {};
    case Qt::TextAlignmentRole: return QVariant::fromValue(info(column).alignment);
    case SpansRole: return column == reasonSpan().first && !g.possible();
    case BandsRole:
        if (column == Bande && g.possible()) {
            BandsCell cell;
            for (const StringResult& s : g.resistors())
                cell.drawings.push_back(s.bands);
            return QVariant::fromValue(cell);
        }
        return {};
    default: return {};
    }
}

bool PlanModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const std::optional<PlanField> input = fieldOf(index.column());
    if (!input)
        return false;
    const PlanField field = *input;
    const QString held = heldTo(value.toString(), field == PlanField::GroupName ? maxNameBytes : maxTextBytes);
    const std::string typed = held.toStdString();
    if ((field == PlanField::GroupColour && !ledColourNamed(typed)) ||
        (field == PlanField::GroupKindName && !groupKindNamed(typed)))
        return false;
    document_->editText(field, index.row(), held);
    return true;
}
