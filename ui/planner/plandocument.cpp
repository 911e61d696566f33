#include "ui/planner/plandocument.h"

#include <QFileInfo>
#include <QSettings>
#include <QUndoStack>
#include <algorithm>
#include <future>
#include <system_error>

#include "core/controller/board.h"
#include "core/planner/plan_file.h"
#include "core/planner/plan_list.h"
#include "core/planner/plan_result.h"
#include "ui/drawer/drawerwindow.h"
#include "ui/planner/plancommands.h"
#include "ui/planner/recentplans.h"
#include "ui/shared/utf8.h"

namespace {

// The text a field names, in a plan that may be const.
template <class P>
auto* supplyText(P& plan, PlanField field)
{
    using Text = decltype(&plan.supply.voltage);
    switch (field) {
    case PlanField::SupplyVoltage: return &plan.supply.voltage;
    case PlanField::SupplyRating: return &plan.supply.ratingMa;
    case PlanField::SupplyCapacity: return &plan.supply.capacityMah;
    case PlanField::EveningHours: return &plan.eveningHours;
    case PlanField::WireDrop: return &plan.wireDropPercent;
    case PlanField::SupplyNoLoad: return &plan.supply.noLoadVoltage;
    case PlanField::SupplyKeepOn: return &plan.supply.keepOnMa;
    case PlanField::SupplyMinimumLoad: return &plan.supply.minimumLoadW;
    case PlanField::CycleMinutes: return &plan.cycleMinutes;
    default: return Text(nullptr);
    }
}

template <class G>
auto* groupText(G& group, PlanField field)
{
    using Text = decltype(&group.name);
    switch (field) {
    case PlanField::GroupName: return &group.name;
    case PlanField::GroupForwardVoltage: return &group.forwardVoltage;
    case PlanField::GroupCurrent: return &group.currentMa;
    case PlanField::GroupCount: return &group.count;
    case PlanField::GroupPerString: return &group.perString;
    case PlanField::GroupRatedVoltage: return &group.ratedVoltage;
    case PlanField::GroupLength: return &group.lengthCm;
    case PlanField::GroupSegment: return &group.segmentCm;
    case PlanField::GroupWattsPerMetre: return &group.wattsPerMetre;
    case PlanField::GroupOutput: return &group.output;
    case PlanField::GroupWireLength: return &group.wireLengthM;
    case PlanField::GroupWireSection: return &group.wireSection;
    case PlanField::GroupOffset: return &group.offsetSeconds;
    case PlanField::GroupFade: return &group.fadeSeconds;
    case PlanField::GroupEventFrom: return &group.eventFromPercent;
    case PlanField::GroupEventTo: return &group.eventToPercent;
    case PlanField::GroupOutput2: return &group.output2;
    default: return Text(nullptr);
    }
}

template <class P>
auto* phaseText(P& phase, PlanField field)
{
    return field == PlanField::PhaseName ? &phase.name
           : field == PlanField::PhaseShare ? &phase.sharePercent
                                            : &phase.transitionSeconds;
}

// What the step is called in Annulla and Ripeti.
QString stepName(PlanField field)
{
    switch (field) {
    case PlanField::SupplyVoltage: return QStringLiteral("Tensione");
    case PlanField::SupplyRating: return QStringLiteral("Corrente nominale");
    case PlanField::SupplyCapacity: return QStringLiteral("Capacità");
    case PlanField::EveningHours: return QStringLiteral("Ore per sera");
    case PlanField::SupplyNoLoad: return QStringLiteral("Tensione misurata a vuoto");
    case PlanField::SupplyKeepOn: return QStringLiteral("Corrente minima del power bank");
    case PlanField::SupplyMinimumLoad: return QStringLiteral("Carico minimo");
    case PlanField::GroupName: return QStringLiteral("Nome del gruppo");
    case PlanField::GroupColour: return QStringLiteral("Colore del gruppo");
    case PlanField::GroupForwardVoltage: return QStringLiteral("Tensione LED");
    case PlanField::GroupCurrent: return QStringLiteral("Corrente del gruppo");
    case PlanField::GroupCount: return QStringLiteral("Numero di LED");
    case PlanField::GroupPerString: return QStringLiteral("LED per stringa");
    case PlanField::RailVoltage: return QStringLiteral("Tensione della linea");
    case PlanField::RailEfficiency: return QStringLiteral("Rendimento della linea");
    case PlanField::PhaseName: return QStringLiteral("Nome della fase");
    case PlanField::PhaseShare: return QStringLiteral("Durata della fase");
    case PlanField::GroupKindName: return QStringLiteral("Tipo del gruppo");
    case PlanField::GroupRatedVoltage: return QStringLiteral("Tensione nominale");
    case PlanField::GroupLength: return QStringLiteral("Lunghezza della striscia");
    case PlanField::GroupSegment: return QStringLiteral("Lunghezza del segmento");
    case PlanField::GroupWattsPerMetre: return QStringLiteral("Watt per metro");
    case PlanField::GroupOutput: return QStringLiteral("Uscita del controllore");
    case PlanField::GroupLimitName: return QStringLiteral("Limite dell'uscita");
    case PlanField::WireDrop: return QStringLiteral("Caduta massima nei fili");
    case PlanField::GroupWireLength: return QStringLiteral("Lunghezza del filo");
    case PlanField::GroupWireSection: return QStringLiteral("Sezione del filo");
    case PlanField::CycleMinutes: return QStringLiteral("Durata del ciclo");
    case PlanField::BoardName: return QStringLiteral("Scheda del controllore");
    case PlanField::BoardFeedName: return QStringLiteral("Alimentazione della scheda");
    case PlanField::PhaseTransition: return QStringLiteral("Dissolvenza della fase");
    case PlanField::GroupEffectName: return QStringLiteral("Effetto del gruppo");
    case PlanField::GroupOffset: return QStringLiteral("Ritardo del gruppo");
    case PlanField::GroupFade: return QStringLiteral("Dissolvenza del gruppo");
    case PlanField::GroupEventFrom: return QStringLiteral("Accensione dell'evento");
    case PlanField::GroupEventTo: return QStringLiteral("Spegnimento dell'evento");
    case PlanField::GroupOutput2: return QStringLiteral("Seconda uscita del controllore");
    }
    return {};
}

// A choice that is written as a name: only a name on the list is taken.
bool namesAChoice(PlanField field, const std::string& text)
{
    switch (field) {
    case PlanField::GroupColour: return ledColourNamed(text).has_value();
    case PlanField::GroupKindName: return groupKindNamed(text).has_value();
    case PlanField::GroupLimitName: return outputLimitNamed(text).has_value();
    case PlanField::GroupEffectName: return controller::effectNamed(text).has_value();
    case PlanField::BoardName: return controller::boardNamed(text).has_value();
    case PlanField::BoardFeedName: return controller::boardFeedNamed(text).has_value();
    default: return true;
    }
}

}  // namespace

