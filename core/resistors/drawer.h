#pragma once

// The drawer: the resistors a person owns, and the choice among them for
// each string of a plan.
//
// The drawer is kept as the texts typed ("4,7k", "4k7", "470R", "1M",
// "220 Ohm", each with an optional count: "20 × 4,7k", "4,7k x 20",
// "4,7k: 20"); readDrawer makes of them one entry per value. An
// assortment sold fills it with its values. chooseFromDrawer then takes,
// for one kind of string, an owned value or two in series or in parallel
// whose current stays in the safe band at the supply's ends, and counts
// what it used, so that the next string takes from what is left; the
// shopping list then buys only what the drawer lacks.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/planner/plan.h"
#include "core/planner/plan_list.h"
#include "core/planner/plan_result.h"

// A resistance as typed: "4,7k", "4.7k", "4k7", "470R", "R47", "1M", "1M5",
// "220 Ohm", "4,7 kΩ"; from leastSoldOhms to mostSoldOhms. An m is mega: nobody
// keeps milliohms in a drawer.
std::optional<double> readResistance(std::string_view text);
// What to say of a text that is no resistance: "«4,7,1» non è un valore: si
// scrive per esempio 4,7k, 4k7, 470R, 1M o 220 Ohm."
std::string resistanceHint(std::string_view text);

struct DrawerEntry {
    double ohms = 0;
    std::optional<int> count;  // empty: some, how many not said
};
inline constexpr int mostPieces = 100000;

struct EntryParse {
    std::optional<DrawerEntry> entry;
    std::string why;  // in Italian, when the text is no value
};
EntryParse readDrawerEntry(std::string_view text);

// "20 × 4,7 kOhm", or "4,7 kOhm" without a count: how the program writes
// an entry, and reads it back; every digit typed is kept ("4,702 kOhm").
std::string drawerEntryText(const DrawerEntry& entry, std::string_view decimalSeparator);

// The typed texts as one entry per value, ascending: counts of one value
// add up, and a value once typed without a count has no count. Texts that
// are no value are left out and listed.
struct DrawerRead {
    std::vector<DrawerEntry> entries;
    std::vector<std::string> unreadable;
    int beyondLimit = 0;  // lines past mostDrawerLines, not read
};
// More than any drawer holds: a damaged settings file cannot make the
// planner's choice slow.
inline constexpr std::size_t mostDrawerLines = 2000;
DrawerRead readDrawer(std::span<const std::string> texts);

// "30 valori, 600 pezzi"; "61 valori" when some have no count; "Il
// cassetto è vuoto."; then the lines not read: "Non letti: «boh».", and
// "Oltre le 2000 righe il resto non è letto."
std::string drawerSummary(const DrawerRead& drawer);

// The entries merged into those already there, by the same rule.
std::vector<DrawerEntry> mergeEntries(std::span<const DrawerEntry> into, std::span<const DrawerEntry> added);

// Assortments sold. E6, E12 and E24 from 10 Ohm to 1 MOhm, pieces not
// counted; "30 valori": the thirty values of the usual metal-film box, ten
// each; "600 pezzi": the same thirty values, twenty each.
enum class Assortment { E6, E12, E24, Valori30, Pezzi600 };
inline constexpr int assortmentCount = 5;
struct AssortmentInfo {
    Assortment assortment;
    std::string_view name;         // as the menu offers it
    std::string_view description;  // one sentence: what it holds
};
const AssortmentInfo& assortmentInfo(Assortment assortment);
std::vector<DrawerEntry> assortmentEntries(Assortment assortment);

// What one kind of string needs of its resistor: the volts across it at
// the supply's low, nominal and high end, the current asked, and how many
// alike strings take the same choice.
struct DrawerNeed {
    double dropLow = 0;
    double dropNominal = 0;
    double dropHigh = 0;
    double askedAmps = 0;
    int strings = 1;
};
// The need of a string the planner worked out.
DrawerNeed drawerNeed(const StringResult& s);

