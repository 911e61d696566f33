#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/planner/plan.h"
#include "core/planner/plan_file.h"
#include "core/planner/plan_list.h"
#include "core/planner/plan_result.h"
#include "testsupport/earlierfile.h"
#include "tests/core/plan_scene.h"

namespace {

// A file the reader refuses, and the Italian message it says why with.
struct Refused {
    const char* name;
    std::string text;
    std::string error;
};

template <std::size_t N>
void expectRefused(const Refused (&cases)[N])
{
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        const PlanParse r = parsePlan(c.text);
        EXPECT_FALSE(r.plan);
        EXPECT_EQ(r.error, c.error);
    }
}

// A plan in which every field differs from its default.
Plan everyField()
{
    Plan plan;
    plan.supply = {SupplyKind::Battery, "12,5", "750", "7000 mAh"};
    plan.eveningHours = "3.5";
    plan.groups = {
        {"Stella «cometa» — è", LedColour::Rosso, "1.9", "15", "5", "2"},
        {"Fuoco 🔥", LedColour::Arancione, "", "10", "4", ""},
        {"virgolette \" e \\ barra", LedColour::Giallo, "2,1", "20 mA", "3", "1"},
        {"a capo\nseconda riga", LedColour::Verde, " ", "5", "1e1", "3"},
        {"", LedColour::Blu, "3", "1", "-4", "0"},
        {"Capanna", LedColour::Bianco, "", "20", "3", ""},
        {"Pastori", LedColour::BiancoCaldo, "", "20", "6", ""},
        {"Grotta", LedColour::UV, "", "20", "2", ""},
        {"Pozzo", LedColour::Altro, "2.5", "12.5", "1", ""},
    };
    return plan;
}

TEST(PlanFile, RoundTripKeepsEveryField)
{
    Plan renamed = workedScene(SupplyKind::Battery, "7000");
    renamed.phases = {{"crepuscolo «rosso»", "12,5"}, {"", ""}};
    renamed.rails = {{RailKind::Linear, "3.3", ""}};
    renamed.groups[1].phases.push_back({true, "metà"});
    renamed.groups[0].wattsPerMetre = "4,8";
    Plan noPhases = exampleScene("5");
    noPhases.phases.clear();
    const Plan cases[] = {everyField(), exampleScene("12"), Plan{}, workedScene(SupplyKind::Adapter), renamed,
                          noPhases};
    for (const Plan& plan : cases) {
        SCOPED_TRACE(plan.groups.size());
        const std::string text = serializePlan(plan);
        const PlanParse back = parsePlan(text);
        ASSERT_TRUE(back.plan) << back.error;
        EXPECT_EQ(*back.plan, plan);
        EXPECT_TRUE(back.notices.empty());
        EXPECT_EQ(serializePlan(*back.plan), text);
    }
}

TEST(PlanFile, NamesTheFormatAndItsVersion)
{
    const std::string text = serializePlan(exampleScene("12"));
    EXPECT_EQ(text.rfind("{\n  \"format\": \"luci-presepio\",\n  \"version\": 5,\n", 0), 0u) << text;
    EXPECT_NE(text.find("\"name\": \"Stella cometa\""), std::string::npos) << "UTF-8 as it is, not escaped";
    EXPECT_EQ(text.back(), '\n');
}