std::string writtenWith(std::string_view figure, const QString& separator)
{
    std::string text(figure);
    if (separator.size() == 1 && separator.front().unicode() < 128)
        for (char& c : text)
            if (c == '.')
                c = separator.front().toLatin1();
    return text;
}

GroupCycle cycleOf(const Group& group) { return {group.always, group.phases}; }

PlanDocument::PlanDocument(QString decimalSeparator, QObject* parent)
    : QObject(parent), separator_(std::move(decimalSeparator)), undo_(new QUndoStack(this))
{
    drawer_ = drawerEntries(*programSettings());
    result_ = computePlan(plan_, separator_.toStdString());
    // The drawer is edited in its own window: every row's choice follows.
    connect(&drawerChanges(), &DrawerChanges::changed, this, [this] {
        drawer_ = drawerEntries(*programSettings());
        recompute(Part::Supply, -1);
    });
}

ShoppingList PlanDocument::shoppingList() const
{
    return shoppingListWithDrawer(plan_, result_, drawerChoices_, separator_.toStdString());
}

void PlanDocument::reset(Plan plan, const QString& path, const PlanFileStamp& stamp)
{
    emit aboutToChange(Part::Whole);
    plan_ = std::move(plan);
    saved_ = plan_;
    undo_->clear();
    const QString absolute = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    const bool moved = absolute != path_;
    path_ = absolute;
    stamp_ = stamp;
    recompute(Part::Whole, -1);
    if (moved)
        emit filePathChanged(path_);
}

