#pragma once

// Writing a plan's Arduino sketch to disk: the core makes the folder's name
// and the text (core/controller/sketch.h), this makes the folder and writes
// NAME.ino atomically. The window's Esporta sketch Arduino and the command
// line's --sketch both come here.

#include <QString>

#include "core/planner/plan.h"
#include "core/planner/plan_result.h"

struct SketchSaved {
    QString error;  // the planner's message when nothing was written; empty when written
    QString path;   // the NAME.ino written
};

// The sketch of `plan`, named after planName (the plan's file without its
// extension, or "presepio"), in a folder of its name made inside `folder`.
SketchSaved saveSketch(const QString& folder, const Plan& plan, const PlanResult& result,
                       const QString& decimalSeparator, const QString& planName);
