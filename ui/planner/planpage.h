#pragma once

#include <QDate>
#include <QRectF>
#include <QString>
#include <QStringView>
#include <optional>

#include "core/planner/plan.h"
#include "core/planner/plan_list.h"
#include "core/planner/plan_result.h"
#include "core/resistors/drawer.h"

class QWidget;

class QPainter;
class QPrinter;

// The plan on paper: a title with the plan's name and the day, the supply with its real range, its verdict
// and its main fuse, the groups' table with each string's current at the
// supply's ends, the totals, the evening on a battery drawn over its hours,
// the shopping list with each resistor's bands in words (and the fuses and
// wires), the safety lines, and every group's schematic (or why it cannot be
// lit), three to a row. Sizes are physical (millimetres of the
// painter's device), so a page reads the same on paper, in a PDF and on
// screen; a normal scene fits one A4 page, and a longer table goes on to
// further pages, its header repeated, rather than past the page's edge.

// What the user's drawer gives each group's strings, kind by kind, as the
// document works it out; empty for no drawer, and the page is as before.
using PageDrawer = std::vector<std::vector<DrawerChoice>>;

// What the page says of the plan besides its contents, under the title and
// at the foot of each page: its file's name, or "Senza nome" for a plan
// never saved, and the day it is printed, in Italian.
struct PageLabel {
    QString name;
    QDate date;
};
// The label of the plan in this file ("" for none), on this day.
PageLabel pageLabel(const QString& filePath, QDate date = QDate::currentDate());
// "2 gennaio 2027".
QString italianDate(QDate date);

// How many pages the plan takes on pages of this size.
int planPageCount(QPainter& painter, const QRectF& page, const Plan& plan, const PlanResult& result,
                  const ShoppingList& list, QStringView decimalSeparator, const PageLabel& label,
                  const PageDrawer& drawer = {});

// Draws page `pageIndex` (from 0) inside `page`, in the painter's coordinates.
void paintPlanPage(QPainter& painter, const QRectF& page, const Plan& plan, const PlanResult& result,
                   const ShoppingList& list, QStringView decimalSeparator, const PageLabel& label,
                   int pageIndex = 0, const PageDrawer& drawer = {});

// Writes the plan as an A4 PDF, whole or not at all (as saveWhole does):
// empty on success, else why not, in Italian.
QString savePlanPdf(const QString& path, const Plan& plan, const PlanResult& result, const ShoppingList& list,
                    QStringView decimalSeparator, const PageLabel& label, const PageDrawer& drawer = {});

// Prints every page on the printer as the print dialog left it; false when
// the printer could not be started or failed.
bool printPlan(QPrinter& printer, const Plan& plan, const PlanResult& result, const ShoppingList& list,
               QStringView decimalSeparator, const PageLabel& label, const PageDrawer& drawer = {});

// Shows the print dialog for a document of that name, A4 to start with, and
// prints there: empty when the user cancelled, else whether it printed.
std::optional<bool> printPlanAsked(QWidget* parent, const QString& docName, const Plan& plan,
                                   const PlanResult& result, const ShoppingList& list, QStringView decimalSeparator,
                                   const PageLabel& label, const PageDrawer& drawer = {});
