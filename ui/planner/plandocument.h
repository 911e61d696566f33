#pragma once

#include <QObject>
#include <QString>

#include "core/planner/plan.h"
#include "ui/planner/planfile.h"

class QUndoStack;

// One text of a plan that the user types: a supply box or a group's cell.
enum class PlanField {
    SupplyVoltage,
    SupplyRating,
    SupplyCapacity,
    EveningHours,
    GroupName,
    GroupColour,  // the colour's name, as ledColourNamed reads it
    GroupForwardVoltage,
    GroupCurrent,
    GroupCount,
    GroupPerString,
};

constexpr bool isGroupField(PlanField field) { return field >= PlanField::GroupName; }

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
        Supply,  // the supply or the evening: every row's results and the totals
        Group,   // one group's input: its row's results and the totals
        Groups,  // groups added, removed or moved: the rows themselves
        Whole,   // a new or opened plan
    };
    Q_ENUM(Part)

    explicit PlanDocument(QString decimalSeparator, QObject* parent = nullptr);

    const Plan& plan() const { return plan_; }
    const PlanResult& result() const { return result_; }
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
    void reset(const Plan& plan, const QString& path = {}, const PlanFileStamp& stamp = {});
    // The plan is now in this file.
    void markSaved(const QString& path, const PlanFileStamp& stamp);

    // The text as typed (held to the file's limits by the caller); row is
    // the group for a group's field and is ignored for the supply's.
    void editText(PlanField field, int row, const QString& text);
    void editSupplyKind(SupplyKind kind);
    // A preset: kind, voltage and, for a battery, its capacity at once.
    void editSupply(const Supply& supply, const QString& what);
    void addGroup(int row, const Group& group);
    void removeGroup(int row);
    void moveGroup(int from, int to);

    // What the edits do, without a step of the history.
    std::string text(PlanField field, int row) const;
    void applyText(PlanField field, int row, const std::string& text);
    void applySupply(const Supply& supply);
    void applyInsert(int row, const Group& group);
    void applyRemove(int row);
    void applyMove(int from, int to);

signals:
    // Before rows come or go (Groups, Whole), so that a model can say so.
    void aboutToChange(PlanDocument::Part part);
    // After every change. row: the group edited (Group), the row a group
    // was added at, taken from or moved to (Groups), else -1.
    void changed(PlanDocument::Part part, int row);
    void modifiedChanged(bool modified);
    void filePathChanged(const QString& path);

private:
    void recompute(Part part, int row);

    Plan plan_;
    Plan saved_;
    PlanResult result_;
    QString separator_;
    QString path_;
    PlanFileStamp stamp_;
    bool wasModified_ = false;
    QUndoStack* undo_ = nullptr;
};
