/*
 * Checks, through typed text and fixed numbers, how a drawer of owned resistors is read, merged,
 * filled from ready assortments and used to serve LED strings. Text is first read into values with
 * optional counts; these become the stock from which a single resistor or a pair is chosen for
 * each need, and that choice feeds the shopping list and the planner's sentences. Choosing uses up
 * counted stock, so the order of the strings matters and the tests compare what is left as well as
 * what is picked. Expected texts are Italian, with a decimal comma passed in as the separator.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "core/resistors/drawer.h"
#include "core/resistors/eseries.h"
#include "tests/core/plan_scene.h"

namespace {

// Each row is read on its own, and a refusal is an empty optional, not a zero or a thrown error.
// The tolerance is relative, one part in 1e9, so that 0.47 and 1.5e6 are held to the same
// strictness.
TEST(ReadResistance, ItalianAndUsualNotations)
{
    struct Row {
        const char* text;
        std::optional<double> ohms;
    };
    // A multiplier letter may stand in for the decimal mark: "4k7" is 4.7 × 1000 and "R47" is
    // 0.47. Two marks ("4,7,1k") or two multipliers ("4k7k") are refused, as are zero, negatives
    // and a multiplier with no digits. "1000M" is refused although "1M" is read, so size matters
    // as well as form.
    const Row rows[] = {
        {"4,7k", 4700},     {"4.7k", 4700},       {"4k7", 4700},     {"4K7", 4700},      {"470R", 470},
        {"470", 470},       {"1M", 1e6},          {"1M5", 1.5e6},    {"1meg", 1e6},      {"220 Ohm", 220},
        {"220ohm", 220},    {"10 ohms", 10},      {"4,7 kOhm", 4700}, {"4,7 kΩ", 4700},  {"2k2", 2200},
        {"R47", 0.47},      {"0R1", 0.1},         {" 68 ", 68},      {"4 k 7", 4700},    {"", std::nullopt},
        {"abc", std::nullopt}, {"4,7,1k", std::nullopt}, {"4k7k", std::nullopt}, {"-10", std::nullopt},
        {"0", std::nullopt}, {"1G", std::nullopt}, {"k", std::nullopt}, {"1000M", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const auto r = readResistance(row.text);
        // Must stop the test on a mismatch: the comparison below dereferences both optionals, and
        // only one of them is checked there.
        ASSERT_EQ(r.has_value(), row.ohms.has_value());
        if (r) {
            EXPECT_NEAR(*r, *row.ohms, 1e-9 * *row.ohms);
        }
    }
}

// Covers the count before or after the value and, for each accepted entry, a round trip through
// the program's own writing.
TEST(ReadDrawerEntry, WithAndWithoutACount)
{
    struct Row {
        const char* text;
        double ohms;  // 0 when refused
        // Empty means no count was given, which is not the same as none left; a typed count of
        // zero refuses the entry.
        std::optional<int> count;
    };
    // An unreadable count refuses the whole entry: "4k7 x tanti" does not fall back to an
    // uncounted 4700. A count without a value ("x 20") and a value side that is only a number with
    // a dangling sign ("20 x") are refused too.
    const Row rows[] = {
        {"20 × 4,7k", 4700, 20}, {"4,7k x 20", 4700, 20}, {"4k7: 20", 4700, 20}, {"4k7 (20 pz)", 4700, 20},
        {"10*470R", 470, 10},    {"4k7", 4700, {}},       {"2 × 68 Ohm", 68, 2},  {"68 Ohm x 3 pezzi", 68, 3},
        {"4k7 x 0", 0, {}},      {"4k7 x tanti", 0, {}},  {"x 20", 0, {}},        {"20 x", 0, {}},
        {"   ", 0, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const EntryParse p = readDrawerEntry(row.text);
        // Zero can mark refusal because no readable resistance is zero. A refused entry must carry
        // a reason, and the row ends here since there is no entry to look into.
        if (row.ohms == 0) {
            EXPECT_FALSE(p.entry);
            EXPECT_FALSE(p.why.empty());
            continue;
        }
        ASSERT_TRUE(p.entry) << p.why;
        EXPECT_NEAR(p.entry->ohms, row.ohms, 1e-9 * row.ohms);
        EXPECT_EQ(p.entry->count, row.count);
        // What the program writes reads back as the same entry.
        const EntryParse again = readDrawerEntry(drawerEntryText(*p.entry, ","));
        ASSERT_TRUE(again.entry) << drawerEntryText(*p.entry, ",");
        EXPECT_EQ(again.entry->count, row.count);
    }
    EXPECT_EQ(drawerEntryText({4700, 20}, ","), "20 × 4,7 kOhm");
    EXPECT_EQ(drawerEntryText({0.47, std::nullopt}, ","), "0,47 Ohm");
    EXPECT_EQ(drawerEntryText({4702, 1}, ","), "1 × 4,702 kOhm") << "the user's value, every digit";
}

// Follows lines into a list sorted by value with duplicates joined, then the summary, the line
// limit and the merging of two lists.
TEST(ReadDrawer, OneEntryPerValue)
{
    // "4k7 x 3" and "4700 (2)" are one value with 3 + 2 = 5 pieces, and "1k" and "1,0 kOhm" are
    // one value without a count. The empty line is skipped and is not reported among the
    // unreadable ones.
    const std::vector<std::string> texts = {"4k7 x 3", "220", "4700 (2)", "boh", "", "1k", "1,0 kOhm"};
    const DrawerRead d = readDrawer(texts);
    ASSERT_EQ(d.entries.size(), 3u);
    EXPECT_EQ(d.entries[0].ohms, 220);
    EXPECT_EQ(d.entries[0].count, std::nullopt);
    EXPECT_EQ(d.entries[1].ohms, 1000);
    EXPECT_EQ(d.entries[2].ohms, 4700);
    EXPECT_EQ(d.entries[2].count, 5) << "counts of one value add up";
    EXPECT_EQ(d.unreadable, std::vector<std::string>{"boh"});

    // No total of pieces is given here, as 220 and 1000 have no count; the wholly counted drawer
    // below does show its pieces.
    EXPECT_EQ(drawerSummary(d), "3 valori. Non letti: «boh».");

    // A damaged settings file of endless lines is read up to the limit.
    const std::vector<std::string> endless(mostDrawerLines + 5, "4k7 x 1");
    const DrawerRead cut = readDrawer(endless);
    EXPECT_EQ(cut.beyondLimit, 5);
    ASSERT_EQ(cut.entries.size(), 1u);
    EXPECT_EQ(cut.entries[0].count, static_cast<int>(mostDrawerLines));
    // The 2000 is written out, so a change to mostDrawerLines has to be matched in this text.
    EXPECT_EQ(drawerSummary(cut), "1 valore, 2000 pezzi. Oltre le 2000 righe il resto non è letto.");
    EXPECT_EQ(drawerSummary({}), "Il cassetto è vuoto.");

    // An unknown count absorbs a known one: 3 pieces plus an unstated number is an unstated
    // number. The result is again in ascending order, hence 100 before 4700.
    const std::vector<DrawerEntry> counted = {{4700, 3}};
    const std::vector<DrawerEntry> some = {{4700, std::nullopt}, {100, 2}};
    const auto merged = mergeEntries(counted, some);
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(merged[0].ohms, 100);
    EXPECT_EQ(merged[1].count, std::nullopt) << "a value once typed without a count has none";
}

// The full series run from 10 Ohm to 1 MOhm, five decades with the last end included: 5 × 6 + 1 =
// 31, 5 × 12 + 1 = 61, 5 × 24 + 1 = 121.
TEST(Assortments, WhatEachHolds)
{
    struct Row {
        Assortment assortment;
        std::size_t values;
        std::optional<int> pieces;  // in all, when counted
    };
    const Row rows[] = {
        {Assortment::E6, 31, {}}, {Assortment::E12, 61, {}}, {Assortment::E24, 121, {}},
        {Assortment::Valori30, 30, 300}, {Assortment::Pezzi600, 30, 600},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(assortmentInfo(row.assortment).name);
        const auto entries = assortmentEntries(row.assortment);
        ASSERT_EQ(entries.size(), row.values);
        EXPECT_EQ(entries.front().ohms, 10);
        EXPECT_EQ(entries.back().ohms, 1e6);
        int pieces = 0;
        for (const auto& e : entries) {
            EXPECT_EQ(e.count.has_value(), row.pieces.has_value());
            pieces += e.count.value_or(0);
            const auto s = smallestSeries(e.ohms);
            ASSERT_TRUE(s) << e.ohms;
            // Comparing the casts works only while the enumerators' numbers rise from the coarser
            // series to the finer ones.
            EXPECT_LE(static_cast<int>(*s), static_cast<int>(ESeries::E24)) << e.ohms;
        }
        if (row.pieces) {
            EXPECT_EQ(pieces, *row.pieces);
        }
    }
}

// A 12 V regulated adapter (11,4-12,6 V) and three white LEDs at 20 mA:
// 2,4 V across the resistor, 1,8 V at the low end, 3 V at the high end.
// The band is 109 Ohm (22 mA nominal) to 171 Ohm (14 mA nominal); at the
// high end 100 Ohm would already pass 30 mA.
const DrawerNeed threeWhite{1.8, 2.4, 3.0, 0.020, 1};

// Builds a drawer without counts. Stock then sets no limit, so one listed value can serve both
// places of a pair, as the 68 Ohm row below needs.
std::vector<DrawerEntry> drawerOf(std::initializer_list<double> values)
{
    std::vector<DrawerEntry> out;
    for (double v : values)
        out.push_back({v, std::nullopt});
    return out;
}

// Each row gives the voltage left for the resistor at the low end, nominal and high end, the asked
// current and the number of strings. A candidate must suit the nominal band, both ends and the
// power limit.
TEST(ChooseFromDrawer, AtTheSupplysEnds)
{
    struct Row {
        const char* name;
        DrawerNeed need;
        std::vector<DrawerEntry> drawer;
        const char* text;  // the pick's, or the reason
    };
    // For the first need, 150 Ohm gives 2.4 / 150 = 16 mA while 100 Ohm gives 24 mA, past the
    // band. The pairs come to 68 + 68 = 136 Ohm, 220 / 2 = 110 Ohm and 47 + 82 = 129 Ohm. In the
    // last row the band ends near 1 / 0.014 = 71 Ohm, and even that would pass 42 mA at 3 V.
    const Row rows[] = {
        {"an owned value", threeWhite, drawerOf({100, 150, 1000}), "dal cassetto: 150 Ohm"},
        {"a pair in series when no single one will do", threeWhite, drawerOf({68, 1000}),
         "dal cassetto: 2 × 68 Ohm in serie"},
        {"a pair in parallel", threeWhite, drawerOf({220, 330, 10000}), "dal cassetto: 2 × 220 Ohm in parallelo"},
        {"two values", threeWhite, drawerOf({47, 82, 10000}), "dal cassetto: 47 Ohm e 82 Ohm in serie"},
        {"nothing will do", threeWhite, drawerOf({10, 1000, 10000}),
         "nel cassetto niente fra 109 Ohm e 171 Ohm, né da solo né in coppia"},
        {"empty", threeWhite, {}, "il cassetto è vuoto"},
        // 1 V at the nominal voltage and 2 V at the high end: 47 Ohm gives
        // 21 mA, but 43 mA at the high end; 68 Ohm stays under 30 mA there.
        {"the high end decides", {0.5, 1.0, 2.0, 0.020, 1}, drawerOf({47, 68}), "dal cassetto: 68 Ohm"},
        // 0,05 V left at the low end: 56 Ohm would take under 1 mA there.
        {"the low end decides", {0.05, 1.0, 1.2, 0.020, 1}, drawerOf({47, 56}), "dal cassetto: 47 Ohm"},
        // 6 V across 300 Ohm is 0,13 W at the high end, past a quarter
        // watt's half; two 150 Ohm in series share it.
        {"a pair shares the power", {5.7, 6.0, 6.3, 0.020, 1}, drawerOf({150, 300}),
         "dal cassetto: 2 × 150 Ohm in serie"},
        {"too hot alone", {5.7, 6.0, 6.3, 0.020, 1}, drawerOf({300}),
         "i valori adatti del cassetto scalderebbero oltre 1/4 W"},
        {"a swing no resistor survives", {0.5, 1.0, 3.0, 0.020, 1}, drawerOf({47, 68, 100}),
         "nessuna resistenza tiene la corrente nel margine a entrambi i capi della tensione"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A copy, because choosing takes the used pieces out of the stock it is given and the rows
        // are const.
        std::vector<DrawerEntry> stock = row.drawer;
        const DrawerChoice c = chooseFromDrawer(row.need, stock, ",");
        // One column serves both outcomes: the pick's text when there is one, otherwise the reason
        // for having none.
        EXPECT_EQ(c.pick ? c.pick->text : c.why, row.text);
        if (!c.pick)
            continue;
        // Whatever is chosen keeps the band at both ends.
        EXPECT_LE(c.pick->current, row.need.askedAmps * mostShareOfAsked * (1 + 1e-9));
        EXPECT_GE(c.pick->current, row.need.askedAmps * leastShareOfAsked * (1 - 1e-9));
        // The ceiling is the LED's maximum, or the asked current where that is larger; the small
        // factor only absorbs rounding.
        EXPECT_LE(c.pick->currentHigh, std::max(ledMaximumMa / 1000, row.need.askedAmps) * (1 + 1e-9));
        EXPECT_EQ(c.pick->firstRating, drawerRating);
    }
}

// A pick may be partly short: it takes what is there and lists the rest as missing. Here 4 are
// needed and 3 owned, so the stock falls to 0, not below, and one 68 Ohm is to be bought.
TEST(ChooseFromDrawer, CountsAreTakenAndLacking)
{
    // Two strings take a pair each: four 68 Ohm; the drawer has three.
    std::vector<DrawerEntry> stock = {{68, 3}, {1000, 5}};
    DrawerNeed two = threeWhite;
    two.strings = 2;
    const DrawerChoice c = chooseFromDrawer(two, stock, ",");
    ASSERT_TRUE(c.pick) << c.why;
    EXPECT_EQ(c.pick->text, "dal cassetto: 2 × 68 Ohm in serie");
    ASSERT_EQ(c.pick->missing.size(), 1u);
    EXPECT_EQ(c.pick->missing[0], (std::pair<double, int>{68, 1}));
    EXPECT_EQ(c.pick->detail, "17,6 mA (13,2–22,1 mA), 1/4 W ciascuna; mancano 1 × 68 Ohm");
    EXPECT_EQ(stock[0].count, 0);
    EXPECT_EQ(stock[1].count, 5);
    // The next string finds them used.
    const DrawerChoice next = chooseFromDrawer(threeWhite, stock, ",");
    // 68 Ohm would still suit but none is left, which gives a different reason from having no
    // suitable value.
    EXPECT_EQ(next.why, "dei valori adatti il cassetto non ha pezzi abbastanza");

    // A value in stock for both strings wins over a nearer one that would be short.
    std::vector<DrawerEntry> choice = {{120, 1}, {150, 4}};
    const DrawerChoice enough = chooseFromDrawer(two, choice, ",");
    ASSERT_TRUE(enough.pick);
    EXPECT_EQ(enough.pick->text, "dal cassetto: 150 Ohm");
    EXPECT_TRUE(enough.pick->missing.empty());
}

// The example scene on 12 V: three white (120 Ohm), two white (270 Ohm,
// 1/2 W), three warm white (120 Ohm), the fires' two red and two orange
// (390 Ohm, 1/2 W), the windows' two strings of four (180 Ohm) and one of
// two (390 Ohm). The strings take from one drawer in the plan's order.
TEST(DrawerForAPlan, TheListBuysOnlyWhatIsMissing)
{
    struct Row {
        const char* name;
        std::vector<DrawerEntry> drawer;
        std::vector<std::string> picks;  // the pick's text or the reason, string kind by kind
        const char* resistors;           // the list's resistor lines
        const char* total;
    };
    // In the first row, 180 and 330 in parallel make 116 Ohm for the first string; the second
    // takes the last 330, the third two of the 68, and what remains serves nobody. That is 5
    // pieces owned and 5 bought. In the second row the lone 180 serves one of the windows' two
    // strings, so one more is bought: 7 + 1 is again the scene's 8 strings.
    const Row rows[] = {
        {"pairs, and the 1/2 W strings bought",
         {{68, 3}, {180, 1}, {330, 2}},
         {"dal cassetto: 180 Ohm e 330 Ohm in parallelo", "dal cassetto: 330 Ohm", "dal cassetto: 2 × 68 Ohm in serie",
          "dei valori adatti il cassetto non ha pezzi abbastanza",
          "dei valori adatti il cassetto non ha pezzi abbastanza",
          "dei valori adatti il cassetto non ha pezzi abbastanza",
          "dei valori adatti il cassetto non ha pezzi abbastanza"},
         "2 × Resistenza 180 Ohm, 1/4 W\n"
         "3 × Resistenza 390 Ohm, 1/2 W\n",
         "Totale: 5 resistenze e 22 LED; assorbimento 162 mA, 1,94 W; dal cassetto 5 resistenze\n"},
        {"one piece short of two strings",
         {{180, 1}},
         {"nel cassetto niente fra 109 Ohm e 171 Ohm, né da solo né in coppia",
          "dei valori adatti il cassetto non ha pezzi abbastanza",
          "nel cassetto niente fra 109 Ohm e 171 Ohm, né da solo né in coppia",
          "nel cassetto niente fra 364 Ohm e 571 Ohm, né da solo né in coppia",
          "nel cassetto niente fra 364 Ohm e 571 Ohm, né da solo né in coppia", "dal cassetto: 180 Ohm",
          "dei valori adatti il cassetto non ha pezzi abbastanza"},
         "2 × Resistenza 120 Ohm, 1/4 W\n"
         "1 × Resistenza 180 Ohm, 1/4 W\n"
         "1 × Resistenza 270 Ohm, 1/2 W\n"
         "3 × Resistenza 390 Ohm, 1/2 W\n",
         "Totale: 7 resistenze e 22 LED; assorbimento 162 mA, 1,94 W; dal cassetto 1 resistenza\n"},
        {"an empty drawer changes nothing",
         {},
         std::vector<std::string>(7, "il cassetto è vuoto"),
         "2 × Resistenza 120 Ohm, 1/4 W\n"
         "2 × Resistenza 180 Ohm, 1/4 W\n"
         "1 × Resistenza 270 Ohm, 1/2 W\n"
         "3 × Resistenza 390 Ohm, 1/2 W\n",
         "Totale: 8 resistenze e 22 LED; assorbimento 162 mA, 1,94 W\n"},
    };
    // Plan and result are computed once for all rows: the drawer changes what is bought, not the
    // currents, so 162 mA stands in every total.
    const Plan plan = exampleScene("12");
    const PlanResult result = computePlan(plan, ",");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto choices = chooseForPlan(plan, result, row.drawer, ",");
        std::vector<std::string> picks;
        // Flattens groups and their string kinds in plan order, the same order in which the stock
        // is used up.
        for (const auto& group : choices)
            for (const auto& c : group)
                picks.push_back(c.pick ? c.pick->text : c.why);
        EXPECT_EQ(picks, row.picks);
        const ShoppingList list = shoppingListWithDrawer(plan, result, choices, ",");
        const std::string plain = shoppingList(plan, result, ",").text;
        // The red LED line is the first after the resistors and so marks where they end. If it
        // were absent, find would give npos and substr would throw here.
        const auto afterResistors = [](const std::string& text) { return text.substr(text.find("2 × LED rosso")); };
        EXPECT_EQ(list.text.substr(0, list.text.find("2 × LED rosso")), std::string("Lista della spesa\n") + row.resistors);
        EXPECT_EQ(list.text.substr(list.text.rfind("Totale")), row.total);
        // The rest of the list is the plain one's.
        EXPECT_EQ(afterResistors(list.text).substr(0, afterResistors(list.text).find("Totale")),
                  afterResistors(plain).substr(0, afterResistors(plain).find("Totale")));
    }
}

// The cell text joins a group's picks with a slash after a single prefix and is empty when nothing
// was picked; the sentence also gives currents, or the reason and the value to buy.
TEST(DrawerForAPlan, WhatThePlannerSays)
{
    const Plan plan = exampleScene("12");
    const PlanResult result = computePlan(plan, ",");
    const std::vector<DrawerEntry> drawer = {{68, 3}, {330, 2}};
    const auto choices = chooseForPlan(plan, result, drawer, ",");
    EXPECT_EQ(drawerCellText(choices[0]), "dal cassetto: 2 × 68 Ohm in serie / 330 Ohm");
    EXPECT_EQ(drawerCellText(choices[2]), "") << "the star has used the 68 Ohm";
    // The nominal 17,6 mA is the same as for the adapter above, but the spread is narrower: 14,5
    // mA across 136 Ohm is about 1.97 V, against 1.8 V there.
    EXPECT_EQ(drawerSentence(choices[0][0], result.groups[0].kinds[0], ","),
              "Dal cassetto: 2 × 68 Ohm in serie, 17,6 mA (14,5–20,8 mA), 1/4 W ciascuna.");
    EXPECT_EQ(drawerCellText(choices[3]), "") << "nothing owned will do for the fire";
    // One 68 and one 330 remain, and in series their 398 Ohm lies within the fire's 364–571 Ohm.
    // At about 8 V that is 20 mA, so the 330 alone would take some 0.13 W, over half of its
    // quarter watt. Heat is therefore the reason given, not a lack of pieces.
    EXPECT_EQ(drawerSentence(choices[3][0], result.groups[3].kinds[0], ","),
              "Dal cassetto no: i valori adatti del cassetto scalderebbero oltre 1/4 W; si compra 390 Ohm.");
}

}  // namespace
