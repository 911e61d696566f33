// How the value core fits together
//
//   Module1     the E12 base values, the decade factors and `tabella`, their 96
//               products, a constant made by the compiler.
//   numtext     the conversions between numbers and text. Every typed text
//               goes through the one scanner, scanNumber (value and where the
//               number ended): readNumber is it under the calculator's rules,
//               readPlanNumber under the planner's ("," is a point too). Every
//               shown number goes through signedText (grid labels) or
//               displayText (result boxes).
//   enumtable   the tables keyed by an enum (supply and group kinds,
//               chemistries, colours, output limits, rails): one row per
//               enumerator in its order, checked whole at compile time, and
//               a lookup that never falls back to another row.
//   series      computeSeries: four input texts -> resistor, E12 match, power
//               class and dissipated power, all as ready-to-show texts. It
//               scans `tabella`.
//   notice      readingSentence, for the calculator's boxes and the
//               planner's cells alike (one Unit, one ReadingRules), and
//               seriesNotice: how the typed texts were read, in Italian words,
//               most serious first. They never change a value; they say where
//               a reading ("20mA" is 20 A) probably differs from what the
//               user meant.
//   colourcode  cellLabel writes a grid label from a table value;
//               decomposeLabel reads a label back into colour-code digits;
//               drawBands turns those into band picture numbers and box texts;
//               describeBand and describeDrawing say the bands in Italian
//               words, for screen readers and tooltips.
//   plan        the planner: a supply and groups read the Italian way (LEDs
//               with resistors, each string's resistor from computeSeries
//               on the values read, or ready-made parts checked against the
//               voltage that feeds them), an optional second rail, the
//               notices of implausible values, the totals, the phases of
//               the cycle (plan_cycle: the current of each, the worst one
//               the adapter is sized for, the average a battery lasts by,
//               the rail's heat, the controller's rows). Its headers
//               follow its concerns: the model and its rules (plan.h), the
//               results (plan_result.h), the shopping list (plan_list.h) and
//               the .presepio file format (plan_file.h); a caller includes
//               the ones it uses, this header none of them.
//   controller  the cycle on an Arduino board (core/controller/program.h):
//               boards, drivers and effects as tables, the program of every
//               output in time and its timeline, the limits and the board's
//               feed, "Proponi uscite", and the sketch the IDE uploads.
//
// Nothing in core knows about windows: the windows hand over texts and the
// user's decimal separator, and get texts back.
#pragma once

#include "core/table/colourcode.h"
#include "core/shared/module1.h"
#include "core/calculator/notice.h"
#include "core/shared/numtext.h"
#include "core/calculator/series.h"
