// How the value core fits together
//
//   Module1     the E12 base values, the decade factors and `tabella`, their 96
//               products. Filled once by startupFill() while the calculator
//               window loads; read-only afterwards.
//   numtext     the only four conversions between numbers and text. Every
//               typed text goes through readNumber, every shown number through
//               signedText (grid labels) or displayText (result boxes).
//   series      computeSeries: four input texts -> resistor, E12 match, power
//               class and dissipated power, all as ready-to-show texts. It
//               scans `tabella`.
//   notice      seriesNotice and misreadingSentence: how the typed texts
//               were read, in Italian words, most serious first. They never
//               change a value; they say where a reading ("20mA" is 20 A)
//               probably differs from what the user meant.
//   colourcode  cellLabel writes a grid label from a table value;
//               decomposeLabel reads a label back into colour-code digits;
//               drawBands turns those into band picture numbers and box texts;
//               describeBand and describeDrawing say the bands in Italian
//               words, for screen readers and tooltips.
//   plan        the planner: a supply and groups of LEDs, each string's
//               resistor from computeSeries, the totals, the shopping list
//               and the .presepio file format.
//
// Nothing in core knows about windows: the windows hand over texts and the
// user's decimal separator, and get texts back.
#pragma once

#include "core/table/colourcode.h"
#include "core/shared/module1.h"
#include "core/calculator/notice.h"
#include "core/shared/numtext.h"
#include "core/planner/plan.h"
#include "core/calculator/series.h"