std::string edited(std::string text, const std::string& from, const std::string& to)
{
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// An array n levels deep.
std::string nested(std::size_t n) { return std::string(n, '[') + std::string(n, ']'); }

const std::string supplyObject = R"({"kind":"adapter","voltage":"12","ratingMa":"","capacityMah":""})";

// A file of n identical groups, written compactly.
std::string groupsOf(std::size_t n)
{
    std::string groups;
    for (std::size_t i = 0; i < n; ++i)
        groups += std::string(i ? "," : "") +
                  R"({"name":"","colour":"rosso","forwardVoltage":"","currentMa":"20","count":"1","perString":""})";
    return R"({"format":"luci-presepio","version":1,"supply":)" + supplyObject + R"(,"eveningHours":"4","groups":[)" +
           groups + "]}";
}

TEST(PlanFile, BadFilesAreRefusedWithAReason)
{
    const std::string good = serializePlan(exampleScene("12"));
    const std::string refused = "Il file non si può aprire: ";
    const std::string inside = "Il file non si può aprire. ";
    const std::string tooDeep =
        refused + "ha valori annidati per più di 16 livelli, uno dentro l'altro; un progetto ne usa 5.";
    std::string million = "{}";
    for (int i = 1; i < 1000000; ++i)
        million += ",{}";
    const Refused cases[] = {
        {"empty", "", refused + "è vuoto."},
        {"blanks only", " \n\t\r\n", refused + "è vuoto."},
        {"64 zero bytes inside", edited(good, "\"Capanna\"", "\"Cap" + std::string(64, '\0') + "anna\""),
         refused + "è danneggiato (un byte nullo al byte " + std::to_string(good.find("Capanna") + 4) + ")."},
        {"zero bytes at the end", good + std::string(64, '\0'),
         refused + "è danneggiato (un byte nullo al byte " + std::to_string(good.size() + 1) + ")."},
        {"truncated", good.substr(0, good.find("\"Capanna\"")), refused + "è incompleto, finisce a metà."},
        {"damaged", "{]", refused + "è danneggiato (un errore al byte 2)."},
        {"text after the document", good + "x", refused + "è danneggiato (un errore al byte " +
                                                    std::to_string(good.size() + 1) + ")."},
        {"a name that is not UTF-8", edited(good, "Capanna", "Cap\xE0nna"),
         refused + "è danneggiato (un errore al byte " + std::to_string(good.find("Capanna") + 5) + ")."},
        {"not an object", "[1, 2]", refused + "non è un progetto di luci-presepio."},
        {"another format", edited(good, "\"luci-presepio\"", "\"altro\""),
         refused + "non è un progetto di luci-presepio."},
        {"no format", edited(good, "\"format\"", "\"formato\""), refused + "non è un progetto di luci-presepio."},
        {"newer version", edited(good, "\"version\": 5", "\"version\": 6"),
         refused + "è stato scritto da una versione più recente del programma (formato 6); questa legge fino al "
                   "formato 5."},
        {"version as text", edited(good, "\"version\": 5", "\"version\": \"1\""),
         refused + "la versione del formato non è valida."},
        {"version zero", edited(good, "\"version\": 5", "\"version\": 0"),
         refused + "la versione del formato non è valida."},
        {"version with a fraction", edited(good, "\"version\": 5", "\"version\": 2.5"),
         refused + "la versione del formato non è valida."},
        {"no version", edited(good, "\"version\"", "\"versione\""), inside + "Manca il campo «versione»."},
        {"no supply", edited(good, "\"supply\"", "\"supplies\""), inside + "Manca il campo «alimentazione»."},
        {"supply not an object", edited(groupsOf(0), supplyObject, "12"),
         inside + "L'alimentazione non è descritta come un oggetto."},
        {"unknown supply", edited(good, "\"adapter\"", "\"solare\""),
         inside + "Alimentazione: il tipo di alimentazione «solare» non è tra quelli conosciuti."},
        {"unknown supply in a version 1 file", edited(groupsOf(0), "\"adapter\"", "\"solare\""),
         inside + "Alimentazione: il tipo «solare» non è né un alimentatore né una batteria."},
        {"voltage as a number", edited(good, "\"voltage\": \"12\"", "\"voltage\": 12"),
         inside + "Alimentazione: il campo «tensione di alimentazione» non è un testo."},
        {"no evening hours", edited(good, "\"eveningHours\"", "\"hours\""), inside + "Manca il campo «ore per sera»."},
        {"groups not a list", edited(groupsOf(0), "[]", "{}"), inside + "L'elenco dei gruppi non è un elenco."},
        {"group not an object", edited(groupsOf(0), "[]", "[7]"),
         inside + "Gruppo 1: non è descritto come un oggetto."},
        {"unknown colour", edited(good, "\"giallo\"", "\"viola\""),
         inside + "Gruppo 5: il colore «viola» non è tra quelli conosciuti."},
        {"negative count as a number", edited(good, "\"count\": \"5\"", "\"count\": -3"),
         inside + "Gruppo 1: il campo «numero di LED» non è un testo."},
        {"no count", edited(good, "\"count\": \"5\",", ""), inside + "Gruppo 1: manca il campo «numero di LED»."},
        {"name not a text", edited(good, "\"Capanna\"", "[\"Capanna\"]"), inside + "Gruppo 2: il nome non è un testo."},
        {"a number text too long",
         edited(good, "\"currentMa\": \"20\"", "\"currentMa\": \"" + std::string(65, '2') + "\""),
         inside + "Gruppo 1: il campo «corrente» è troppo lungo (65 byte, al massimo 64)."},
        {"too many groups", groupsOf(maxGroups + 1), inside + "Contiene 501 gruppi: al massimo 500."},
        {"a million groups", edited(groupsOf(0), "[]", "[" + million + "]"),
         refused + "è troppo grande (più di 2 MB); un progetto occupa al massimo 1 MB."},
        {"many megabytes", good + std::string(3 << 20, ' '),
         refused + "è troppo grande (più di 3 MB); un progetto occupa al massimo 1 MB."},
        {"deeply nested", std::string(300000, '[') + std::string(300000, ']'), tooDeep},
        {"a group name 100000 arrays deep", edited(good, "\"Capanna\"", nested(100000)), tooDeep},
        {"45000 levels, then another key", edited(good, "\"groups\"", "\"x\": " + nested(45000) + ", \"groups\""),
         tooDeep},
        {"one level more than the limit", edited(good, "\"groups\"", "\"x\": " + nested(16) + ", \"groups\""),
         tooDeep},
        {"deep and cut short", std::string(100000, '['), tooDeep},
        {"a second list of groups", edited(good, "\"groups\"", "\"groups\": [], \"groups\""),
         inside + "Il campo «elenco dei gruppi» compare due volte."},
        {"a key repeated inside a group", edited(good, "\"count\": \"3\"", "\"count\": \"3\", \"count\": \"4\""),
         inside + "Gruppo 2: il campo «numero di LED» compare due volte."},
        {"a key repeated in the supply", edited(good, "\"kind\"", "\"voltage\": \"5\", \"kind\""),
         inside + "Alimentazione: il campo «tensione di alimentazione» compare due volte."},
        {"an unknown key repeated", edited(good, "\"groups\"", "\"note\": 1, \"note\": 2, \"groups\""),
         inside + "Il campo «note» compare due volte."},
    };
    expectRefused(cases);
    // The limit itself opens: exactly 1 048 576 bytes, blanks after the plan.
    const std::string full = good + std::string(maxFileBytes - good.size(), ' ');
    ASSERT_EQ(full.size(), 1048576u);
    EXPECT_TRUE(parsePlan(full).plan) << parsePlan(full).error;
    EXPECT_FALSE(parsePlan(full + ' ').plan);
}

// A file with one group of every kind and a rail.
std::string sceneFile() { return serializePlan(workedScene(SupplyKind::Adapter)); }

TEST(PlanFile, SceneFieldsAreReadWithTheSameCare)
{
    const std::string good = sceneFile();
    const std::string inside = "Il file non si può aprire. ";
    std::string thirteen = "[";
    for (int i = 0; i < 13; ++i)
        thirteen += std::string(i ? "," : "") + R"({"name":"f","sharePercent":"1"})";
    thirteen += "]";
    const Refused cases[] = {
        {"no phases, which every file from version 2 on has", edited(good, "\"phases\": [\n    {", "\"fasi\": [\n    {"),
         inside + "Manca il campo «elenco delle fasi»."},
        {"too many phases", edited(good, "\"phases\": [", "\"phases\": " + thirteen + ", \"x\": ["),
         inside + "Il campo «elenco delle fasi» ha 13 fasi: al massimo 12."},
        {"a phase that is not an object", edited(good, "\"phases\": [", "\"phases\": [7, "),
         inside + "Fase 1: non è descritta come un oggetto."},
        {"a share as a number", edited(good, "\"sharePercent\": \"20\"", "\"sharePercent\": 20"),
         inside + "Fase 1: il campo «quota» non è un testo."},
        {"an unknown rail", edited(good, "\"stepDown\"", "\"solare\""),
         inside + "Linea 1: il tipo «solare» non è né un regolatore lineare né un modulo step-down."},
        {"a key repeated in the rail", edited(good, "\"efficiencyPercent\"", "\"voltage\": \"3\", \"efficiencyPercent\""),
         inside + "Linea 1: il campo «tensione della linea» compare due volte."},
        {"an unknown rail in a version 4 file", edited(asVersionFour(good), "\"stepDown\"", "\"solare\""),
         inside + "Seconda linea: il tipo «solare» non è né un regolatore lineare né un modulo step-down."},
        {"an unknown kind of group", edited(good, "\"striscia LED\"", "\"lampione\""),
         inside + "Gruppo 1: il tipo «lampione» non è tra quelli conosciuti."},
        {"sempre as a text", edited(good, "\"always\": false", "\"always\": \"no\""),
         inside + "Gruppo 1: il campo «sempre acceso» non è né vero né falso."},
        {"a key repeated in a group's phase", edited(good, "\"on\": false,", "\"on\": false, \"on\": true,"),
         inside + "Gruppo 1, fase 1: il campo «acceso» compare due volte."},
        {"a brightness too long", edited(good, "\"brightnessPercent\": \"30\"",
                                         "\"brightnessPercent\": \"" + std::string(65, '3') + "\""),
         inside + "Gruppo 2, fase 4: il campo «luminosità» è troppo lungo (65 byte, al massimo 64)."},
        {"an unknown output limit", edited(good, "\"relè\"", "\"transistor\""),
         inside + "Gruppo 5: il limite dell'uscita «transistor» non è tra quelli conosciuti."},
        {"no output", edited(good, "\"output\": \"D3\",", ""), inside + "Gruppo 1: manca il campo «uscita»."},
    };
    expectRefused(cases);
}

std::string contents(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(PlanFile, VersionOneFilesOpenAsLedsLitSempre)
{
    const std::filesystem::path root = LUCI_SOURCE_DIR;
    std::vector<std::filesystem::path> files = {root / "examples" / "esempio.presepio"};
    for (const auto& entry : std::filesystem::directory_iterator(root / "fuzz" / "corpus" / "plan_file"))
        files.push_back(entry.path());
    int opened = 0;
    for (const auto& path : files) {
        SCOPED_TRACE(path.filename().string());
        const std::string text = contents(path);
        if (text.find("\"version\": 1") == std::string::npos && text.find("\"version\":1") == std::string::npos)
            continue;
        const PlanParse r = parsePlan(text);
        if (!r.plan)
            continue;
        ++opened;
        const Plan& plan = *r.plan;
        EXPECT_EQ(plan.phases, defaultPhases());
        EXPECT_TRUE(plan.rails.empty());
        for (const auto& g : plan.groups) {
            EXPECT_EQ(g.kind, GroupKind::LedResistor);
            EXPECT_TRUE(g.always);
            EXPECT_FALSE(g.rail);
        }
        // The totals and the verdict of everything lit at once, as before
        // the cycle: the plan without phases.
        Plan atOnce = plan;
        atOnce.phases.clear();
        const PlanResult now = computePlan(plan, ",");
        const PlanResult before = computePlan(atOnce, ",");
        EXPECT_EQ(now.totals.current, before.totals.current);
        EXPECT_EQ(now.totals.currentText, before.totals.currentText);
        EXPECT_EQ(now.verdict.text, before.verdict.text);
        EXPECT_EQ(now.verdict.hours, before.verdict.hours);
        for (const auto& phase : now.cycle.phases)
            EXPECT_EQ(phase.current, now.totals.current) << phase.name;
        EXPECT_EQ(shoppingList(plan, now, ",").text, shoppingList(atOnce, before, ",").text);
        // Saved again it is a version 4 file of the same plan.
        const PlanParse again = parsePlan(serializePlan(plan));
        ASSERT_TRUE(again.plan) << again.error;
        EXPECT_EQ(*again.plan, plan);
    }
    EXPECT_GE(opened, 5) << "the example and the corpus hold version 1 files";
}

TEST(PlanFile, RoundTripOfTheSuppliesAndTheWires)
{
    std::vector<Plan> plans;
    for (const auto& kind : supplyKinds()) {
        Plan plan = exampleScene("12");
        plan.supply = {kind.kind, "12", kind.rated ? "1500" : "", kind.capacity ? "10000" : ""};
        plans.push_back(plan);
    }
    for (const auto& chemistry : chemistries()) {
        Plan plan = exampleScene("4,8");
        plan.supply = {SupplyKind::Battery, "4,8", "", "2000", chemistry.chemistry};
        plans.push_back(plan);
    }
    Plan wired = workedScene(SupplyKind::Transformer);
    wired.wireDropPercent = "2,5 %";
    const char* wires[][2] = {{"3", "AWG 26"}, {"1,5 m", "ø 0,1 mm"}, {"", "0,14 mm²"}, {"12", ""},
                              {"2", "smaltato 0,2 mm"}, {"-1", "filo «rosso»"}};
    for (std::size_t i = 0; i < wired.groups.size(); ++i) {
        wired.groups[i].wireLengthM = wires[i][0];
        wired.groups[i].wireSection = wires[i][1];
    }
    plans.push_back(wired);
    for (const Plan& plan : plans) {
        SCOPED_TRACE(std::string(supplyKindInfo(plan.supply.kind).name) + " " +
                     std::string(chemistryInfo(plan.supply.chemistry).name));
        const std::string text = serializePlan(plan);
        const PlanParse back = parsePlan(text);
        ASSERT_TRUE(back.plan) << back.error;
        EXPECT_EQ(*back.plan, plan);
        EXPECT_TRUE(back.notices.empty());
        EXPECT_EQ(serializePlan(*back.plan), text);
        EXPECT_EQ(text.find("\"chemistry\"") != std::string::npos, plan.supply.kind == SupplyKind::Battery)
            << "only a battery has cells";
    }
    // A chemistry left over from a battery is not kept for another kind.
    Plan adapter = exampleScene("12");
    adapter.supply.chemistry = Chemistry::NiMH;
    const PlanParse back = parsePlan(serializePlan(adapter));
    ASSERT_TRUE(back.plan) << back.error;
    EXPECT_EQ(back.plan->supply.chemistry, Chemistry::Alkaline);
}

TEST(PlanFile, NewFieldsAreReadWithTheSameCare)
{
    Plan battery = exampleScene("12");
    battery.supply = {SupplyKind::Battery, "12", "", "7000", Chemistry::Lead};
    const std::string good = serializePlan(battery);
    const std::string adapter = serializePlan(exampleScene("12"));
    const std::string inside = "Il file non si può aprire. ";
    const Refused cases[] = {
        {"an unknown chemistry", edited(good, "\"lead\"", "\"litio\""),
         inside + "Alimentazione: il tipo di pile «litio» non è tra quelli conosciuti."},
        {"a battery without its chemistry", edited(good, ",\n    \"chemistry\": \"lead\"", ""),
         inside + "Alimentazione: manca il campo «tipo di pile»."},
        {"a chemistry as a number", edited(good, "\"lead\"", "3"),
         inside + "Alimentazione: il campo «tipo di pile» non è un testo."},
        {"a transformer in a version 2 file",
         edited(edited(asVersionFour(adapter), "\"version\": 4", "\"version\": 2"), "\"adapter\"", "\"transformer\""),
         inside + "Alimentazione: il tipo «transformer» è arrivato con il formato 3, ma il file dice di essere del "
                  "formato 2, che conosce solo alimentatori e batterie."},
        {"a power bank in a version 2 file",
         edited(edited(asVersionFour(adapter), "\"version\": 4", "\"version\": 2"), "\"adapter\"", "\"powerBank\""),
         inside + "Alimentazione: il tipo «powerBank» è arrivato con il formato 3, ma il file dice di essere del "
                  "formato 2, che conosce solo alimentatori e batterie."},
        {"an unregulated adapter in a version 1 file", edited(groupsOf(0), "\"adapter\"", "\"unregulatedAdapter\""),
         inside + "Alimentazione: il tipo «unregulatedAdapter» è arrivato con il formato 3, ma il file dice di essere "
                  "del formato 1, che conosce solo alimentatori e batterie."},
        {"no margin", edited(good, "\"wireDropPercent\"", "\"drop\""),
         inside + "Manca il campo «caduta massima nei fili»."},
        {"a margin as a number", edited(good, "\"wireDropPercent\": \"3\"", "\"wireDropPercent\": 3"),
         inside + "Il campo «caduta massima nei fili» non è un testo."},
        {"a group without its wire's length", edited(good, "\"wireLengthM\": \"\",", ""),
         inside + "Gruppo 1: manca il campo «lunghezza del filo»."},
        {"a section too long",
         edited(good, "\"wireSection\": \"\"", "\"wireSection\": \"" + std::string(65, '1') + "\""),
         inside + "Gruppo 1: il campo «sezione del filo» è troppo lungo (65 byte, al massimo 64)."},
        {"a section twice", edited(good, "\"wireSection\": \"\"", "\"wireSection\": \"\", \"wireSection\": \"1\""),
         inside + "Gruppo 1: il campo «sezione del filo» compare due volte."},
    };
    expectRefused(cases);
}

TEST(PlanFile, EarlierVersionsOpenWithTheSameNominalResults)
{
    // As the earlier versions wrote them: no chemistry, no wires, no margin.
    const std::string versionOne = R"({"format": "luci-presepio", "version": 1,
        "supply": {"kind": "battery", "voltage": "4,5", "ratingMa": "", "capacityMah": "2500"},
        "eveningHours": "4",
        "groups": [
          {"name": "Stella", "colour": "bianco", "forwardVoltage": "", "currentMa": "20", "count": "3", "perString": ""},
          {"name": "Fuoco", "colour": "rosso", "forwardVoltage": "", "currentMa": "20", "count": "2", "perString": ""}]})";
    const std::string use = R"({"on": false, "brightnessPercent": "100"}, {"on": true, "brightnessPercent": "100"})";
    const std::string versionTwo = R"({"format": "luci-presepio", "version": 2,
        "supply": {"kind": "battery", "voltage": "12", "ratingMa": "", "capacityMah": "7000"},
        "eveningHours": "4",
        "phases": [{"name": "giorno", "sharePercent": "50"}, {"name": "notte", "sharePercent": "50"}],
        "rail": {"kind": "none", "voltage": "5", "efficiencyPercent": "85"},
        "groups": [
          {"name": "Sole", "colour": "rosso", "forwardVoltage": "", "currentMa": "20", "count": "1", "perString": "",
           "kind": "striscia LED", "ratedVoltage": "12", "lengthCm": "80", "segmentCm": "5", "wattsPerMetre": "",
           "always": false, "phases": [{"on": true, "brightnessPercent": "100"}], "onRail": false, "output": "",
           "outputLimit": "nessun limite"},
          {"name": "Finestre", "colour": "giallo", "forwardVoltage": "", "currentMa": "20", "count": "10",
           "perString": "", "kind": "LED con resistenza", "ratedVoltage": "", "lengthCm": "", "segmentCm": "",
           "wattsPerMetre": "", "always": false, "phases": [)" + use + R"(], "onRail": false, "output": "",
           "outputLimit": "nessun limite"}]})";

    // The same plans built here: a battery of the chemistry its voltage
    // suggests (alkaline at 4.5 V, sealed lead at 12 V), the default margin.
    Plan one;
    one.supply = {SupplyKind::Battery, "4,5", "", "2500", Chemistry::Alkaline};
    one.groups = {{"Stella", LedColour::Bianco, "", "20", "3", ""}, {"Fuoco", LedColour::Rosso, "", "20", "2", ""}};
    Plan two;
    two.supply = {SupplyKind::Battery, "12", "", "7000", Chemistry::Lead};
    two.phases = {{"giorno", "50"}, {"notte", "50"}};
    Group sun = part("Sole", GroupKind::Strip, "12", "20");
    sun.lengthCm = "80";
    sun.segmentCm = "5";
    sun.always = false;
    sun.phases = {{true, "100"}};
    Group windows{"Finestre", LedColour::Giallo, "", "20", "10", ""};
    windows.always = false;
    windows.phases = {{false, "100"}, {true, "100"}};
    two.groups = {sun, windows};

    struct Case {
        const char* name;
        const std::string& text;
        const Plan& built;
        double amps;  // everything lit at once, by hand
        long long version;
    };
    const Case cases[] = {
        // 4.5 V: one LED a string. White 1.3 V over 68 Ohm, red 2.5 V over 120 Ohm.
        {"version 1", versionOne, one, 3 * 1.3 / 68 + 2 * 2.5 / 120, 1},
        // 12 V: 16 segments of 20 mA; yellow in strings of 4, 4 and 2, 20 mA each.
        {"version 2", versionTwo, two, 0.320 + 0.060, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PlanParse r = parsePlan(c.text);
        ASSERT_TRUE(r.plan) << r.error;
        EXPECT_EQ(r.version, c.version) << "saving it again says that the format changes";
        EXPECT_EQ(parsePlan(serializePlan(*r.plan)).version, planFormatVersion);
        EXPECT_EQ(r.plan->supply.kind, SupplyKind::Battery);
        EXPECT_EQ(r.plan->wireDropPercent, "3");
        EXPECT_EQ(*r.plan, c.built);
        const PlanResult opened = computePlan(*r.plan, ",");
        const PlanResult built = computePlan(c.built, ",");
        EXPECT_NEAR(opened.totals.current, c.amps, 1e-12);
        ASSERT_EQ(opened.groups.size(), built.groups.size());
        for (std::size_t i = 0; i < opened.groups.size(); ++i) {
            SCOPED_TRACE(i);
            const GroupResult& a = opened.groups[i];
            const GroupResult& b = built.groups[i];
            EXPECT_TRUE(a.possible()) << a.reason;
            EXPECT_EQ(a.choiceText, b.choiceText);
            EXPECT_EQ(a.current, b.current);
            EXPECT_FALSE(a.wire.present);
            EXPECT_FALSE(a.wire.proposedMm2);
            EXPECT_EQ(a.notices, b.notices);
        }
        EXPECT_EQ(opened.totals.currentText, built.totals.currentText);
        EXPECT_EQ(opened.cycle.averageCurrent, built.cycle.averageCurrent);
        EXPECT_EQ(opened.verdict.text, built.verdict.text);
        EXPECT_EQ(shoppingList(*r.plan, opened, ",").text, shoppingList(c.built, built, ",").text);
    }
}

