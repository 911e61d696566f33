#include <gtest/gtest.h>

#include <string>

#include "core/planner/plan_list.h"
#include "core/planner/plan_result.h"
#include "core/planner/wiring.h"
#include "tests/core/plan_scene.h"

namespace {

struct Case {
    const char* name;
    Group group;
    std::string supply;
};

Wiring wiringOf(const Case& c)
{
    Plan plan;
    plan.supply.voltage = c.supply;
    plan.groups = {c.group};
    const PlanResult result = computePlan(plan, ",");
    return groupWiring(plan.groups[0], result.groups[0], ",");
}

TEST(Wiring, DescriptionSaysEveryString)
{
    const struct {
        Case in;
        const char* description;
    } cases[] = {
        {{"cinque rossi in 3 + 2", {"Stelle", LedColour::Rosso, "", "20", "5", "3"}, "12"},
         "Gruppo Stelle, 5 LED rossi su 12 V: 2 stringhe in parallelo. "
         "Stringa 1: resistenza da 330 Ohm (arancione, arancione, marrone, oro), poi 3 LED in serie, anodo verso +. "
         "Stringa 2: resistenza da 390 Ohm (arancione, bianco, marrone, oro), poi 2 LED in serie, anodo verso +. "
         "L'anodo è la gamba lunga del LED."},
        {{"una stringa", {"Capanna", LedColour::BiancoCaldo, "", "20", "3", ""}, "12"},
         "Gruppo Capanna, 3 LED bianchi caldi su 12 V: 1 stringa. "
         "Stringa 1: resistenza da 120 Ohm (marrone, rosso, marrone, oro), poi 3 LED in serie, anodo verso +. "
         "L'anodo è la gamba lunga del LED."},
        {{"stringhe uguali su 4,5 V", {"", LedColour::Bianco, "", "20", "7", ""}, "4.5"},
         "Gruppo senza nome, 7 LED bianchi su 4,5 V: 7 stringhe in parallelo. "
         "Stringhe da 1 a 7, uguali: ciascuna con resistenza da 68 Ohm (blu, grigio, nero, oro), poi 1 LED, "
         "anodo verso +. L'anodo è la gamba lunga del LED."},
        {{"una corrente di zero", {"Fuoco", LedColour::Rosso, "", "0", "2", ""}, "12"},
         "Gruppo Fuoco: non si può accendere. La corrente deve essere maggiore di zero."},
        {{"il nome che la finestra dà", {"Gruppo 4", LedColour::Rosso, "", "0", "2", ""}, "12"},
         "Gruppo 4: non si può accendere. La corrente deve essere maggiore di zero."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.name);
        EXPECT_EQ(wiringOf(c.in).description, c.description);
    }
}

// The details and the page head a group by its number and its name, a
// name that is just its number once.
TEST(Wiring, GroupHeadingSaysTheNameOnce)
{
    struct Row {
        const char* name;
        const char* groupName;
        std::size_t index;
        const char* heading;
    };
    const Row rows[] = {
        {"a name of its own", "Stella cometa", 0, "Gruppo 1: Stella cometa"},
        {"the window's default name", "Gruppo 1", 0, "Gruppo 1"},
        {"the default name in other letters", " gruppo 3 ", 2, "Gruppo 3"},
        {"another group's number", "Gruppo 1", 1, "Gruppo 2: Gruppo 1"},
        {"no name", "  ", 4, "Gruppo 5"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Group g;
        g.name = r.groupName;
        EXPECT_EQ(groupHeading(g, r.index), r.heading);
    }
}

TEST(Wiring, AGroupThatCannotBeLitDrawsNothingAndSaysWhy)
{
    const Wiring w = wiringOf({"troppo pochi volt", {"Cometa", LedColour::Blu, "", "20", "1", ""}, "3"});
    EXPECT_FALSE(w.drawn());
    EXPECT_TRUE(w.rows.empty());
    EXPECT_EQ(w.hint, "Il gruppo non si può accendere. Con 3 V non si accende un LED da 3,2 V: serve più tensione.");
    EXPECT_FALSE(noGroupWiring().drawn());
}

// Rows as "number/leds first+last", 0 for the row of strings left out.
std::string shape(const Wiring& w)
{
    std::string s;
    for (const WiringRow& r : w.rows)
        s += (s.empty() ? "" : " ") + std::to_string(r.number) + "/" + std::to_string(r.ledsFirst) +
             (r.ledsLast ? "+" + std::to_string(r.ledsLast) : "");
    return s;
}

TEST(Wiring, ManyStringsAndLongStringsAreShortened)
{
    const struct {
        Case in;
        const char* shape;
        const char* leftOut;  // the label of the row for the strings not drawn
    } cases[] = {
        {{"cinque stringhe, tutte", {"", LedColour::Rosso, "", "20", "5", "1"}, "12"}, "1/1 2/1 3/1 4/1 5/1", ""},
        {{"trecento stringhe uguali", {"", LedColour::Rosso, "", "20", "300", "1"}, "12"}, "1/1 2/1 3/1 0/0",
         "\u2026 e altre 297 stringhe uguali"},
        {{"la più corta per ultima", {"", LedColour::Rosso, "", "20", "402", "4"}, "12"}, "1/4 2/4 0/0 101/2",
         "\u2026 e altre 98 stringhe uguali"},
        {{"diciannove LED in serie", {"", LedColour::Rosso, "", "20", "19", ""}, "48"}, "1/3+1", ""},
        {{"sei LED, tutti", {"", LedColour::Rosso, "", "20", "6", ""}, "24"}, "1/6", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.name);
        const Wiring w = wiringOf(c.in);
        ASSERT_TRUE(w.drawn()) << w.hint;
        EXPECT_EQ(shape(w), c.shape);
        std::string leftOut;
        for (const WiringRow& r : w.rows)
            if (r.leftOut())
                leftOut = r.label;
        EXPECT_EQ(leftOut, c.leftOut);
    }
}

// A ready-made part that works has no strings to draw: its hint says how it
// goes on, from the rails that feed it, and is never the sentence of a group
// that cannot be lit.
TEST(Wiring, APartSaysHowItGoesOnBetweenItsRails)
{
    Plan plan = workedScene(SupplyKind::Adapter);
    plan.supply.kind = SupplyKind::Transformer;
    plan.supply.voltage = "9";  // 9 V~: 11,3 V rectified
    const PlanResult result = computePlan(plan, ",");
    const struct {
        const char* name;
        std::size_t group;
        const char* hint;
    } cases[] = {
        {"a strip on the supply", 0,
         "Striscia LED, 16 segmenti da 5 cm (80 cm): si collega direttamente tra + e \u2212 dell'alimentazione "
         "(11,3 V), senza resistenza da aggiungere."},
        {"flickering LEDs on the second line", 2,
         "LED tremolante o lampeggiante, 3 in parallelo: si collega direttamente tra + e \u2212 della seconda linea "
         "(5 V), senza resistenza da aggiungere."},
        {"a fixed load on the second line", 5,
         "Carico fisso: si collega direttamente tra + e \u2212 della seconda linea (5 V), senza resistenza da "
         "aggiungere."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(result.groups[c.group].possible()) << result.groups[c.group].reason;
        const Wiring w = groupWiring(plan.groups[c.group], result.groups[c.group], ",");
        EXPECT_FALSE(w.drawn());
        EXPECT_EQ(w.hint, c.hint);
        EXPECT_EQ(w.description, "Gruppo " + plan.groups[c.group].name + ": " + c.hint);
    }

    // On the supply's 11,3 V, above their 5,5 V, the flickering LEDs take a
    // resistor each: (11,3 - 3) V / 20 mA is 414 Ohm, 390 from the table.
    Plan direct = plan;
    direct.groups[2].rail.reset();
    const PlanResult r = computePlan(direct, ",");
    ASSERT_TRUE(r.groups[2].possible()) << r.groups[2].reason;
    EXPECT_EQ(groupWiring(direct.groups[2], r.groups[2], ",").hint,
              "LED tremolante o lampeggiante, 3 in parallelo, ogni pezzo con la sua resistenza da 390 Ohm: ognuno si "
              "collega tra + e \u2212 dell'alimentazione (11,3 V) attraverso la sua resistenza (1/2 W).");
}

TEST(Wiring, RowsNameTheResistorAsTheShoppingListDoes)
{
    Plan plan;
    plan.groups = {{"Stelle", LedColour::Rosso, "", "20", "5", "3"}, {"Capanna", LedColour::Bianco, "", "20", "3", ""}};
    const PlanResult result = computePlan(plan, ",");
    const Wiring w = groupWiring(plan.groups[0], result.groups[0], ",");
    ASSERT_EQ(w.rows.size(), 2u);
    EXPECT_EQ(w.rows[0].label, "Stringa 1: 330 Ohm, 3 LED");
    EXPECT_EQ(w.rows[1].label, "Stringa 2: 390 Ohm, 2 LED");
    EXPECT_EQ(w.supplyText, "12 V");
    // A voltage the planner worked out is drawn as the range says it: a 12 V~
    // transformer gives 12 x 1.414 - 1.4 = 15.57 V.
    Plan ac = plan;
    ac.supply.kind = SupplyKind::Transformer;
    EXPECT_EQ(groupWiring(ac.groups[0], computePlan(ac, ",").groups[0], ",").supplyText, "15,6 V");
    Plan typed = plan;
    typed.supply.voltage = "12,34";
    EXPECT_EQ(groupWiring(typed.groups[0], computePlan(typed, ",").groups[0], ",").supplyText, "12,34 V");

    const ShoppingList list = shoppingList(plan, result, ",");
    const auto colours = resistorColours(result);
    ASSERT_EQ(colours.size(), 3u);
    for (const ResistorColours& c : colours) {
        SCOPED_TRACE(c.item);
        EXPECT_TRUE(std::any_of(list.rows.begin(), list.rows.end(), [&](const ShoppingRow& r) {
            return r.kind == ShoppingKind::Resistor && r.item == c.item;
        }));
    }
    EXPECT_EQ(colours[0].item, "Resistenza 120 Ohm");
    EXPECT_EQ(colours[0].words, "marrone, rosso, marrone, oro");

    // Flickering LEDs on 12 V each have a resistor of their own: it is bought,
    // so its bands are told like the strings'.
    Plan flicker = plan;
    flicker.groups.push_back(part("Fuochi", GroupKind::Flicker, "5,5", "20", "3"));
    const PlanResult flickerResult = computePlan(flicker, ",");
    ASSERT_TRUE(flickerResult.groups[2].pieceResistor);
    const auto flickerColours = resistorColours(flickerResult);
    for (const ShoppingRow& r : shoppingList(flicker, flickerResult, ",").rows) {
        if (r.kind != ShoppingKind::Resistor)
            continue;
        SCOPED_TRACE(r.item);
        EXPECT_TRUE(std::any_of(flickerColours.begin(), flickerColours.end(),
                                [&](const ResistorColours& c) { return c.item == r.item && !c.words.empty(); }));
    }
}

}  // namespace
