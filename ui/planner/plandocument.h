#pragma once

#include <QObject>
#include <QString>

#include "core/planner/plan.h"
#include "core/planner/plan_list.h"
#include "core/planner/plan_result.h"
#include "core/resistors/drawer.h"
#include "ui/planner/planfile.h"

class QUndoStack;

// One text of a plan that the user types: a supply box, the rail's, a
// phase's, or a group's cell or detail.
enum class PlanField {
    SupplyVoltage,
    SupplyRating,
    SupplyCapacity,
    EveningHours,
    RailVoltage,
    RailEfficiency,
    WireDrop,    // the most a group's wire may drop, percent
    SupplyNoLoad,       // the voltage measured with nothing connected
    SupplyKeepOn,       // a power bank's keep-on current, mA
    SupplyMinimumLoad,  // an electronic transformer's least load, W
    CycleMinutes,       // the cycle's length
    BoardName,          // the controller's board, as boardNamed reads it
    BoardFeedName,      // how the board is fed, as boardFeedNamed reads it
    PhaseName,   // row: the phase
    PhaseShare,
    PhaseTransition,  // the fade into it, seconds; blank for the default
    GroupName,
    GroupColour,  // the colour's name, as ledColourNamed reads it
    GroupForwardVoltage,
    GroupCurrent,
    GroupCount,
    GroupPerString,
    GroupKindName,  // the kind's name, as groupKindNamed reads it
    GroupRatedVoltage,
    GroupLength,
    GroupSegment,
    GroupWattsPerMetre,
    GroupOutput,
    GroupLimitName,  // the output limit's name, as outputLimitNamed reads it
    GroupWireLength,
    GroupWireSection,
    GroupEffectName,  // the effect's name, as effectNamed reads it
    GroupOffset,      // seconds into each phase
    GroupFade,        // its own fade, seconds
    GroupEventFrom,   // percent of each phase it is lit in
    GroupEventTo,
    GroupOutput2,     // a fire's second output
};

constexpr bool isGroupField(PlanField field) { return field >= PlanField::GroupName; }
constexpr bool isPhaseField(PlanField field)
{
    return field == PlanField::PhaseName || field == PlanField::PhaseShare || field == PlanField::PhaseTransition;
}
// A choice from a list, committed once per choice: it never merges.
constexpr bool isChoiceField(PlanField field)
{
    return field == PlanField::BoardName || field == PlanField::BoardFeedName || field == PlanField::GroupColour ||
           field == PlanField::GroupKindName || field == PlanField::GroupLimitName || field == PlanField::GroupEffectName;
}
// A rail's figures: its row is its index in the plan's rails.
constexpr bool isRailField(PlanField field) { return field == PlanField::RailVoltage || field == PlanField::RailEfficiency; }
// The fields of one of several: a group, a phase or a rail.
constexpr bool takesRow(PlanField field) { return isGroupField(field) || isPhaseField(field) || isRailField(field); }

// The rails of a plan and the groups whose feed a step changes: each
// group's index and the rail it is on (empty: the supply).
struct RailSetup {
    std::vector<Rail> rails;
    std::vector<std::pair<int, std::optional<std::size_t>>> feeds;
    bool operator==(const RailSetup&) const = default;
};

// How a group takes part in the cycle: lit in every phase, or as its uses
// say (one per phase of the plan; a missing one is off).
struct GroupCycle {
    bool always = true;
    std::vector<PhaseUse> phases;
    bool operator==(const GroupCycle&) const = default;
};
GroupCycle cycleOf(const Group& group);

// A figure of the program's own tables ("5.5") as the planner writes the
// user's numbers: with their decimal separator.
std::string writtenWith(std::string_view figure, const QString& separator);

// The plan on screen: what the user typed, what computePlan makes of it,
// its undo history, the file it came from and whether it differs from that
// file. Every view (the table, the totals, the shopping list, the printed
// page) reads the plan from here, and hears of each change from `changed`.
//
// A view changes the plan with the edit functions: each becomes one step of
// the undo history. The apply functions change it without a step; the undo
// commands call them, and nothing else should.
class PlanDocument : public QObject {
    Q_OBJECT
public:
    // What a change touched, so that a view redraws only that.
    enum class Part {
        Supply,  // the supply, the evening, the rail or the phases: every row's results and the totals
        Group,   // one group's input: its row's results and the totals
        Totals,  // what no group's results read (the evening's hours): the totals alone
        Groups,  // groups added, removed or moved: the rows themselves
        Whole,   // a new or opened plan
    };
    Q_ENUM(Part)

    explicit PlanDocument(QString decimalSeparator, QObject* parent = nullptr);