void PlanDocument::markSaved(const QString& path, const PlanFileStamp& stamp)
{
    saved_ = plan_;
    stamp_ = stamp;
    undo_->setClean();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (absolute != path_) {
        path_ = absolute;
        emit filePathChanged(path_);
    }
    if (wasModified_) {
        wasModified_ = false;
        emit modifiedChanged(false);
    }
}

std::string PlanDocument::text(PlanField field, int row) const
{
    if (isRailField(field)) {
        if (row < 0 || row >= int(plan_.rails.size()))
            return {};
        const Rail& rail = plan_.rails[std::size_t(row)];
        return field == PlanField::RailVoltage ? rail.voltage : rail.efficiencyPercent;
    }
    if (isPhaseField(field)) {
        if (row < 0 || row >= int(plan_.phases.size()))
            return {};
        const Phase& phase = plan_.phases[std::size_t(row)];
        return *phaseText(phase, field);
    }
    if (field == PlanField::BoardName)
        return std::string(controller::boardInfo(plan_.board).name);
    if (field == PlanField::BoardFeedName)
        return std::string(controller::boardFeedInfo(plan_.boardFeed).name);
    if (!isGroupField(field))
        return *supplyText(plan_, field);
    if (row < 0 || row >= int(plan_.groups.size()))
        return {};
    const Group& group = plan_.groups[std::size_t(row)];
    switch (field) {
    case PlanField::GroupColour: return std::string(ledColourInfo(group.colour).name);
    case PlanField::GroupKindName: return std::string(groupKindInfo(group.kind).name);
    case PlanField::GroupLimitName: return std::string(outputLimitInfo(group.outputLimit).name);
    case PlanField::GroupEffectName: return std::string(controller::effectInfo(group.effect).name);
    default: return *groupText(group, field);
    }
}

void PlanDocument::editText(PlanField field, int row, const QString& text)
{
    if (isGroupField(field) && (row < 0 || row >= int(plan_.groups.size())))
        return;
    if (isPhaseField(field) && (row < 0 || row >= int(plan_.phases.size())))
        return;
    if (isRailField(field) && (row < 0 || row >= int(plan_.rails.size())))
        return;
    std::string typed = text.toStdString();
    if (!namesAChoice(field, typed))
        return;
    std::string before = this->text(field, row);
    if (typed == before)
        return;
    QString name = stepName(field);
    const Group* group = isGroupField(field) ? &plan_.groups[std::size_t(row)] : nullptr;
    // A flickering LED's figure is the most it takes: the step says so, as its box does.
    if (field == PlanField::GroupRatedVoltage && !figureName(group->kind, GroupFigure::RatedVoltage).empty())
        name = qtext(figureName(group->kind, GroupFigure::RatedVoltage));
    // A group made a flickering LED starts from the usual most it takes,
    // in the same step, rather than from nothing.
    std::string usual;
    const std::optional<GroupKind> made = field == PlanField::GroupKindName ? groupKindNamed(typed) : std::nullopt;
    if (made && groupKindInfo(*made).ratedIsHighest && group->ratedVoltage.empty())
        for (const PartPreset& preset : partPresets())
            if (preset.kind == *made && usual.empty())
                usual = writtenWith(preset.ratedVoltage, separator_);
    if (usual.empty()) {
        undo_->push(new TextCommand(this, field, row, std::move(before), std::move(typed), name));
        return;
    }
    undo_->beginMacro(name);
    undo_->push(new TextCommand(this, field, row, std::move(before), std::move(typed), name));
    undo_->push(new TextCommand(this, PlanField::GroupRatedVoltage, row, {}, usual, name));
    undo_->endMacro();
}

void PlanDocument::editSupplyKind(SupplyKind kind)
{
    Supply next = plan_.supply;
    next.kind = kind;
    editSupply(next, QStringLiteral("Tipo di alimentazione"));
}

void PlanDocument::editSupplyChemistry(Chemistry chemistry)
{
    Supply next = plan_.supply;
    next.chemistry = chemistry;
    editSupply(next, QStringLiteral("Pile della batteria"));
}

void PlanDocument::editSupplyBridge(bool bridge)
{
    Supply next = plan_.supply;
    next.bridge = bridge;
    editSupply(next, QStringLiteral("Ponte raddrizzatore"));
}

