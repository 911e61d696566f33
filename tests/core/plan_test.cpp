#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/calculator/notice.h"
#include "core/calculator/series.h"
#include "core/planner/plan.h"
#include "core/planner/plan_list.h"
#include "core/planner/plan_result.h"
#include "core/shared/module1.h"
#include "core/shared/numtext.h"
#include "core/table/colourcode.h"
#include "tests/core/plan_scene.h"

namespace {

// One kind of string as worked out by hand: (S - n * Vf) / I for the exact
// value, the E12 value within 10 %, and the current the drop drives through it.
struct StringRow {
    const char* name;
    std::size_t group;
    std::size_t kind;
    int leds;
    int count;
    double exact;
    double chosen;
    double current;  // amperes
};

void expectStrings(const PlanResult& result, std::span<const StringRow> rows)
{
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_LT(row.group, result.groups.size());
        const GroupResult& g = result.groups[row.group];
        ASSERT_TRUE(g.possible()) << g.reason;
        ASSERT_LT(row.kind, g.kinds.size());
        const StringResult& s = g.kinds[row.kind];
        EXPECT_EQ(s.leds, row.leds);
        EXPECT_EQ(s.count, row.count);
        EXPECT_NEAR(s.series.resistance, row.exact, 1e-9);
        EXPECT_NEAR(s.chosen, row.chosen, 1e-9);
        EXPECT_NEAR(s.current, row.current, 1e-12);
        EXPECT_NEAR(s.power, row.current * row.current * row.chosen, 1e-12);
    }
}

TEST(Plan, SceneOn12Volts)
{
    const PlanResult r = computePlan(exampleScene("12"), ",");
    // White 3.2 V: three take exactly 80 % of 12 V, so the star is 3 + 2.
    // Yellow 2.1 V: four take 8.4 V, five would take 10.5 V; 10 = 4 + 4 + 2.
    const StringRow rows[] = {
        {"star, three in series", 0, 0, 3, 1, 120, 120, 2.4 / 120},
        {"star, the shorter last string", 0, 1, 2, 1, 280, 270, 5.6 / 270},
        {"hut", 1, 0, 3, 1, 120, 120, 2.4 / 120},
        {"fire, red", 2, 0, 2, 1, 400, 390, 8.0 / 390},
        {"fire, orange", 3, 0, 2, 1, 400, 390, 8.0 / 390},
        {"windows, four in series", 4, 0, 4, 2, 180, 180, 3.6 / 180},
        {"windows, the last two", 4, 1, 2, 1, 390, 390, 7.8 / 390},
    };
    expectStrings(r, rows);
    for (const auto& g : r.groups)
        EXPECT_TRUE(g.proposed);
    EXPECT_EQ(r.groups[4].strings, 3);
    EXPECT_EQ(r.groups[0].wiringText, "2 stringhe: 1 da 3 LED e 1 da 2 LED");
    EXPECT_EQ(r.groups[1].wiringText, "1 stringa da 3 LED");
    EXPECT_EQ(r.groups[4].wiringText, "3 stringhe: 2 da 4 LED e 1 da 2 LED");

    const double current = (2.4 / 120 + 5.6 / 270) + 2.4 / 120 + 2 * (8.0 / 390) + (2 * 3.6 / 180 + 7.8 / 390);
    const double ledPower = (9.6 * 2.4 / 120 + 6.4 * 5.6 / 270) + 9.6 * 2.4 / 120 + 2 * (4.0 * 8.0 / 390) +
                            (2 * 8.4 * 3.6 / 180 + 4.2 * 7.8 / 390);
    const Totals& t = r.totals;
    EXPECT_EQ(t.groups, 5);
    EXPECT_EQ(t.impossible, 0);
    EXPECT_EQ(t.leds, 22);
    EXPECT_EQ(t.resistors, 8);
    EXPECT_NEAR(t.current, current, 1e-12);  // 161.77 mA
    EXPECT_NEAR(t.power, 12 * current, 1e-12);
    EXPECT_NEAR(t.ledPower, ledPower, 1e-12);
    ASSERT_TRUE(t.efficiency);
    EXPECT_NEAR(*t.efficiency, ledPower / (12 * current), 1e-12);
    EXPECT_EQ(t.currentText, "162 mA");
    EXPECT_EQ(t.powerText, "1,94 W");
    EXPECT_EQ(t.ledPowerText, "1,1 W");
    EXPECT_EQ(t.efficiencyText, "57 %");
    // 162 mA with a 20 % margin needs 202 mA: the smallest common rating is 500 mA.
    EXPECT_TRUE(r.verdict.ok);
    EXPECT_EQ(r.verdict.neededRatingMa, 500);
    EXPECT_EQ(r.verdict.text, "Serve un alimentatore da 500 mA, il più piccolo comune (il carico è 162 mA, con un margine del 20 %).");
}

TEST(Plan, SceneOn4Point5VoltsSplitsEveryGroup)
{
  for (const char* typed : {"4.5", "4,5"}) {
    SCOPED_TRACE(typed);
    const Plan plan = exampleScene(typed);
    const PlanResult r = computePlan(plan, ",");
    // 80 % of 4.5 V is 3.6 V: one white LED, and no two red or yellow ones;
    // read as 4 V, the white LEDs would get 39 Ohm.
    const StringRow rows[] = {
        {"star", 0, 0, 1, 5, 65, 68, 1.3 / 68},
        {"hut", 1, 0, 1, 3, 65, 68, 1.3 / 68},
        {"fire, red", 2, 0, 1, 2, 125, 120, 2.5 / 120},
        {"fire, orange", 3, 0, 1, 2, 125, 120, 2.5 / 120},
        {"windows", 4, 0, 1, 10, 120, 120, 2.4 / 120},
    };
    expectStrings(r, rows);
    for (const auto& g : r.groups)
        EXPECT_EQ(g.kinds.size(), 1u);
    EXPECT_EQ(r.groups[0].wiringText, "5 stringhe da 1 LED");
    const double current = 8 * 1.3 / 68 + 4 * 2.5 / 120 + 10 * 2.4 / 120;
    EXPECT_NEAR(r.totals.current, current, 1e-12);  // 436 mA
    EXPECT_EQ(r.totals.resistors, 22);
    EXPECT_EQ(r.verdict.neededRatingMa, 1000);
    EXPECT_EQ(r.groups[0].choiceText, "68 Ohm");
    EXPECT_TRUE(r.supplyNotices.empty()) << r.supplyNotices.front();
    EXPECT_NE(shoppingList(plan, r, ",").text.find("1 × Alimentatore 4,5 V, da almeno 1 A\n"), std::string::npos);
  }
}