    const Plan& plan() const { return plan_; }
    const PlanResult& result() const { return result_; }
    // What the user's drawer (Il mio cassetto) gives each group's strings,
    // kind by kind; empty while the drawer is. The list buys the rest.
    const std::vector<std::vector<DrawerChoice>>& drawerChoices() const { return drawerChoices_; }
    ShoppingList shoppingList() const;
    QString decimalSeparator() const { return separator_; }
    QString filePath() const { return path_; }
    // What the file held when it was last read or written here, to tell
    // whether another window or program has written it since.
    const PlanFileStamp& fileStamp() const { return stamp_; }
    // The plan differs from the one last opened, saved or begun: an undo
    // back to it clears the mark, whichever way it got there.
    bool isModified() const { return plan_ != saved_; }
    QUndoStack* undoStack() const { return undo_; }

    // A new or opened plan: the history starts again and the plan counts
    // as saved (an empty path for one never saved).
    void reset(Plan plan, const QString& path = {}, const PlanFileStamp& stamp = {});
    // The plan is now in this file.
    void markSaved(const QString& path, const PlanFileStamp& stamp);

    // The text as typed (held to the file's limits by the caller); row is
    // the group for a group's field and is ignored for the supply's.
    void editText(PlanField field, int row, const QString& text);
    void editSupplyKind(SupplyKind kind);
    // A battery's cells (kept, unused, for the other kinds).
    void editSupplyChemistry(Chemistry chemistry);
    // Whether an alternating supply reaches the LEDs through a bridge.
    void editSupplyBridge(bool bridge);
    // A preset: kind, voltage and, for a battery, its capacity at once.
    void editSupply(const Supply& supply, const QString& what);
    // what: the step's name; empty for "Aggiungi gruppo".
    void addGroup(int row, const Group& group, const QString& what = {});
    void removeGroup(int row);
    void moveGroup(int from, int to);
    // The cycle of a group: "sempre", or a phase's check or brightness.
    void editCycle(int row, const GroupCycle& cycle, const QString& what);
    // What feeds a group: one of the plan's rails, or the supply (empty).
    void editGroupRail(int row, std::optional<std::size_t> rail);
    // A rail added after the others (at most maxRails), taken away (its
    // groups back on the supply: the sentence that says so is handed
    // back, empty when none was on it), or given another kind. Its texts go
    // through editText, its index as the row.
    void addRail();
    QString removeRail(int index);
    void editRailKind(int index, RailKind kind);
    // A phase added at, taken from or moved within the cycle; every
    // group's use of the phases follows it.
    void addPhase(int at, const Phase& phase);
    void removePhase(int at);
    void movePhase(int from, int to);

    // What the edits do, without a step of the history.
    std::string text(PlanField field, int row) const;
    void applyText(PlanField field, int row, const std::string& text);
    void applySupply(const Supply& supply);
    void applyInsert(int row, const Group& group);
    void applyRemove(int row);
    void applyMove(int from, int to);
    void applyCycle(int row, const GroupCycle& cycle);
    void applyGroupRail(int row, std::optional<std::size_t> rail);
    void applyRails(const RailSetup& setup);
    // uses: the entries to put back at `at`, by group; a new phase gives an
    // "off" entry to every group whose uses reach past it.
    void applyPhaseInsert(int at, const Phase& phase, const std::vector<std::pair<int, PhaseUse>>& uses);
    // The uses taken out with it, by group.
    std::vector<std::pair<int, PhaseUse>> phaseUsesAt(int at) const;
    void applyPhaseRemove(int at);
    // Groups whose uses stop short of the phases moved are filled with "off"
    // first; trimTo gives such groups their length back.
    std::vector<std::pair<int, std::size_t>> shortUses(int from, int to) const;
    void applyPhaseMove(int from, int to, const std::vector<std::pair<int, std::size_t>>& trimTo = {});

signals:
    // Before a new or opened plan replaces every row (Whole).
    void aboutToChange(PlanDocument::Part part);
    // Before one group comes, goes or moves (then changed(Groups, row)), so
    // that a model says so row by row and the views keep their selection.
    void groupAboutToBeInserted(int row);
    void groupAboutToBeRemoved(int row);
    void groupAboutToBeMoved(int from, int to);
    // The same for one phase (then changed(Supply)).
    void phaseAboutToBeInserted(int at);
    void phaseAboutToBeRemoved(int at);
    void phaseAboutToBeMoved(int from, int to);
    // After every change. row: the group edited (Group), the row a group
    // was added at, taken from or moved to (Groups), else -1.
    void changed(PlanDocument::Part part, int row);
    // While a long plan that replaced every row (Whole) is worked out on
    // other threads: the result is not there yet, and a view may get ready
    // meanwhile what such a plan's first paint is bound to need.
    void whileWorking();
    void modifiedChanged(bool modified);
    void filePathChanged(const QString& path);

private:
    void recompute(Part part, int row);

    Plan plan_;
    Plan saved_;
    PlanResult result_;
    std::vector<DrawerEntry> drawer_;
    std::vector<std::vector<DrawerChoice>> drawerChoices_;
    QString separator_;
    QString path_;
    PlanFileStamp stamp_;
    bool wasModified_ = false;
    QUndoStack* undo_ = nullptr;
};