// A version 4 file as that version wrote it: one rail, and each group's
// flag for it.
std::string versionFour(const std::string& rail, bool loadOnRail)
{
    const auto group = [](const std::string& name, const std::string& kind, const std::string& colour,
                          const std::string& rated, bool onRail) {
        return R"({"name": ")" + name + R"(", "colour": ")" + colour +
               R"(", "forwardVoltage": "", "currentMa": ")" + std::string(rated.empty() ? "20" : "50") +
               R"(", "count": "1", "perString": "", "kind": ")" + kind + R"(", "ratedVoltage": ")" + rated +
               R"(", "lengthCm": "", "segmentCm": "", "wattsPerMetre": "", "always": true, "phases": [], "onRail": )" +
               (onRail ? "true" : "false") +
               R"(, "output": "", "outputLimit": "nessun limite", "wireLengthM": "", "wireSection": "", )"
               R"("effect": "nessuno", "offsetSeconds": "", "fadeSeconds": "", "eventFromPercent": "", )"
               R"("eventToPercent": "", "output2": ""})";
    };
    return R"({"format": "luci-presepio", "version": 4,
        "supply": {"kind": "adapter", "voltage": "12", "ratingMa": "", "capacityMah": ""},
        "eveningHours": "4", "wireDropPercent": "3", "phases": [],
        "rail": {"kind": ")" + rail + R"(", "voltage": "5", "efficiencyPercent": "85"},
        "controller": {"board": "Arduino Uno", "feed": "USB", "cycleMinutes": "8"},
        "groups": [)" + group("Centralina", "carico fisso", "rosso", "5", loadOnRail) + ", " +
           group("Stella", "LED con resistenza", "rosso", "", false) + "]}";
}