void PlanDocument::editSupply(const Supply& supply, const QString& what)
{
    if (supply != plan_.supply)
        undo_->push(new SupplyCommand(this, plan_.supply, supply, what));
}

void PlanDocument::addGroup(int row, const Group& group, const QString& what)
{
    if (plan_.groups.size() >= maxGroups)
        return;
    auto* step = new GroupCommand(this, GroupCommand::Add, std::clamp(row, 0, int(plan_.groups.size())), group);
    if (!what.isEmpty())
        step->setText(what);
    undo_->push(step);
}

void PlanDocument::removeGroup(int row)
{
    if (row >= 0 && row < int(plan_.groups.size()))
        undo_->push(new GroupCommand(this, GroupCommand::Remove, row, plan_.groups[std::size_t(row)]));
}

void PlanDocument::moveGroup(int from, int to)
{
    const int rows = int(plan_.groups.size());
    if (from != to && from >= 0 && to >= 0 && from < rows && to < rows)
        undo_->push(new MoveCommand(this, from, to));
}

void PlanDocument::applyText(PlanField field, int row, const std::string& text)
{
    if (isRailField(field)) {
        Rail& rail = plan_.rails.at(std::size_t(row));
        (field == PlanField::RailVoltage ? rail.voltage : rail.efficiencyPercent) = text;
        recompute(Part::Supply, -1);
        return;
    }
    if (isPhaseField(field)) {
        *phaseText(plan_.phases.at(std::size_t(row)), field) = text;
        recompute(Part::Supply, -1);
        return;
    }
    if (field == PlanField::BoardName || field == PlanField::BoardFeedName) {
        if (field == PlanField::BoardName)
            plan_.board = controller::boardNamed(text).value_or(plan_.board);
        else
            plan_.boardFeed = controller::boardFeedNamed(text).value_or(plan_.boardFeed);
        recompute(Part::Supply, -1);
        return;
    }
    if (!isGroupField(field)) {
        *supplyText(plan_, field) = text;
        // The evening's hours reach no group's results.
        recompute(field == PlanField::EveningHours ? Part::Totals : Part::Supply, -1);
        return;
    }
    Group& group = plan_.groups.at(std::size_t(row));
    switch (field) {
    case PlanField::GroupColour: group.colour = ledColourNamed(text).value_or(group.colour); break;
    case PlanField::GroupKindName: group.kind = groupKindNamed(text).value_or(group.kind); break;
    case PlanField::GroupLimitName: group.outputLimit = outputLimitNamed(text).value_or(group.outputLimit); break;
    case PlanField::GroupEffectName: group.effect = controller::effectNamed(text).value_or(group.effect); break;
    default: *groupText(group, field) = text; break;
    }
    recompute(Part::Group, row);
}

void PlanDocument::applySupply(const Supply& supply)
{
    plan_.supply = supply;
    recompute(Part::Supply, -1);
}

void PlanDocument::applyInsert(int row, const Group& group)
{
    emit groupAboutToBeInserted(row);
    plan_.groups.insert(plan_.groups.begin() + row, group);
    recompute(Part::Groups, row);
}

void PlanDocument::applyRemove(int row)
{
    emit groupAboutToBeRemoved(row);
    plan_.groups.erase(plan_.groups.begin() + row);
    recompute(Part::Groups, row);
}

void PlanDocument::applyMove(int from, int to)
{
    emit groupAboutToBeMoved(from, to);
    Group moved = std::move(plan_.groups[std::size_t(from)]);
    plan_.groups.erase(plan_.groups.begin() + from);
    plan_.groups.insert(plan_.groups.begin() + to, std::move(moved));
    recompute(Part::Groups, to);
}

void PlanDocument::editCycle(int row, const GroupCycle& cycle, const QString& what)
{
    if (row < 0 || row >= int(plan_.groups.size()))
        return;
    GroupCycle before = cycleOf(plan_.groups[std::size_t(row)]);
    if (before != cycle)
        undo_->push(new CycleCommand(this, row, std::move(before), cycle, what));
}

