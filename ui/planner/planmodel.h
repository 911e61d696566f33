#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <functional>

#include "core/planner/plan.h"

// The groups of a plan as table rows: what the user typed in the first
// columns, editable in place, and what computePlan made of it after them.
// The model never changes the plan itself: an edit is handed to `onEdit` as
// the whole plan it would give, and the window, which keeps the undo
// history, gives the model the plan and result back.
class PlanModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        Nome,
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
        CorrenteReale,
        PotenzaReale,
        Avvisi,
        ColumnCount,
    };
    static constexpr int firstComputed = Stringhe;
    // The bands a cell of Bande draws, as a BandDrawing*, null for none.
    static constexpr int BandsRole = Qt::UserRole + 1;
    // True for the cell whose text, an impossible row's reason, runs on over
    // the computed cells after it.
    static constexpr int SpansRole = Qt::UserRole + 2;

    explicit PlanModel(QObject* parent = nullptr);

    std::function<void(const Plan&)> onEdit;

    void setPlan(const Plan& plan, const PlanResult& result);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    QVariant display(const Group& group, const GroupResult& result, int column) const;
    QString tooltip(const GroupResult& result, int column) const;
    QString separator() const;

    Plan plan_;
    PlanResult result_;
};

// The longest start of text that is at most `bytes` long in UTF-8, cut on a
// character boundary: what a cell or box keeps of a longer paste, so that
// every plan saved opens again.
QString heldTo(const QString& text, std::size_t bytes);