// The safe band: at the nominal voltage the current lies from
// leastShareOfAsked to mostShareOfAsked of the one asked (no more than an
// E12 match would give, and dimmer by less than a third); at the high end
// it stays at or under the LED's maximum (ledMaximumMa, or the current asked
// when higher); at the low end it is at least lowestPlausibleMa, unless no
// resistor of the band could keep it lit there. Each resistor is of the
// drawer's class, drawerRating: it must dissipate no more than that class
// carries at the high end; a pair shares the power.
inline constexpr double leastShareOfAsked = 0.7;
inline constexpr double mostShareOfAsked = 1.1;

enum class DrawerWiring { Single, Series, Parallel };

struct DrawerPick {
    DrawerWiring wiring = DrawerWiring::Single;
    double first = 0;
    double second = 0;      // 0 for a single resistor
    double total = 0;       // ohms the string sees
    double current = 0;     // amperes at the nominal voltage
    double currentLow = 0;
    double currentHigh = 0;
    std::string firstRating;   // the class each resistor needs at the high end
    std::string secondRating;  // "" for a single one
    int strings = 1;
    // Pieces to buy because the drawer has fewer than the strings need,
    // fewer than the strings' own resistors: value and count.
    std::vector<std::pair<double, int>> missing;
    std::string parts;   // "2 × 68 Ohm in serie"
    std::string text;    // "dal cassetto: 2 × 68 Ohm in serie"
    std::string detail;  // "17,6 mA (13,2–22,1 mA), 1/4 W ciascuna; mancano 1 × 68 Ohm"
};

struct DrawerChoice {
    std::optional<DrawerPick> pick;
    // When nothing owned will do: "nel cassetto niente fra 109 Ohm e 171 Ohm,
    // né da solo né in coppia", or that the values that would do heat or
    // are used up.
    std::string why;
};

// The drawer's resistors are the usual quarter-watt ones: the smallest class
// buyableRating gives.
inline constexpr std::string_view drawerRating = "1/4 W";

// Of the values and pairs in the band, one that needs nothing bought first,
// then one resistor before two, then the current nearest the one asked.
// Takes from `stock` what the pick uses; sorts it by value first if it is not.
DrawerChoice chooseFromDrawer(const DrawerNeed& need, std::vector<DrawerEntry>& stock,
                              std::string_view decimalSeparator);

// Every string of the plan, group by group and kind by kind as the result
// lists them, from one drawer; a group that cannot be lit or is no string of
// LEDs with resistors has no choices.
std::vector<std::vector<DrawerChoice>> chooseForPlan(const Plan& plan, const PlanResult& result,
                                                     std::span<const DrawerEntry> drawer,
                                                     std::string_view decimalSeparator);

// What the planner says of one group's strings beside the E12 value to
// buy: the picks kind by kind, joined with " / " as the kinds' choices are
// ("dal cassetto: 2 × 68 Ohm in serie / 330 Ohm", "—" for a kind that buys);
// "" when nothing owned will do for any.
std::string drawerCellText(std::span<const DrawerChoice> kinds);

// One sentence for one kind of string, for the details and the page:
// "Dal cassetto: 2 × 68 Ohm in serie, 17,6 mA (13,2–22,1 mA), 1/4 W
// ciascuna." or "Dal cassetto no: nel cassetto niente fra 109 Ohm e
// 171 Ohm, né da solo né in coppia; si compra 120 Ohm."
std::string drawerSentence(const DrawerChoice& choice, const StringResult& string, std::string_view decimalSeparator);

// The shopping list with what the drawer gives left out: a string whose
// resistor comes from the drawer buys none, or only the pieces the drawer
// lacks; the total says how many come from the drawer.
ShoppingList shoppingListWithDrawer(const Plan& plan, const PlanResult& result,
                                    const std::vector<std::vector<DrawerChoice>>& choices,
                                    std::string_view decimalSeparator);