// A version 4 file's rail is the first line, and its groups on the rail
// are on it: the same figures as before. A 7805 from 12 V passes the
// controller's 50 mA and takes 5 mA itself: 55 mA, 12 x 0,055 - 5 x 0,05 =
// 0,41 W. A rail without a regulator is kept only for a group on it, which
// stays refused; with none on it the plan has no line.
TEST(PlanFile, AVersionFourRailIsTheFirstLine)
{
    Plan built;
    built.phases.clear();
    built.groups = {part("Centralina", GroupKind::FixedLoad, "5", "50"),
                    {"Stella", LedColour::Rosso, "", "20", "1", ""}};
    const double star = computePlan(built, ",").groups[1].current;
    const char* burns = "Con 12 V un carico da 5 V si brucia: vuole la sua tensione, 5 V (va bene tra 4,5 e 5,5 V); "
                        "altrimenti va messo sulla seconda linea.";
    struct Case {
        const char* name;
        std::string text;
        std::vector<Rail> rails;
        bool onRail;
        const char* reason;  // the controller's: fine on the rail, burnt on 12 V
        double amps;
    };
    const Case cases[] = {
        {"a linear rail with a group on it", versionFour("linear", true), {{RailKind::Linear, "5", "85"}}, true, "",
         0.055 + star},
        {"a linear rail with no group on it", versionFour("linear", false), {{RailKind::Linear, "5", "85"}}, false,
         burns, 0.005 + star},
        {"no regulator, a group on it", versionFour("none", true), {{RailKind::None, "5", "85"}}, true,
         "Il gruppo è sulla seconda linea, che non ha un regolatore: sceglierne il tipo nell'alimentazione.", star},
        {"no regulator and no group on it", versionFour("none", false), {}, false, burns, star},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PlanParse r = parsePlan(c.text);
        ASSERT_TRUE(r.plan) << r.error;
        EXPECT_EQ(r.version, 4);
        Plan expected = built;
        expected.rails = c.rails;
        if (c.onRail)
            expected.groups[0].rail = 0;
        EXPECT_EQ(*r.plan, expected);
        const PlanResult opened = computePlan(*r.plan, ",");
        EXPECT_EQ(opened.groups[0].reason, c.reason);
        EXPECT_EQ(opened.groups[1].current, star);
        // A rail with no group on it still takes the 7805's own current, as before.
        EXPECT_NEAR(opened.totals.current, c.amps, 1e-12);
        if (!c.rails.empty() && c.rails[0].kind == RailKind::Linear) {
            EXPECT_NEAR(opened.rails.at(0).heatWatts, c.onRail ? 12 * 0.055 - 5 * 0.050 : 12 * 0.005, 1e-12);
        }
        const PlanParse again = parsePlan(serializePlan(*r.plan));
        ASSERT_TRUE(again.plan) << again.error;
        EXPECT_EQ(*again.plan, *r.plan);
    }
}