void PlanDocument::editGroupRail(int row, std::optional<std::size_t> rail)
{
    if (row < 0 || row >= int(plan_.groups.size()) || (rail && *rail >= plan_.rails.size()))
        return;
    const std::optional<std::size_t> before = plan_.groups[std::size_t(row)].rail;
    if (before != rail)
        undo_->push(new GroupRailCommand(this, row, before, rail));
}

namespace {

// Every group whose feed differs between two plans of the same groups, as
// each of them has it.
std::vector<std::pair<int, std::optional<std::size_t>>> feedsOf(const Plan& plan, const Plan& other)
{
    std::vector<std::pair<int, std::optional<std::size_t>>> feeds;
    for (std::size_t g = 0; g < plan.groups.size(); ++g)
        if (plan.groups[g].rail != other.groups[g].rail)
            feeds.emplace_back(int(g), plan.groups[g].rail);
    return feeds;
}

// What a new line is at first: the first usual voltage no line has.
Rail newRail(const Plan& plan, const QString& separator)
{
    Rail rail{RailKind::Linear};
    for (const std::string_view v : {"5", "12", "9", "3.3"}) {
        const bool taken = std::any_of(plan.rails.begin(), plan.rails.end(),
                                       [&](const Rail& r) { return readPlanNumber(r.voltage) == readPlanNumber(v); });
        if (!taken) {
            rail.voltage = writtenWith(v, separator);
            break;
        }
    }
    return rail;
}

}  // namespace

void PlanDocument::addRail()
{
    if (plan_.rails.size() >= maxRails)
        return;
    RailSetup after{plan_.rails, {}};
    after.rails.push_back(newRail(plan_, separator_));
    undo_->push(new RailsCommand(this, RailSetup{plan_.rails, {}}, std::move(after), QStringLiteral("Aggiungi linea")));
}

QString PlanDocument::removeRail(int index)
{
    if (index < 0 || index >= int(plan_.rails.size()))
        return {};
    const std::string sep = separator_.toStdString();
    const QString said = qtext(railRemovalText(plan_, std::size_t(index), sep));
    const QString name = qtext(railName(plan_, std::size_t(index), sep));
    Plan after = plan_;
    ::removeRail(after, std::size_t(index));
    undo_->push(new RailsCommand(this, RailSetup{plan_.rails, feedsOf(plan_, after)},
                                 RailSetup{after.rails, feedsOf(after, plan_)},
                                 QStringLiteral("Togli la %1").arg(name.left(1).toLower() + name.mid(1))));
    return said;
}

void PlanDocument::editRailKind(int index, RailKind kind)
{
    if (index < 0 || index >= int(plan_.rails.size()) || plan_.rails[std::size_t(index)].kind == kind)
        return;
    RailSetup after{plan_.rails, {}};
    after.rails[std::size_t(index)].kind = kind;
    undo_->push(new RailsCommand(this, RailSetup{plan_.rails, {}}, std::move(after),
                                 QStringLiteral("Tipo della linea")));
}

void PlanDocument::addPhase(int at, const Phase& phase)
{
    if (plan_.phases.size() < maxPhases)
        undo_->push(new PhaseCommand(this, PhaseCommand::Add, std::clamp(at, 0, int(plan_.phases.size())), phase));
}

void PlanDocument::removePhase(int at)
{
    if (at >= 0 && at < int(plan_.phases.size()))
        undo_->push(new PhaseCommand(this, PhaseCommand::Remove, at, plan_.phases[std::size_t(at)]));
}

void PlanDocument::movePhase(int from, int to)
{
    const int count = int(plan_.phases.size());
    if (from != to && from >= 0 && to >= 0 && from < count && to < count)
        undo_->push(new PhaseMoveCommand(this, from, to));
}

void PlanDocument::applyCycle(int row, const GroupCycle& cycle)
{
    Group& group = plan_.groups.at(std::size_t(row));
    group.always = cycle.always;
    group.phases = cycle.phases;
    recompute(Part::Group, row);
}

void PlanDocument::applyGroupRail(int row, std::optional<std::size_t> rail)
{
    plan_.groups.at(std::size_t(row)).rail = rail;
    recompute(Part::Group, row);
}

void PlanDocument::applyRails(const RailSetup& setup)
{
    plan_.rails = setup.rails;
    for (const auto& [g, rail] : setup.feeds)
        plan_.groups.at(std::size_t(g)).rail = rail;
    recompute(Part::Supply, -1);
}

