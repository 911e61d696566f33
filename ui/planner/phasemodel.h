#pragma once

#include <QAbstractTableModel>

#include "core/controller/program.h"
#include "ui/planner/plandocument.h"

// The plan's phases as table rows, in the cycle's order: each phase's name,
// its share of the cycle in percent and the time that gives it, and its
// transition in seconds (blank for the default, which shows greyed); the
// name, the share and the transition are edited in place as one step of
// the document's history. A transition the core holds or refuses carries
// a sign and the core's sentence. Phases come, go and move with the
// document's row signals, so that a view keeps its current phase.
class PhaseModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Name, Share, Length, Transition, ColumnCount };
    // What a blank cell stands for, for its editor's placeholder.
    static constexpr int PlaceholderRole = Qt::UserRole + 1;

    explicit PhaseModel(PlanDocument* document, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // The cycle in time, as the core works it out from the plan.
    const controller::Program& times() const { return times_; }

private:
    void retime();

    PlanDocument* document_;
    controller::Program times_;
    enum class Pending { None, Reset, Insert, Remove, Move };
    Pending pending_ = Pending::None;
};