// Two lines and what feeds each group, there and back; a damaged or hostile
// list of lines, or a group naming a line the file has not, refuses the
// file and names the field.
TEST(PlanFile, LinesAndWhatFeedsEachGroup)
{
    Plan plan;
    plan.supply = {SupplyKind::Transformer, "12", "2000", ""};
    plan.rails = {{RailKind::Linear, "5", "85"}, {RailKind::StepDown, "12", "90"}};
    plan.groups = {{"Fuoco", LedColour::Rosso, "", "20", "4", ""}, part("Striscia", GroupKind::Strip, "12", "20"),
                   {"Stella", LedColour::Bianco, "", "20", "3", ""}};
    plan.groups[0].rail = 0;
    plan.groups[1].rail = 1;
    const std::string good = serializePlan(plan);
    const PlanParse back = parsePlan(good);
    ASSERT_TRUE(back.plan) << back.error;
    EXPECT_EQ(*back.plan, plan);
    EXPECT_EQ(serializePlan(*back.plan), good);

    const std::string line = R"({"kind": "linear", "voltage": "3.3", "efficiencyPercent": "85"}, )";
    const std::string inside = "Il file non si può aprire. ";
    const Refused cases[] = {
        {"too many lines", edited(good, "\"rails\": [", "\"rails\": [" + line + line + line),
         inside + "L'elenco delle linee ne ha 5: al massimo 4."},
        {"a group on a line the file has not", edited(good, "\"rail\": 2,", "\"rail\": 3,"),
         inside + "Gruppo 2: il campo «linea che lo alimenta» è 3, ma il file ha 2 linee."},
        {"a line named as a text", edited(good, "\"rail\": 1,", "\"rail\": \"1\","),
         inside + "Gruppo 1: il campo «linea che lo alimenta» non è un numero intero da 0 (l'alimentazione) in su."},
        {"a line below the supply's number", edited(good, "\"rail\": 1,", "\"rail\": -1,"),
         inside + "Gruppo 1: il campo «linea che lo alimenta» non è un numero intero da 0 (l'alimentazione) in su."},
        {"a line with a fraction", edited(good, "\"rail\": 1,", "\"rail\": 1.5,"),
         inside + "Gruppo 1: il campo «linea che lo alimenta» non è un numero intero da 0 (l'alimentazione) in su."},
        {"the earlier flag in its place", edited(good, "\"rail\": 1,", "\"onRail\": true,"),
         inside + "Gruppo 1: manca il campo «linea che lo alimenta»."},
        {"the list of lines as an object", edited(edited(good, "\"rails\": [", "\"rails\": {\"x\": ["), "  ],\n  \"controller\"", "  ]},\n  \"controller\""),
         inside + "L'elenco delle linee non è un elenco."},
        {"a line that is not an object", edited(good, "\"rails\": [", "\"rails\": [7, "),
         inside + "Linea 1: non è descritta come un oggetto."},
        {"a line of no kind known", edited(good, "\"stepDown\"", "\"solare\""),
         inside + "Linea 2: il tipo «solare» non è né un regolatore lineare né un modulo step-down."},
        {"no list of lines", edited(good, "\"rails\"", "\"linee\""), inside + "Manca il campo «elenco delle linee»."},
    };
    expectRefused(cases);
}