std::vector<std::pair<int, PhaseUse>> PlanDocument::phaseUsesAt(int at) const
{
    std::vector<std::pair<int, PhaseUse>> uses;
    for (std::size_t g = 0; g < plan_.groups.size(); ++g)
        if (plan_.groups[g].phases.size() > std::size_t(at))
            uses.emplace_back(int(g), plan_.groups[g].phases[std::size_t(at)]);
    return uses;
}

void PlanDocument::applyPhaseInsert(int at, const Phase& phase, const std::vector<std::pair<int, PhaseUse>>& uses)
{
    emit phaseAboutToBeInserted(at);
    plan_.phases.insert(plan_.phases.begin() + at, phase);
    for (const auto& [g, use] : uses) {
        auto& phases = plan_.groups.at(std::size_t(g)).phases;
        phases.insert(phases.begin() + std::min<std::ptrdiff_t>(at, std::ptrdiff_t(phases.size())), use);
    }
    recompute(Part::Supply, -1);
}

void PlanDocument::applyPhaseRemove(int at)
{
    emit phaseAboutToBeRemoved(at);
    plan_.phases.erase(plan_.phases.begin() + at);
    for (Group& group : plan_.groups)
        if (group.phases.size() > std::size_t(at))
            group.phases.erase(group.phases.begin() + at);
    recompute(Part::Supply, -1);
}

std::vector<std::pair<int, std::size_t>> PlanDocument::shortUses(int from, int to) const
{
    const std::size_t needed = std::size_t(std::max(from, to)) + 1;
    std::vector<std::pair<int, std::size_t>> sizes;
    for (std::size_t g = 0; g < plan_.groups.size(); ++g)
        if (plan_.groups[g].phases.size() < needed)
            sizes.emplace_back(int(g), plan_.groups[g].phases.size());
    return sizes;
}

namespace {

template <class T>
void moveWithin(std::vector<T>& items, int from, int to)
{
    T moved = std::move(items[std::size_t(from)]);
    items.erase(items.begin() + from);
    items.insert(items.begin() + to, std::move(moved));
}

}  // namespace

void PlanDocument::applyPhaseMove(int from, int to, const std::vector<std::pair<int, std::size_t>>& trimTo)
{
    emit phaseAboutToBeMoved(from, to);
    moveWithin(plan_.phases, from, to);
    const std::size_t needed = std::size_t(std::max(from, to)) + 1;
    for (Group& group : plan_.groups) {
        if (group.phases.size() < needed)
            group.phases.resize(needed);
        moveWithin(group.phases, from, to);
    }
    for (const auto& [g, size] : trimTo)
        plan_.groups.at(std::size_t(g)).phases.resize(size);
    recompute(Part::Supply, -1);
}

void PlanDocument::recompute(Part part, int row)
{
    // An edit of one group, or of what no group reads, leaves every other
    // group's results as they were: only that group and the totals are
    // worked out again.
    const std::string sep = separator_.toStdString();
    // A long plan opened is worked out on other threads while this one is
    // free for what the window will want of it anyway.
    constexpr std::size_t longPlan = 64;
    std::future<PlanResult> worked;
    if (part == Part::Whole && plan_.groups.size() >= longPlan) {
        try {
            worked = std::async(std::launch::async, [this, &sep] { return computePlan(plan_, sep); });
        } catch (const std::system_error&) {
        }
    }
    if (worked.valid()) {
        emit whileWorking();
        result_ = worked.get();
    } else if (part == Part::Group && row >= 0) {
        result_ = computePlan(plan_, sep, std::move(result_), std::size_t(row));
    } else if (part == Part::Totals) {
        result_ = computePlan(plan_, sep, std::move(result_), std::nullopt);
    } else {
        result_ = computePlan(plan_, sep);
    }
    drawerChoices_ = drawer_.empty() ? std::vector<std::vector<DrawerChoice>>()
                                     : chooseForPlan(plan_, result_, drawer_, separator_.toStdString());
    emit changed(part, part == Part::Group || part == Part::Groups ? row : -1);
    const bool modified = isModified();
    if (modified != wasModified_) {
        wasModified_ = modified;
        emit modifiedChanged(modified);
    }
}