TEST(Plan, BatteryHours)
{
    Plan plan;
    plan.supply = presetSupply(supplyPresets()[2]);  // 9 V, 500 mAh
    plan.groups = {{"Stella cometa", LedColour::Bianco, "", "20", "5", ""}};
    // Two white LEDs take 6.4 of 9 V: strings of 2, 2 and 1. 130 Ohm matches
    // 120 and 290 Ohm matches 270, so both run a little above 20 mA.
    const StringRow rows[] = {
        {"two in series", 0, 0, 2, 2, 130, 120, 2.6 / 120},
        {"the last one", 0, 1, 1, 1, 290, 270, 5.8 / 270},
    };
    struct Case {
        const char* name;
        const char* eveningHours;
        double evenings;
        std::string text;
        std::vector<std::string> notices = {};
    };
    // Six alkaline cells, 400 mAh usable, from 9.6 V. Along the white LEDs'
    // curve the strings draw 74.9 mA fresh; half of it at 7.33 V, 1.22 V a
    // cell, 0.67 of the way. The sum of C df / I(f), taken in 200000 steps,
    // gives 5.349 h; the LEDs still draw at 6 V, and the cells are empty
    // after 10.09 h (at a fixed 3.2 V: 4 h, then 13 h).
    const double hours = 5.3486;
    const char* light = "Metà luce dopo circa 5,3 ore, batteria scarica dopo circa 10 ore";
    const auto said = [&](std::string tail) { return light + tail; };
    const Case cases[] = {
        {"four hours an evening", "4", 1, said(": 1 sera da 4 ore.")},
        {"two hours an evening", "2", 2, said(": 2 sere da 2 ore.")},
        {"half an hour, with a comma", "0,5", 10, said(": 10 sere da 30 minuti.")},
        {"longer than the battery", "6", 0, said(": non basta per una sera da 6 ore.")},
        {"no evening length", "", -1, said(".")},
        {"a whole day", "24", 0, said(": non basta per una sera da 24 ore.")},
        {"more than a day", "30", -1, said("."),
         {"Ore per sera: «30» è più delle 24 ore di un giorno: le sere non si contano."}},
        {"less than a minute", "1e-20", -1, said("."),
         {"Ore per sera: «1e-20» è meno di un minuto: le sere non si contano."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plan.eveningHours = c.eveningHours;
        const PlanResult r = computePlan(plan, ",");
        expectStrings(r, rows);
        ASSERT_TRUE(r.verdict.hours);
        EXPECT_NEAR(*r.verdict.hours, hours, 1e-3);
        EXPECT_EQ(r.verdict.evenings.value_or(-1), c.evenings);
        EXPECT_EQ(r.verdict.text, c.text);
        EXPECT_EQ(r.supplyNotices, c.notices);
        EXPECT_NE(r.verdict.note.find("Stima"), std::string::npos);
    }
}

TEST(Plan, BatteryHoursShortAndUnknown)
{
    struct Case {
        const char* name;
        const char* capacity;
        const char* text;
        std::vector<std::string> notices = {};
        Chemistry chemistry = Chemistry::Alkaline;
    };
    // The 12 V scene draws 161.77 mA at 12 V; eight alkaline cells start at
    // 12.8 V, six lead cells at 12.78 V. Along the LEDs' curves it draws
    // 187.8 mA fresh; 80 mAh usable give half light after 24.7 minutes and
    // the cells are empty after 49.1 (the sum of C df / I in 200000 steps).
    const Case cases[] = {
        {"under an hour", "100",
         "Metà luce dopo circa 25 minuti, batteria scarica dopo circa 49 minuti: non basta per una sera da 4 ore."},
        // A hundredth of it: 15 and 29 seconds, both less than a minute, said once.
        {"under a minute", "1",
         "Luce sopra la metà per meno di un minuto, fino a batteria scarica: non basta per una sera da 4 ore."},
        // 6300 mAh usable at about 160 mA: the light stays above half to the end.
        {"a lead battery", "7000", "Luce sopra la metà per circa 39 ore, fino a batteria scarica: 9 sere da 4 ore.", {},
         Chemistry::Lead},
        {"a lead battery, thousands with a point", "7.000",
         "Luce sopra la metà per circa 2 minuti, fino a batteria scarica: non basta per una sera da 4 ore.",
         {"Capacità: «7.000» è stato letto come 7 mAh: le migliaia non si separano, 7000 si scrive senza punto."},
         Chemistry::Lead},
        {"at the limit", "1e9", "Più di 100000 ore di luce."},
        {"beyond the limit", "1e12", "Indicare la capacità della batteria, in mAh, per stimare le ore di luce.",
         {"Capacità: «1e12» supera il limite di 1 miliardo di mAh: non se ne tiene conto."}},
        {"no capacity", "", "Indicare la capacità della batteria, in mAh, per stimare le ore di luce."},
        {"capacity of zero", "0", "Indicare la capacità della batteria, in mAh, per stimare le ore di luce."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Plan plan = exampleScene("12");
        plan.supply.kind = SupplyKind::Battery;
        plan.supply.capacityMah = c.capacity;
        plan.supply.chemistry = c.chemistry;
        const PlanResult r = computePlan(plan, ",");
        EXPECT_EQ(r.verdict.text, c.text);
        EXPECT_EQ(r.supplyNotices, c.notices);
    }
}

TEST(Plan, AdapterRating)
{
    struct Case {
        const char* name;
        const char* rating;
        bool ok;
        double needed;  // 0: none suggested
        const char* text;
        std::vector<std::string> notices = {};
    };
    // The 12 V scene draws 161.77 mA; 80 % of 200 mA is 160 mA.
    const Case cases[] = {
        {"ample", "1000", true, 0, "L'alimentatore basta: il carico è 162 mA, il 16 % della corrente nominale (1 A)."},
        {"with the margin", "250", true, 0,
         "L'alimentatore basta: il carico è 162 mA, il 65 % della corrente nominale (250 mA)."},
        {"within the rating but not the margin", "200", false, 500,
         "L'alimentatore non basta: il carico è 162 mA, oltre l'80 % della corrente nominale (200 mA). Serve un "
         "alimentatore da 500 mA, il più piccolo comune."},
        {"large", "2000", true, 0, "L'alimentatore basta: il carico è 162 mA, l'8 % della corrente nominale (2 A)."},
        {"not typed", "", true, 500,
         "Serve un alimentatore da 500 mA, il più piccolo comune (il carico è 162 mA, con un margine del 20 %)."},
        {"not a number", "tanto", true, 500,
         "Serve un alimentatore da 500 mA, il più piccolo comune (il carico è 162 mA, con un margine del 20 %).",
         {"Corrente nominale: «tanto» non comincia con un numero e vale 0."}},
        {"a decimal comma", "1000,5", true, 0,
         "L'alimentatore basta: il carico è 162 mA, il 16 % della corrente nominale (1 A)."},
        {"a rating of almost nothing", "1e-300", false, 500,
         "L'alimentatore non basta: il carico è 162 mA, oltre l'80 % della corrente nominale (meno di 0,0001 µA). Serve un "
         "alimentatore da 500 mA, il più piccolo comune."},
        {"beyond the file's limit", "1e12", true, 500,
         "Serve un alimentatore da 500 mA, il più piccolo comune (il carico è 162 mA, con un margine del 20 %).",
         {"Corrente nominale: «1e12» supera il limite di 1 miliardo di mA: non se ne tiene conto."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Plan plan = exampleScene("12");
        plan.supply.ratingMa = c.rating;
        const PlanResult r = computePlan(plan, ",");
        EXPECT_EQ(r.supplyNotices, c.notices);
        const SupplyVerdict& v = r.verdict;
        EXPECT_EQ(v.ok, c.ok);
        EXPECT_EQ(v.neededRatingMa.value_or(0), c.needed);
        EXPECT_EQ(v.text, c.text);
    }
}

// A load whose margin lands exactly on a common rating is told that rating:
// 800 mA × 1,25 is 1 A, not the next step up.
TEST(Plan, AdapterRatingOnACommonStep)
{
    const struct {
        const char* name;
        const char* ma;
        double needed;
    } rows[] = {
        {"800 mA: exactly 1 A", "800", 1000},
        {"a hair more: the next step", "800.1", 1500},
        {"400 mA: exactly 500 mA", "400", 500},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Plan plan;
        plan.supply = {SupplyKind::Adapter, "12", "", ""};
        plan.groups = {part("Pompa", GroupKind::FixedLoad, "12", row.ma)};
        const SupplyVerdict v = computePlan(plan, ",").verdict;
        EXPECT_EQ(v.neededRatingMa.value_or(0), row.needed) << v.text;
    }
}

TEST(Plan, LoadBeyondAnyCommonAdapter)
{
    Plan plan;
    plan.supply = {SupplyKind::Adapter, "12", "", ""};
    plan.groups = {{"Strada", LedColour::Bianco, "", "20", "10000", "1"}};  // 200 A
    const SupplyVerdict v = computePlan(plan, ",").verdict;
    EXPECT_FALSE(v.ok);
    EXPECT_FALSE(v.neededRatingMa);
    EXPECT_NE(v.text.find("più alimentatori"), std::string::npos) << v.text;
}

TEST(Plan, ProposedWiring)
{
    struct Case {
        const char* name;
        const char* supply;
        LedColour colour;
        const char* vf;
        const char* count;
        std::optional<int> perString;
    };
    const Case cases[] = {
        {"exactly 80 % passes", "12", LedColour::Bianco, "", "5", 3},
        {"as many as the group has", "12", LedColour::Rosso, "", "2", 2},
        {"four of 2.1 V on 12 V", "12", LedColour::Giallo, "", "10", 4},
        {"six white on 24 V, 19.2 V", "24", LedColour::Bianco, "", "20", 6},
        {"two red on 5 V, 4 V", "5", LedColour::Rosso, "", "9", 2},
        {"one LED above 80 % still lights", "3.3", LedColour::Bianco, "", "4", 1},
        {"typed voltage", "12", LedColour::Altro, "1.8", "50", 5},
        {"supply below one LED", "3", LedColour::Bianco, "", "4", std::nullopt},
        {"colour without a typical voltage", "12", LedColour::Altro, "", "4", std::nullopt},
        {"no LEDs", "12", LedColour::Bianco, "", "0", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Group g{"", c.colour, c.vf, "20", c.count, "7"};
        EXPECT_EQ(proposedPerString({SupplyKind::Adapter, c.supply, "", ""}, g), c.perString);
    }
}

TEST(Plan, TypedWiringAboveTheRuleTakesTheSafeValue)
{
    Plan plan;
    plan.supply = {SupplyKind::Adapter, "12", "", ""};
    plan.groups = {{"Stella", LedColour::Bianco, "", "20", "4", "4"}};  // 12.8 V: too many
    plan.groups.push_back({"Capanna", LedColour::Altro, "3.45", "20", "3", "3"});  // 10.35 V of 12 V
    plan.groups.push_back({"Pastori", LedColour::Rosso, "", "20", "2", "5"});     // more per string than LEDs
    const PlanResult r = computePlan(plan, ",");
    EXPECT_EQ(r.groups[2].perString, 2);
    EXPECT_EQ(r.groups[2].kinds.size(), 1u);
    EXPECT_EQ(r.groups[2].wiringText, "1 stringa da 2 LED");
    EXPECT_FALSE(r.groups[0].possible());
    EXPECT_EQ(r.groups[0].reason,
              "Con 12 V non si accendono 4 LED in serie da 3,2 V: servono più di 12,8 V. Con questa "
              "alimentazione al massimo 3 LED per stringa.");

    const GroupResult& g = r.groups[1];
    ASSERT_TRUE(g.possible()) << g.reason;
    EXPECT_FALSE(g.proposed);
    const StringResult& s = g.kinds[0];
    // 1.65 V / 20 mA = 82.5 Ohm matches 82 within 10 %, but with scarce
    // headroom the next value up, 100 Ohm, keeps the current below 20 mA.
    EXPECT_TRUE(s.lowHeadroom);
    EXPECT_TRUE(s.series.matched);
    EXPECT_EQ(s.safeValue, 100);
    EXPECT_EQ(s.safeText, "100 Ohm");
    EXPECT_EQ(s.chosen, 100);
    EXPECT_NEAR(s.current, 1.65 / 100, 1e-12);
    ASSERT_FALSE(g.notices.empty());
    EXPECT_NE(g.notices.back().find("Margine scarso"), std::string::npos);
}

TEST(Plan, ChosenResistorAndItsBands)
{
    struct Case {
        const char* name;
        const char* supply;
        const char* vf;
        const char* ma;
        bool matched;
        const char* chosen;
        const char* rating;
        const char* bands;
        const char* choice;
    };
    const Case cases[] = {
        {"one ohm, headroom scarce: the match is the safe value", "2.02", "2", "20", true, "1 Ohm", "1/4 W",
         "Bande: marrone, nero, oro, oro", "1 Ohm (già sicuro)"},
        {"below the table: 1 Ohm is the safe value", "2.01", "2", "20", false, "1 Ohm", "1/4 W",
         "Bande: marrone, nero, oro, oro", "0,5 Ohm (sicuro: 1 Ohm)"},
        {"a gap between two windows", "12", "2", "0.75188", false, "15 kOhm", "1/4 W",
         "Bande: marrone, verde, arancione, oro", "13,3 kOhm (sicuro: 15 kOhm)"},
        {"headroom scarce: 125 Ohm matches 120, the safe value is 150", "5", "4.5", "4", true, "150 Ohm", "1/4 W",
         "Bande: marrone, verde, marrone, oro", "120 Ohm (sicuro: 150 Ohm)"},
        {"kilohms", "12", "2", "2.1", true, "4,7 kOhm", "1/4 W", "Bande: giallo, viola, rosso, oro", "4,7 kOhm"},
        {"the last value the grid shows", "12", "2", "0.00122", true, "8,2 MOhm", "1/4 W",
         "Bande: grigio, rosso, verde, oro", "8,2 MOhm"},
        {"the top of the table", "12", "2", "0.000122", true, "82 MOhm", "1/4 W", "Bande: grigio, rosso, blu, oro",
         "82 MOhm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Plan plan;
        plan.supply = {SupplyKind::Adapter, c.supply, "", ""};
        plan.groups = {{"", LedColour::Altro, c.vf, c.ma, "1", ""}};
        const GroupResult g = computePlan(plan, ",").groups[0];
        ASSERT_TRUE(g.possible()) << g.reason;
        const StringResult& s = g.kinds[0];
        EXPECT_EQ(s.series.matched, c.matched);
        EXPECT_EQ(s.chosenText, c.chosen);
        EXPECT_EQ(s.chosenRating, c.rating);
        EXPECT_EQ(s.bandsText, c.bands);
        EXPECT_EQ(s.choiceText, c.choice);
        EXPECT_EQ(g.choiceText, c.choice);
        for (const auto& picture : s.bands.pictures)
            EXPECT_TRUE(picture);
    }
}

TEST(Plan, ImplausibleValuesAreSaidInTheRow)
{
    struct Case {
        const char* name;
        Group group;
        const char* supply;
        const char* rating;  // chosenRating of the first string
        std::vector<std::string> notices;
    };
    const Case cases[] = {
        {"the calculator's ampere habit", {"", LedColour::Verde, "", "0.020", "1", ""}, "12", "1/4 W",
         {"Corrente LED: 0,02 mA sono troppo pochi per accendere un LED: sembra un valore in ampere, forse 20 mA?"}},
        {"below a milliampere", {"", LedColour::Verde, "", "0,5", "1", ""}, "12", "1/4 W",
         {"Corrente LED: 0,5 mA sono meno di 1 mA: un LED così si vede appena."}},
        {"one milliampere", {"", LedColour::Verde, "", "1", "1", ""}, "12", "1/4 W", {}},
        {"thirty milliampere", {"", LedColour::Verde, "", "30", "1", ""}, "12", "1 W", {}},
        // Four in series: 4 V / 350 mA = 11.4 -> 12 Ohm, 333 mA, 1.33 W, the 3 W
        // class; at the adapter's 12.6 V, 4.6 V / 12 Ohm = 383 mA, 1.76 W: past
        // half of 3 W, so 5 W.
        {"a power LED's current", {"", LedColour::Arancione, "", "350", "4", ""}, "12", "5 W",
         {"Corrente LED: 350 mA sono più dei 30 mA che regge un LED di segnalazione; un LED di potenza vuole un "
          "alimentatore a corrente costante, non una resistenza."}},
        {"amperes in the milliampere box", {"", LedColour::Rosso, "", "2000", "1", ""}, "12", "50 W",
         {"Corrente LED: 2000 mA sono troppi per un LED; la corrente va in milliampere.",
          "Resistenza: dissipa 21,3 W e scalda troppo; meglio più LED in serie, una tensione più bassa o un "
          "alimentatore a corrente costante."}},
        // 11.8 V / 350 mA = 33.7 -> 33 Ohm, 4.22 W: past 3.5 W, though not twice it.
        {"a resistor just past the hot edge", {"", LedColour::Altro, "3.2", "350", "1", ""}, "15", "10 W",
         {"Corrente LED: 350 mA sono più dei 30 mA che regge un LED di segnalazione; un LED di potenza vuole un "
          "alimentatore a corrente costante, non una resistenza.",
          "Resistenza: dissipa 4,22 W e scalda troppo; meglio più LED in serie, una tensione più bassa o un "
          "alimentatore a corrente costante."}},
        {"a hot resistor", {"", LedColour::Altro, "3.2", "350", "1", ""}, "24", "20 W",
         {"Corrente LED: 350 mA sono più dei 30 mA che regge un LED di segnalazione; un LED di potenza vuole un "
          "alimentatore a corrente costante, non una resistenza.",
          "Resistenza: dissipa 7,73 W e scalda troppo; meglio più LED in serie, una tensione più bassa o un "
          "alimentatore a corrente costante."}},
        // The limits themselves are within them: 10 000 mA and 1000 V compute.
        {"exactly the highest current", {"", LedColour::Rosso, "", "10000", "1", ""}, "12", "oltre 100 W",
         {"Corrente LED: 10000 mA sono troppi per un LED; la corrente va in milliampere.",
          "Resistenza: dissipa 100 W e scalda troppo; meglio più LED in serie, una tensione più bassa o un "
          "alimentatore a corrente costante."}},
        {"exactly the highest supply", {"", LedColour::Rosso, "", "20", "1", ""}, "1000", "50 W",
         {"Resistenza: dissipa 21,2 W e scalda troppo; meglio più LED in serie, una tensione più bassa o un "
          "alimentatore a corrente costante."}},
        {"red at its lowest", {"", LedColour::Rosso, "1,6", "20", "1", ""}, "12", "1/2 W", {}},
        {"red at its highest", {"", LedColour::Rosso, "2.4", "20", "1", ""}, "12", "1/2 W", {}},
        {"red far above", {"", LedColour::Rosso, "3.2", "20", "1", ""}, "12", "1/2 W",
         {"Tensione LED: 3,2 V è lontano dai valori di un LED rosso (tra 1,6 e 2,4 V): controllare la tensione o il "
          "colore."}},
        {"white below", {"", LedColour::Bianco, "2,6", "20", "1", ""}, "12", "1/2 W",
         {"Tensione LED: 2,6 V è lontano dai valori di un LED bianco (tra 2,7 e 3,6 V): controllare la tensione o il "
          "colore."}},
        {"UV within", {"", LedColour::UV, "4", "20", "1", ""}, "12", "1/2 W", {}},
        {"another colour has no range", {"", LedColour::Altro, "9", "20", "1", ""}, "12", "1/4 W", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Plan plan;
        plan.supply = {SupplyKind::Adapter, c.supply, "", ""};
        plan.groups = {c.group};
        const GroupResult g = computePlan(plan, ",").groups[0];
        ASSERT_TRUE(g.possible()) << g.reason;
        EXPECT_EQ(g.notices, c.notices);
        EXPECT_EQ(g.kinds[0].chosenRating, c.rating);
    }
}

TEST(Plan, BuyableRatingAboveTheCalculatorsClasses)
{
    struct Case {
        double power;
        const char* text;
    };
    const Case cases[] = {
        {0.1, "1/4 W"}, {3.49, "7 W"},   {3.5, "10 W"},  {4.99, "10 W"},  {5, "15 W"},
        {6.45333333333333, "15 W"}, {12.4, "25 W"}, {24.9, "50 W"}, {49.9, "100 W"}, {50, "oltre 100 W"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.power);
        EXPECT_EQ(buyableRating(c.power, ","), c.text);
    }
    EXPECT_EQ(powerRating(6.45333333333333, ","), "6,45333333333333") << "the calculator's own text stays";
}

TEST(Plan, ImpossibleRowsSayWhyAndCountNowhere)
{
    struct Case {
        const char* name;
        Group group;
        const char* supply;
        const char* reason;
    };
    const Case cases[] = {
        {"supply below one LED", {"", LedColour::Bianco, "", "20", "3", ""}, "3",
         "Con 3 V non si accende un LED da 3,2 V: serve più tensione."},
        {"supply equal to one LED", {"", LedColour::Altro, "3", "20", "3", ""}, "3",
         "Con 3 V non si accende un LED da 3 V: serve più tensione."},
        {"zero current", {"", LedColour::Rosso, "", "0", "3", ""}, "12", "La corrente deve essere maggiore di zero."},
        {"current that is not a number", {"", LedColour::Rosso, "", "mezzo", "3", ""}, "12",
         "La corrente deve essere maggiore di zero."},
        {"current beyond reason", {"", LedColour::Rosso, "", "1e9", "3", ""}, "12",
         "La corrente è fuori scala: al massimo 10000 mA."},
        {"no LEDs", {"", LedColour::Rosso, "", "20", "0", ""}, "12", "Il numero di LED deve essere almeno 1."},
        {"negative count", {"", LedColour::Rosso, "", "20", "-4", ""}, "12", "Il numero di LED deve essere almeno 1."},
        {"count below one", {"", LedColour::Rosso, "", "20", "0.9", ""}, "12",
         "Il numero di LED deve essere almeno 1."},
        {"count beyond reason", {"", LedColour::Rosso, "", "20", "1e300", ""}, "12",
         "Troppi LED in un gruppo: al massimo 10000."},
        {"a 12 V pre-wired LED on 6 V", part("", GroupKind::PreWired, "12", "10"), "6",
         "Con 6 V un LED già con resistenza da 12 V non si accende: vuole la sua tensione, 12 V (va bene tra 10,8 e "
         "13,2 V); la sua resistenza è già montata per quella, e con meno tensione resta fioco o spento: una "
         "resistenza in più toglie tensione, non ne aggiunge."},
        {"a flickering LED whose highest is below its own 3 V", part("", GroupKind::Flicker, "2.5", "20"), "2.8",
         "Con 2,8 V non si accende un LED da 3 V: servono più di 3 V."},
        {"no LEDs per string", {"", LedColour::Rosso, "", "20", "4", "0"}, "12",
         "I LED per stringa devono essere almeno 1."},
        {"typed voltage zero", {"", LedColour::Altro, "0", "20", "4", ""}, "12",
         "La tensione del LED deve essere maggiore di zero."},
        {"typed voltage negative", {"", LedColour::Verde, "-2", "20", "4", ""}, "12",
         "La tensione del LED deve essere maggiore di zero."},
        {"typed voltage beyond reason", {"", LedColour::Altro, "1e999", "20", "4", ""}, "12",
         "La tensione del LED è fuori scala: al massimo 1000 V."},
        {"other colour, no voltage", {"", LedColour::Altro, " ", "20", "4", ""}, "12",
         "Indicare la tensione del LED: per il colore «altro» non c'è un valore tipico."},
        {"supply zero", {"", LedColour::Rosso, "", "20", "4", ""}, "0", "Manca una tensione di alimentazione valida."},
        {"supply infinite", {"", LedColour::Rosso, "", "20", "4", ""}, "1e999",
         "Manca una tensione di alimentazione valida."},
        {"too little current for the table", {"", LedColour::Rosso, "", "1e-7", "1", ""}, "12",
         "La resistenza richiesta, 100000000000 Ohm, supera il valore più alto della tabella (82 MOhm): la "
         "corrente è troppo bassa."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Plan plan;
        plan.supply = {SupplyKind::Adapter, c.supply, "", ""};
        plan.groups = {c.group, {"Capanna", LedColour::BiancoCaldo, "", "20", "1", ""}};
        const PlanResult r = computePlan(plan, ",");
        EXPECT_EQ(r.groups[0].reason, c.reason);
        EXPECT_TRUE(r.groups[0].kinds.empty());
        EXPECT_EQ(r.groups[0].current, 0);

        // The good group alone makes the totals, when the supply allows it.
        Plan alone = plan;
        alone.groups.erase(alone.groups.begin());
        const PlanResult a = computePlan(alone, ",");
        EXPECT_EQ(r.totals.current, a.totals.current);
        EXPECT_EQ(r.totals.leds, a.totals.leds);
        EXPECT_EQ(r.totals.resistors, a.totals.resistors);
        EXPECT_EQ(r.totals.groups, a.totals.groups);
        EXPECT_EQ(r.totals.impossible, a.totals.impossible + 1);
        for (double x : {r.totals.current, r.totals.power, r.totals.ledPower})
            EXPECT_TRUE(std::isfinite(x));
        EXPECT_EQ(r.totals.powerText.find("Inf"), std::string::npos);
        EXPECT_EQ(r.totals.powerText.find("NaN"), std::string::npos);
    }
}

// Above their highest voltage flickering and pre-wired LEDs are given a
// resistor each, the calculator's E12 value for one "LED" of the piece's
// voltage: a flickering LED's 3 V, a pre-wired one's rating.
TEST(Plan, PartsAboveTheirHighestGetAResistorEach)
{
    struct Case {
        const char* name;
        Supply supply;
        Group group;
        const char* chosen;   // the piece's resistor, as the list buys it
        const char* rating;
        double pieceAmps;     // each piece with it, at the nominal voltage
        const char* notice;
    };
    const Case cases[] = {
        // 9 V / 20 mA = 450 Ohm: 470 is within 10 %.
        {"flickering LEDs on 12 V", {SupplyKind::Adapter, "12", "", ""},
         part("Fuochi", GroupKind::Flicker, "5.5", "20", "3"), "470 Ohm", "1/2 W", 9 / 470.0,
         "Con 12 V un LED tremolante regge al massimo 5,5 V: ogni pezzo ha la sua resistenza da 470 Ohm (1/2 W), "
         "per circa 3 V e 20 mA; una sola resistenza per più LED tremolanti li farebbe tremolare insieme."},
        // 21 V / 20 mA = 1050 Ohm: 1 kOhm.
        {"flickering LEDs on 24 V", {SupplyKind::Adapter, "24", "", ""},
         part("Fuochi", GroupKind::Flicker, "5.5", "20", "2"), "1 kOhm", "1 W", 21 / 1000.0,
         "Con 24 V un LED tremolante regge al massimo 5,5 V: ogni pezzo ha la sua resistenza da 1 kOhm (1 W), "
         "per circa 3 V e 20 mA; una sola resistenza per più LED tremolanti li farebbe tremolare insieme."},
        // (12 - 5) V / 10 mA = 700 Ohm: 680.
        {"5 V pre-wired LEDs on 12 V", {SupplyKind::Adapter, "12", "", ""},
         part("Case", GroupKind::PreWired, "5", "10", "4"), "680 Ohm", "1/4 W", 7 / 680.0,
         "Con 12 V un LED già con resistenza da 5 V vuole la sua tensione: ogni pezzo ha in serie una resistenza in "
         "più da 680 Ohm (1/4 W), per i 7 V di troppo a 10 mA."},
        // A transformer sits at its high end: 12,6 V over 20 mA is 628 Ohm,
        // 680 from the table, and at no load (17,6 V) 21,5 mA, under 30,
        // but 0,314 W: the class above the nominal's 1/2 W.
        {"flickering LEDs on a 12 V~ transformer", {SupplyKind::Transformer, "12", "2000", ""},
         part("Fuochi", GroupKind::Flicker, "5.5", "20", "3"), "680 Ohm", "1 W", (12 * std::sqrt(2.0) - 1.4 - 3) / 680,
         ""},
        // Only the high end is past 5,5 V: a "5 V" unregulated adapter at
        // 7,5 V with no load, where it sits under three flickering LEDs.
        // The nominal's 2 V / 20 mA = 100 Ohm would pass 45 mA there, so
        // the value is the one for 20 mA at 7,5 V: 4,5 V / 20 mA = 225,
        // 270 from the table; on the label's 5 V each piece takes 7,4 mA.
        {"flickering LEDs past their highest only with no load", {SupplyKind::UnregulatedAdapter, "5", "500", ""},
         part("Fuochi", GroupKind::Flicker, "5.5", "20", "3"), "270 Ohm", "1/4 W", 2 / 270.0,
         "Con 5 V un LED tremolante regge al massimo 5,5 V, ma a vuoto l'alimentazione arriva a 7,5 V: ogni pezzo ha "
         "la sua resistenza da 270 Ohm (1/4 W), per circa 3 V e 20 mA; una sola resistenza per più LED tremolanti li "
         "farebbe tremolare insieme."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Plan plan;
        plan.supply = c.supply;
        plan.groups = {c.group};
        const PlanResult r = computePlan(plan, ",");
        const GroupResult& g = r.groups[0];
        ASSERT_TRUE(g.possible()) << g.reason;
        ASSERT_TRUE(g.pieceResistor);
        EXPECT_EQ(g.pieceResistor->chosenText, c.chosen);
        EXPECT_EQ(g.pieceResistor->chosenRating, c.rating);
        const int pieces = std::stoi(c.group.count);
        EXPECT_NEAR(g.current, pieces * c.pieceAmps, 1e-12);
        EXPECT_EQ(r.totals.resistors, pieces);
        EXPECT_EQ(g.wiringText, std::to_string(pieces) + " in parallelo, ogni pezzo con la sua resistenza da " + c.chosen);
        if (*c.notice) {
            EXPECT_NE(std::find(g.notices.begin(), g.notices.end(), c.notice), g.notices.end())
                << ::testing::PrintToString(g.notices);
        }
        EXPECT_FALSE(g.overMax) << g.rangeText;

        const ShoppingList list = shoppingList(plan, r, ",");
        const std::string row = std::to_string(pieces) + " × Resistenza " + c.chosen + ", " + c.rating + "\n";
        EXPECT_NE(list.text.find(row), std::string::npos) << list.text;
    }

    // On a 9 V battery their current falls with its voltage, as a resistor's
    // does, instead of holding until the end.
    {
        Plan battery;
        battery.supply = {SupplyKind::Battery, "9", "", "500"};
        battery.groups = {part("", GroupKind::Flicker, "5.5", "20", "3")};
        const PlanResult r = computePlan(battery, ",");
        ASSERT_TRUE(r.groups[0].pieceResistor);
        ASSERT_TRUE(r.evening.present);
        const auto& points = r.evening.points;
        ASSERT_GE(points.size(), 2u);
        EXPECT_LT(points[points.size() / 2].amps, points.front().amps * 0.95);
        EXPECT_LT(points[points.size() / 2].light, 0.95);
    }

    // On their own voltage they are as before: no resistor of their own.
    Plan plan;
    plan.supply = {SupplyKind::Adapter, "5", "", ""};
    plan.groups = {part("", GroupKind::Flicker, "5.5", "20", "3"), part("", GroupKind::PreWired, "5", "10", "4")};
    const PlanResult r = computePlan(plan, ",");
    for (const GroupResult& g : r.groups) {
        EXPECT_FALSE(g.pieceResistor);
        EXPECT_EQ(g.resistorPower, 0);
    }
    EXPECT_EQ(r.totals.resistors, 0);

    // A pre-wired LED on its own label whose supply rises with no load gets
    // no resistor sized for that end, which would leave it dim at its own
    // voltage: it is marked as burning there, and told.
    Plan unregulated;
    unregulated.supply = {SupplyKind::UnregulatedAdapter, "12", "500", ""};
    unregulated.groups = {part("", GroupKind::PreWired, "12", "10", "4")};
    const GroupResult g = computePlan(unregulated, ",").groups[0];
    ASSERT_TRUE(g.possible()) << g.reason;
    EXPECT_FALSE(g.pieceResistor);
    EXPECT_TRUE(g.overMax);
    EXPECT_NE(std::find(g.rangeNotices.begin(), g.rangeNotices.end(),
                        "A vuoto, 18 V, un LED già con resistenza da 12 V si brucia: regge al massimo 13,2 V; una "
                        "resistenza in più scelta per quella tensione lo lascerebbe fioco alla sua: meglio un "
                        "alimentatore stabilizzato o la seconda linea."),
              g.rangeNotices.end())
        << ::testing::PrintToString(g.rangeNotices);
}

TEST(Plan, UnusableSupplyIsTheVerdict)
{
    struct Case {
        const char* name;
        const char* voltage;
        const char* reason;
    };
    const Case cases[] = {
        {"blank", "", "La tensione di alimentazione deve essere maggiore di zero."},
        {"negative", "-12", "La tensione di alimentazione deve essere maggiore di zero."},
        {"beyond mains", "5000", "La tensione di alimentazione è fuori scala: al massimo 1000 V."},
        {"beyond any number", "-1e400", "La tensione di alimentazione deve essere maggiore di zero."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PlanResult r = computePlan(exampleScene(c.voltage), ",");
        EXPECT_EQ(r.supplyReason, c.reason);
        EXPECT_FALSE(r.verdict.ok);
        EXPECT_EQ(r.verdict.text, c.reason);
        EXPECT_EQ(r.totals.impossible, 5);
        EXPECT_EQ(r.totals.current, 0);
        EXPECT_EQ(r.totals.efficiencyText, "");
        for (const auto& n : r.supplyNotices)
            EXPECT_EQ(n.find("Inf"), std::string::npos) << n;
    }
}

// Every box of the planner, the unit it reads and a plan in which it counts.
struct PlannerBox {
    std::string_view field;
    int unit;  // index into ReadingRow::notice
    void (*set)(Plan&, const std::string&);
};
enum { inV, inMa, inLedMa, inMah, inH, inCount };

Plan boxPlan()
{
    Plan plan;
    plan.supply = {SupplyKind::Adapter, "12", "1000", "2500"};
    plan.groups = {{"Prova", LedColour::Altro, "3.2", "20", "6", ""}};
    return plan;
}

const PlannerBox plannerBoxes[] = {
    {fieldSupplyVoltage, inV, [](Plan& p, const std::string& t) { p.supply.voltage = t; }},
    {fieldRating, inMa, [](Plan& p, const std::string& t) { p.supply.ratingMa = t; }},
    {fieldCapacity, inMah,
     [](Plan& p, const std::string& t) {
         p.supply.kind = SupplyKind::Battery;
         p.supply.capacityMah = t;
     }},
    {fieldEveningHours, inH,
     [](Plan& p, const std::string& t) {
         p.supply.kind = SupplyKind::Battery;
         p.eveningHours = t;
     }},
    {fieldForwardVoltage, inV, [](Plan& p, const std::string& t) { p.groups[0].forwardVoltage = t; }},
    {fieldCurrent, inLedMa, [](Plan& p, const std::string& t) { p.groups[0].currentMa = t; }},
    {fieldCount, inCount, [](Plan& p, const std::string& t) { p.groups[0].count = t; }},
    {fieldPerString, inCount, [](Plan& p, const std::string& t) { p.groups[0].perString = t; }},
};

// A text in a box, the text of the same value with a point, and what the
// notice naming the box holds for a box of each unit ("": no such notice).
struct ReadingRow {
    const char* text;
    const char* same;  // nullptr: not compared
    std::array<const char*, 6> notice;  // V, mA of a rating, mA of a LED, mAh, h, LED
};

std::string everything(const PlanResult& r, const Plan& plan)
{
    std::string s = r.supplyReason + "|" + r.verdict.text + "|" + r.totals.currentText + "|" +
                    shoppingList(plan, r, ",").text;
    for (const auto& g : r.groups) {
        s += "|" + g.reason + "|" + g.choiceText + "|" + g.currentText + "|" + g.wiringText;
        for (const auto& k : g.kinds)
            s += "|" + k.chosenRating;
    }
    return s;
}

TEST(Plan, EveryBoxReadsTheItalianWay)
{
    const char* const none = "";
    const char* const cut = "i LED si contano interi";
    const char* const ignored = "dopo il numero non conta";
    const char* const thousands = "le migliaia non si separano";
    const ReadingRow rows[] = {
        {"4,5", "4.5", {none, none, none, none, none, cut}},
        {"4.5", "4.5", {none, none, none, none, none, cut}},
        {" 4,5 ", "4.5", {none, none, none, none, none, cut}},
        {"4,5 V", "4.5", {none, ignored, ignored, ignored, ignored, cut}},
        {"4,5,6", "4.5", {ignored, ignored, ignored, ignored, ignored, cut}},
        {"1.000", "1", {none, thousands, thousands, thousands, none, thousands}},
        {"2,500", "2.5", {none, thousands, thousands, thousands, none, thousands}},
        {"0,020", "0.02", {none, none, "forse 20 mA?", none, none, none}},
        {"20mA", "20", {ignored, none, none, ignored, ignored, ignored}},
        {"3 ore", "3", {ignored, ignored, ignored, ignored, none, ignored}},
        {"", "", {none, none, none, none, none, none}},
        {"venti", "0", {"non comincia", "non comincia", "non comincia", "non comincia", "non comincia", "non comincia"}},
        {"-1e400", nullptr, {"fuori scala", "fuori scala", "fuori scala", "fuori scala", "fuori scala", "fuori scala"}},
    };
    for (const auto& box : plannerBoxes)
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(box.field) + " «" + row.text + "»");
            Plan plan = boxPlan();
            box.set(plan, row.text);
            const PlanResult r = computePlan(plan, ",");
            if (row.same) {
                Plan same = boxPlan();
                box.set(same, row.same);
                EXPECT_EQ(everything(r, plan), everything(computePlan(same, ","), same));
            }
            std::vector<std::string> named;
            for (const auto* list : {&r.supplyNotices, &r.groups[0].notices})
                for (const auto& n : *list)
                    if (n.starts_with(std::string(box.field) + ":"))
                        named.push_back(n);
            const std::string_view expected = row.notice[static_cast<std::size_t>(box.unit)];
            if (expected.empty()) {
                EXPECT_TRUE(named.empty()) << named.front();
            } else {
                ASSERT_EQ(named.size(), 1u);
                EXPECT_NE(named[0].find(expected), std::string::npos) << named[0];
                EXPECT_EQ(named[0].find("Inf"), std::string::npos) << named[0];
            }
        }
}

TEST(Plan, ReadingSentencesOfThePlanner)
{
    struct Case {
        const char* text;
        Unit unit;
        const char* sentence;
    };
    const Case cases[] = {
        {"3,2", Unit::Volt, ""},
        {"0.02 A", Unit::Milliampere,
         "Campo: «0.02 A» è stato letto come 0,02 mA; il testo «A» dopo il numero non conta."},
        {"2.500", Unit::MilliampereHour,
         "Campo: «2.500» è stato letto come 2,5 mAh: le migliaia non si separano, 2500 si scrive senza punto."},
        {"1,000", Unit::Count,
         "Campo: «1,000» è stato letto come 1: le migliaia non si separano, 1000 si scrive senza virgola."},
        {"0.500", Unit::Milliampere, ""},
        {"3200 mV", Unit::Volt, "Campo: «3200 mV» è stato letto come 3200 V; 3200 mV si scrive 3.2."},
        {"10 LED", Unit::Count, ""},
        {"2,9", Unit::Count, "Campo: «2,9» conta come 2 LED: i LED si contano interi."},
        {"-4 h", Unit::Hour, "Campo: -4 h è un valore negativo; si scrive senza il segno meno."},
        {"1e400", Unit::Volt, "Campo: «1e400» è fuori scala."},
        {"  ", Unit::Count, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(readingSentence("Campo", c.text, c.unit, ReadingRules::Planner, ","), c.sentence);
    }
}

TEST(Plan, RowNoticesNameTheirField)
{
    Plan plan = exampleScene("12");
    plan.groups[0].forwardVoltage = "3,2 Vcc";
    plan.groups[0].currentMa = "20 mA";
    plan.groups[1].count = "3.5";
    plan.groups[2].currentMa = "2000";
    const PlanResult r = computePlan(plan, ",");
    ASSERT_EQ(r.groups[0].notices.size(), 1u);
    EXPECT_EQ(r.groups[0].notices[0], std::string(fieldForwardVoltage) +
                                          ": «3,2 Vcc» è stato letto come 3,2 V; il testo «Vcc» dopo il numero non conta.");
    ASSERT_EQ(r.groups[1].notices.size(), 1u);
    EXPECT_EQ(r.groups[1].notices[0].rfind(std::string(fieldCount) + ": «3.5»", 0), 0u);
    ASSERT_FALSE(r.groups[2].notices.empty());
    EXPECT_NE(r.groups[2].notices[0].find("milliampere"), std::string::npos);
}

TEST(Plan, Presets)
{
    struct Case {
        std::size_t index;
        const char* label;
        SupplyKind kind;
    };
    const Case cases[] = {
        {0, "4,5 V — 3 pile stilo AA", SupplyKind::Battery}, {1, "5 V — USB", SupplyKind::Adapter},
        {2, "9 V — pila transistor", SupplyKind::Battery},   {3, "12 V — alimentatore", SupplyKind::Adapter},
        {4, "12 V — batteria al piombo", SupplyKind::Battery}, {5, "24 V — alimentatore", SupplyKind::Adapter},
        {6, "12 V~ — trasformatore", SupplyKind::Transformer}, {7, "5 V — power bank", SupplyKind::PowerBank},
        {8, "4,8 V — 4 pile stilo AA ricaricabili NiMH", SupplyKind::Battery},
    };
    ASSERT_EQ(supplyPresets().size(), std::size(cases));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const SupplyPreset& p = supplyPresets()[c.index];
        EXPECT_EQ(supplyPresetLabel(p, ","), c.label);
        EXPECT_EQ(p.kind, c.kind);
        EXPECT_EQ(matchingSupplyPreset(presetSupply(p)), c.index);
        EXPECT_EQ(supplyKindInfo(p.kind).capacity, !p.capacityMah.empty());
    }
    EXPECT_EQ(matchingSupplyPreset({SupplyKind::Adapter, "12.0", "", ""}), 3u) << "the same number, typed otherwise";

    // A part preset's own figures reach the group made from it: each on a
    // supply of its voltage (the flickering LED's 5,5 V is its maximum).
    const struct {
        const char* name;
        const char* supply;
        double amps;
    } parts[] = {
        {"striscia LED 12 V (2835, 60 LED/m, taglio ogni 5 cm)", "12", 10 * 0.020},
        {"striscia LED 5 V (60 LED/m, taglio ogni 5 cm)", "5", 10 * 0.060},
        {"striscia LED 24 V (60 LED/m, taglio ogni 10 cm)", "24", 5 * 0.020},
        {"LED nano già con resistenza 12 V", "12", 0.010},
        {"LED nano già con resistenza 5 V", "5", 0.010},
        {"LED tremolante (fuoco, candela)", "5", 0.020},
        {"scheda controller 5 V", "5", 0.050},
        {"modulo relè 5 V (una bobina)", "5", 0.070},
        {"pompa per fontana 12 V", "12", 0.200},
        {"motore 12 V (mulino)", "12", 0.100},
    };
    ASSERT_EQ(partPresets().size(), std::size(parts));
    for (std::size_t i = 0; i < std::size(parts); ++i) {
        SCOPED_TRACE(parts[i].name);
        const PartPreset& p = partPresets()[i];
        EXPECT_EQ(p.name, parts[i].name);
        Plan plan;
        plan.supply = {SupplyKind::Adapter, parts[i].supply, "", ""};
        plan.groups = {presetGroup(p)};
        const GroupResult g = computePlan(plan, ",").groups[0];
        ASSERT_TRUE(g.possible()) << g.reason;
        EXPECT_NEAR(g.current, parts[i].amps, 1e-12);
    }
    EXPECT_EQ(matchingSupplyPreset({SupplyKind::Adapter, "13", "", ""}), std::nullopt);

    for (const auto& info : ledColours()) {
        SCOPED_TRACE(info.name);
        EXPECT_EQ(ledColourNamed(info.name), info.colour);
        EXPECT_EQ(&ledColourInfo(info.colour), &info);
        EXPECT_EQ(info.typicalVf.empty(), info.colour == LedColour::Altro);
    }
}

// The calculator's boxes for one string, written as a person would type
// them: the current in amperes by moving the point of the milliampere text.
SeriesInput calculatorTexts(const Plan& plan, std::size_t group, int leds, const std::string& tenthsOfMa)
{
    const Group& g = plan.groups[group];
    std::string vf = g.forwardVoltage.empty() ? std::string(ledColourInfo(g.colour).typicalVf) : g.forwardVoltage;
    // A group on the rail is a string on the rail's voltage.
    std::string supply = g.rail ? plan.rails.at(*g.rail).voltage : plan.supply.voltage;
    std::replace(vf.begin(), vf.end(), ',', '.');
    std::replace(supply.begin(), supply.end(), ',', '.');
    std::string ampere = std::string(4 - std::min<std::size_t>(4, tenthsOfMa.size()), '0') + tenthsOfMa;
    ampere.insert(ampere.size() - 4, ".");
    if (ampere[0] == '.')
        ampere.insert(0, "0");
    return {supply, vf, ampere, std::to_string(leds)};
}

TEST(Plan, EveryStringAsTheCalculatorComputesIt)
{
    std::mt19937 random(20261223);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    Module1::startupFill();
    int strings = 0;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The planner's boxes typed with either mark; the calculator's with a point.
        const std::string mark = pick(0, 1) ? "," : ".";
        Plan plan;
        plan.supply.voltage = std::to_string(pick(3, 36)) + mark + std::to_string(pick(0, 9));
        // Half the plans have a step-down rail, with LED groups on it;
        // ready-made parts and phases stand beside them.
        const bool rail = pick(0, 1);
        if (rail)
            plan.rails = {{RailKind::StepDown, std::to_string(pick(3, 9)) + mark + std::to_string(pick(0, 9)), "85"}};
        std::vector<std::string> tenths;
        for (int k = pick(1, 6); k > 0; --k) {
            if (pick(0, 3) == 0) {
                Group p;
                p.kind = GroupKind::PreWired;
                p.ratedVoltage = plan.supply.voltage;
                p.always = false;
                p.phases = {{true, "50"}};
                plan.groups.push_back(p);
                tenths.push_back("");
            }
            Group g;
            if (rail && pick(0, 1))
                g.rail = 0;
            g.always = pick(0, 1);
            g.phases = {{pick(0, 1) == 1, std::to_string(pick(1, 100))}};
            g.colour = ledColours()[static_cast<std::size_t>(pick(0, 8))].colour;
            if (g.colour == LedColour::Altro || pick(0, 3) == 0)
                g.forwardVoltage = std::to_string(pick(1, 4)) + mark + std::to_string(pick(0, 99));
            tenths.push_back(std::to_string(pick(1, 400)));  // 0.1 to 40 mA
            g.currentMa = tenths.back();
            g.currentMa.insert(g.currentMa.size() - 1, g.currentMa.size() == 1 ? "0" + mark : mark);
            g.count = std::to_string(pick(1, 40));
            if (pick(0, 1))
                g.perString = std::to_string(pick(1, 12));
            plan.groups.push_back(g);
        }
        const std::string sep = pick(0, 1) ? "," : ".";
        const PlanResult r = computePlan(plan, sep);
        for (std::size_t i = 0; i < plan.groups.size(); ++i) {
            const GroupResult& g = r.groups[i];
            if (plan.groups[i].kind != GroupKind::LedResistor) {
                EXPECT_TRUE(g.possible()) << g.reason;
                EXPECT_TRUE(g.kinds.empty());
                continue;
            }
            if (!g.possible())
                continue;
            int leds = 0;
            for (const auto& s : g.kinds) {
                leds += s.count * s.leds;
                const auto calc = computeSeries(calculatorTexts(plan, i, s.leds, tenths[i]), sep);
                ASSERT_TRUE(calc);
                EXPECT_EQ(s.series.resistance, calc->resistance);
                EXPECT_EQ(s.series.exactText, calc->exactText);
                EXPECT_EQ(s.series.standardText, calc->standardText);
                EXPECT_EQ(s.series.matched, calc->matched);
                EXPECT_EQ(s.series.power, calc->power);
                EXPECT_EQ(s.series.ratingText, calc->ratingText);
                // The matched value lies within 10 %; the safe one is not below.
                if (calc->matched && !s.lowHeadroom)
                    EXPECT_LE(std::fabs(s.chosen - calc->resistance), 0.1 * s.chosen * (1 + 1e-9));
                else
                    EXPECT_GE(s.chosen, calc->resistance * (1 - 1e-12));
                EXPECT_TRUE(std::isfinite(s.current) && s.current > 0);
                ++strings;
            }
            EXPECT_EQ(leds, g.leds);
            EXPECT_EQ(g.strings, (g.leds + g.perString - 1) / g.perString);
        }
    }
    EXPECT_GT(strings, 500) << "the random plans should mostly be possible";
}

}  // namespace

// A centimetre box takes metres and millimetres too; any other unit is
// taken as centimetres and said.
TEST(Plan, CentimetresReadByTheirUnit)
{
    struct Case {
        const char* name;
        const char* text;
        double centimetres;
        const char* unknownUnit;
    };
    const Case cases[] = {
        {"a bare number", "150", 150, ""},
        {"centimetres", "150 cm", 150, ""},
        {"metres with the comma", "1,5 m", 150, ""},
        {"metres with the point, no blank", "1.5m", 150, ""},
        {"metres in capitals", "2 M", 200, ""},
        {"millimetres", "25 mm", 2.5, ""},
        {"a trailing point", "1,5 m.", 150, ""},
        {"feet", "3 ft", 3, "ft"},
        {"a word", "50 circa", 50, "circa"},
        {"empty", "", 0, ""},
        {"no number", "cm", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CentimetreReading read = readCentimetres(c.text);
        EXPECT_DOUBLE_EQ(read.centimetres, c.centimetres);
        EXPECT_EQ(read.unknownUnit, c.unknownUnit);
    }
}

TEST(Plan, AStripTypedInMetresIsItsLengthAndAnUnknownUnitIsSaid)
{
    Plan plan;
    plan.supply = {SupplyKind::Adapter, "12", "", ""};
    Group strip = part("Sole", GroupKind::Strip, "12", "20");
    strip.segmentCm = "5";
    strip.lengthCm = "1,5 m";
    plan.groups = {strip};
    const GroupResult metres = computePlan(plan, ",").groups[0];
    ASSERT_TRUE(metres.possible()) << metres.reason;
    EXPECT_EQ(metres.pieces, 30) << "150 cm of 5 cm segments";
    plan.groups[0].lengthCm = "150 ft";
    const GroupResult feet = computePlan(plan, ",").groups[0];
    EXPECT_TRUE(std::any_of(feet.notices.begin(), feet.notices.end(),
                            [](const std::string& n) { return n.find("«ft»") != std::string::npos; }));
}