TEST(PlanFile, LongNamesAreCutOnACharacterBoundary)
{
    struct Case {
        const char* name;
        std::string character;
        std::size_t kept;
    };
    const Case cases[] = {
        {"one byte each", "a", 200},
        {"two bytes each", "è", 200},
        {"three bytes each", "€", 198},
        {"four bytes each", "🔥", 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string name;
        while (name.size() < 300000)
            name += c.character;
        Plan plan = exampleScene("12");
        plan.groups[1].name = name;
        const PlanParse r = parsePlan(serializePlan(plan));
        ASSERT_TRUE(r.plan) << r.error;
        const std::string& kept = r.plan->groups[1].name;
        EXPECT_EQ(kept.size(), c.kept);
        EXPECT_EQ(kept, name.substr(0, c.kept));
        ASSERT_EQ(r.notices.size(), 1u);
        EXPECT_EQ(r.notices[0], "Gruppo 2: il nome è lungo " + std::to_string(name.size()) +
                                    " byte: è stato accorciato a " + std::to_string(c.kept) + ".");
        EXPECT_EQ(r.plan->groups[0], plan.groups[0]);
    }
}

TEST(PlanFile, AcceptedOddities)
{
    struct Case {
        const char* name;
        std::string text;
    };
    const std::string good = serializePlan(exampleScene("12"));
    const Case cases[] = {
        {"a byte order mark", "\xEF\xBB\xBF" + good},
        {"a field this version does not know", edited(good, "\"groups\"", "\"note\": \"x\", \"groups\"")},
        {"nesting at the limit: the file and 15 levels of a field it does not know",
         edited(good, "\"groups\"", "\"note\": " + nested(15) + ", \"groups\"")},
        {"one key in an object and in the object inside it", edited(good, "\"groups\"", "\"note\": {\"a\": {\"a\": 1}}, \"groups\"")},
        {"fields in another order", edited(good, "\"format\": \"luci-presepio\",\n  \"version\": 5,",
                                           "\"version\": 5, \"format\": \"luci-presepio\",")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PlanParse r = parsePlan(c.text);
        ASSERT_TRUE(r.plan) << r.error;
        EXPECT_EQ(*r.plan, exampleScene("12"));
    }
}

TEST(PlanFile, AbsurdNumbersOpenAndTheRowSaysWhy)
{
    // What a cell can hold, a file can hold: the row then gives its reason.
    Plan plan = exampleScene("12");
    plan.groups[0].count = "-4";
    plan.groups[1].currentMa = "1e300";
    const PlanParse r = parsePlan(serializePlan(plan));
    ASSERT_TRUE(r.plan) << r.error;
    const PlanResult result = computePlan(*r.plan, ",");
    EXPECT_EQ(result.groups[0].reason, "Il numero di LED deve essere almeno 1.");
    EXPECT_EQ(result.groups[1].reason, "La corrente è fuori scala: al massimo 10000 mA.");
    EXPECT_EQ(result.totals.impossible, 2);
}

}  // namespace

// Version 4 keeps the controller: the board and its feed, the cycle's
// length, the transitions, and each group's effect, offset, fade, events
// and second output. An earlier file takes the defaults.
TEST(PlanFile, ControllerFieldsAndTheirDefaultsInEarlierFiles)
{
    Plan plan = workedScene(SupplyKind::Adapter);
    plan.board = controller::Board::Mega2560;
    plan.boardFeed = controller::BoardFeed::StepDown;
    plan.cycleMinutes = "12,5";
    plan.phases[2].transitionSeconds = "40";
    plan.groups[1].effect = controller::Effect::FireTwo;
    plan.groups[1].output2 = "D7";
    plan.groups[1].offsetSeconds = "15";
    plan.groups[1].fadeSeconds = "90";
    plan.groups[4].effect = controller::Effect::Events;
    plan.groups[4].eventFromPercent = "25";
    plan.groups[4].eventToPercent = "75";
    const std::string text = serializePlan(plan);
    const PlanParse back = parsePlan(text);
    ASSERT_TRUE(back.plan) << back.error;
    EXPECT_EQ(*back.plan, plan);

    PlanParse three = parsePlan(edited(asVersionFour(text), "\"version\": 4", "\"version\": 3"));
    ASSERT_TRUE(three.plan) << three.error;
    EXPECT_EQ(three.plan->board, controller::Board::Uno);
    EXPECT_EQ(three.plan->boardFeed, controller::BoardFeed::Usb);
    EXPECT_EQ(three.plan->cycleMinutes, "8");
    EXPECT_EQ(three.plan->phases[2].transitionSeconds, "");
    EXPECT_EQ(three.plan->groups[1].effect, controller::Effect::None);
    EXPECT_EQ(three.plan->groups[1].output2, "");
    EXPECT_EQ(three.plan->groups[4].eventToPercent, "");
    EXPECT_EQ(three.plan->groups[1].output, plan.groups[1].output) << "what version 3 had stays";

    const std::string inside = "Il file non si può aprire. ";
    const Refused cases[] = {
        {"an unknown effect", edited(text, "\"fuoco su due uscite\"", "\"fumo\""),
         inside + "Gruppo 2: l'effetto «fumo» non è tra quelli conosciuti."},
        {"an unknown board", edited(text, "\"Arduino Mega 2560\"", "\"Arduino Due\""),
         inside + "Scheda: la scheda «Arduino Due» non è tra quelle conosciute."},
        {"an unknown feed", edited(text, "\"modulo step-down a 5 V\"", "\"pila\""),
         inside + "Scheda: l'alimentazione «pila» non è tra quelle conosciute."},
        {"no cycle", edited(text, "\"cycleMinutes\"", "\"ciclo\""), inside + "Scheda: manca il campo «durata del ciclo»."},
        {"no controller", edited(text, "\"controller\"", "\"scheda\""), inside + "Manca il campo «scheda»."},
        {"a transition as a number", edited(text, "\"transitionSeconds\": \"40\"", "\"transitionSeconds\": 40"),
         inside + "Fase 3: il campo «dissolvenza» non è un testo."},
    };
    expectRefused(cases);
}

// What a meter showed with no load, a transformer's bridge and a power
// bank's keep-on current: kept by a file, absent from an earlier one.
TEST(PlanFile, TheSuppliesAsMeasured)
{
    Plan unregulated = exampleScene("12");
    unregulated.supply = {SupplyKind::UnregulatedAdapter, "12", "1000", ""};
    unregulated.supply.noLoadVoltage = "16,5 V";
    Plan bare = exampleScene("12");
    bare.supply = {SupplyKind::Transformer, "12", "", ""};
    bare.supply.noLoadVoltage = "13";
    bare.supply.bridge = false;
    Plan bank = exampleScene("5");
    bank.supply = {SupplyKind::PowerBank, "5", "", "10000"};
    bank.supply.keepOnMa = "80";
    Plan halogen = exampleScene("12");
    halogen.supply = {SupplyKind::ElectronicTransformer, "12", "5000", ""};
    halogen.supply.minimumLoadW = "35 W";
    for (const Plan& plan : {unregulated, bare, bank, halogen}) {
        SCOPED_TRACE(supplyKindInfo(plan.supply.kind).name);
        const std::string text = serializePlan(plan);
        const PlanParse back = parsePlan(text);
        ASSERT_TRUE(back.plan) << back.error;
        EXPECT_EQ(*back.plan, plan);
        EXPECT_EQ(serializePlan(*back.plan), text);
        // Only the kinds that have them write them.
        const SupplyKindInfo& kind = supplyKindInfo(plan.supply.kind);
        EXPECT_EQ(text.find("\"noLoadVoltage\"") != std::string::npos, kind.noLoad);
        EXPECT_EQ(text.find("\"bridge\"") != std::string::npos, kind.alternating);
        EXPECT_EQ(text.find("\"keepOnMa\"") != std::string::npos, plan.supply.kind == SupplyKind::PowerBank);
        EXPECT_EQ(text.find("\"minimumLoadW\"") != std::string::npos,
                  plan.supply.kind == SupplyKind::ElectronicTransformer);
    }

    // The electronic transformer came with version 4.
    const PlanParse early = parsePlan(edited(asVersionFour(serializePlan(halogen)), "\"version\": 4", "\"version\": 3"));
    EXPECT_FALSE(early.plan);
    EXPECT_NE(early.error.find("«electronicTransformer» è arrivato con il formato 4"), std::string::npos) << early.error;

    const std::string written = serializePlan(bare);
    const std::string inside = "Il file non si può aprire. Alimentazione: ";
    struct Case {
        const char* name;
        std::string text;
        std::string error;  // "" when it opens
        std::string noLoad;
        bool bridge;
    };
    const Case cases[] = {
        {"as written", written, "", "13", false},
        {"without them, as before", edited(edited(written, ",\n    \"noLoadVoltage\": \"13\"", ""), ",\n    \"bridge\": false", ""),
         "", "", true},
        {"a no-load voltage as a number", edited(written, "\"noLoadVoltage\": \"13\"", "\"noLoadVoltage\": 13"),
         inside + "il campo «tensione misurata a vuoto» non è un testo.", "", true},
        {"a bridge as a text", edited(written, "\"bridge\": false", "\"bridge\": \"no\""),
         inside + "il campo «ponte raddrizzatore» non è né vero né falso.", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlanParse r = parsePlan(c.text);
        EXPECT_EQ(r.error, c.error);
        if (!c.error.empty())
            continue;
        ASSERT_TRUE(r.plan);
        EXPECT_EQ(r.plan->supply.noLoadVoltage, c.noLoad);
        EXPECT_EQ(r.plan->supply.bridge, c.bridge);
    }
}
