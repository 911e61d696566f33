#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "core/planner/plan_list.h"
#include "ui/planner/plandocument.h"

class QLabel;
class QPushButton;
class QTableWidget;

// "Lista della spesa": what to buy for the plan, one row per item, with
// commands to copy it as plain text, print the plan's page and save it as
// PDF. It follows its plan document, and closes when the document goes.
// Closing it deletes it.
class ShoppingListWindow : public QWidget {
    Q_OBJECT
public:
    explicit ShoppingListWindow(const PlanDocument* document, QWidget* parent = nullptr);

    // Asks where to save the PDF; a save dialog unless replaced (an empty
    // answer means the user cancelled).
    using PathChooser = std::function<QString(QWidget* parent, const QString& suggested)>;
    void setPdfPathChooser(PathChooser chooser);

    void copyToClipboard();
    void print();
    void savePdf();

private:
    void showList();
    void report(const QString& text);

    QPointer<const PlanDocument> document_;
    ShoppingList list_;
    PathChooser choosePdfPath_;

    QTableWidget* grdLista = nullptr;
    QPushButton* cmdCopia = nullptr;
    QPushButton* cmdStampa = nullptr;
    QPushButton* cmdSalvaPdf = nullptr;
    QLabel* lblEsito = nullptr;
};
