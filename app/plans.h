#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <vector>

class Form1;
class Form4;

// Opens a planner window for each plan, in the order given: the first is the
// calculator's own planner (its Progetto menu brings it forward), each other
// a window of its own, set a little apart so that none hides another. A plan
// that cannot be read is refused in its window with the planner's message,
// as when it is opened from the menu. The windows besides the calculator's
// are returned; they delete themselves when closed.
std::vector<QPointer<Form4>> openPlans(Form1& calculator, const QStringList& plans);

// The plan in the file `plan`, computed as its window computes it and
// written to `pdf` as its Salva PDF writes it. `error` is empty when the
// PDF is written, else the planner's own message (a plan refused, a PDF that
// cannot be saved there); `notices` says what was clamped in a plan read.
struct PdfWritten {
    QString error;
    QStringList notices;
};
PdfWritten writePlanPdf(const QString& pdf, const QString& plan);

// The plan in the file `plan`, as its window computes it, exported as the
// Arduino sketch its Esporta sketch Arduino writes: the folder NAME, named
// after the plan's file, made in `folder`, holding NAME.ino. `error` is
// empty when it is written, else the planner's own message (a plan refused,
// its controller's faults, a folder that cannot be written); `path` is the
// sketch written.
struct SketchWritten {
    QString error;
    QStringList notices;
    QString path;
};
SketchWritten writePlanSketch(const QString& folder, const QString& plan);
