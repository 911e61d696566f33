// The drawer's lines come from the settings file, which can be damaged;
// SMD codes and values are typed. None of them may crash, hang or give
// back a value outside what is sold, a text that is not whole UTF-8, or an
// entry that the program writes and then reads as another.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/resistors/bandcode.h"
#include "core/resistors/drawer.h"
#include "core/resistors/smdcode.h"
#include "fuzz/invariants.h"

namespace {

bool inRange(double ohms) { return ohms >= leastSoldOhms * (1 - 1e-12) && ohms <= mostSoldOhms; }

void checkLine(const std::string& line)
{
    if (const auto r = readResistance(line))
        FUZZ_CHECK(inRange(*r));
    FUZZ_CHECK(validUtf8(resistanceHint(line)));
    const SmdParse smd = readSmdCode(line, ",");
    if (smd.reading) {
        FUZZ_CHECK(std::isfinite(smd.reading->ohms) && smd.reading->ohms >= 0);
        FUZZ_CHECK(validUtf8(smd.reading->text));
    } else {
        FUZZ_CHECK(!smd.why.empty() && validUtf8(smd.why));
    }
    const EntryParse entry = readDrawerEntry(line);
    FUZZ_CHECK(entry.entry.has_value() == entry.why.empty());
    FUZZ_CHECK(validUtf8(entry.why));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    for (const std::string& line : lines)
        checkLine(line);

    const DrawerRead drawer = readDrawer(lines);
    FUZZ_CHECK(validUtf8(drawerSummary(drawer)));
    for (std::size_t i = 0; i < drawer.entries.size(); ++i) {
        const DrawerEntry& e = drawer.entries[i];
        FUZZ_CHECK(inRange(e.ohms));
        FUZZ_CHECK(!e.count || (*e.count >= 1 && *e.count <= mostPieces));
        FUZZ_CHECK(i == 0 || drawer.entries[i - 1].ohms < e.ohms);
        const EntryParse again = readDrawerEntry(drawerEntryText(e, ","));
        FUZZ_CHECK(again.entry && std::abs(again.entry->ohms - e.ohms) <= 1e-9 * e.ohms);
        FUZZ_CHECK(again.entry->count == e.count);
    }

    // The bytes as a band code, and the drawer's choice for one string.
    if (size > 0) {
        std::vector<Band> bands;
        const std::size_t n = fewestBands + data[0] % (mostBands - fewestBands + 1);
        for (std::size_t i = 1; i <= n; ++i)
            bands.push_back(static_cast<Band>(i < size ? data[i] % bandCount : 0));
        const TwoWays read = readBoth(bands, ",");
        FUZZ_CHECK(validUtf8(read.verdict));
        for (const Maybe& m : read.maybes)
            FUZZ_CHECK(m.reading.series.has_value() && validUtf8(m.text));

        std::vector<DrawerEntry> stock = drawer.entries;
        const DrawerNeed need{1.8, 2.4, 3.0, 0.020, 1 + data[0] % 4};
        const DrawerChoice c = chooseFromDrawer(need, stock, ",");
        if (c.pick) {
            FUZZ_CHECK(c.pick->current <= need.askedAmps * mostShareOfAsked * (1 + 1e-9));
            FUZZ_CHECK(c.pick->currentHigh <= std::max(ledMaximumMa / 1000, need.askedAmps) * (1 + 1e-9));
            FUZZ_CHECK(validUtf8(c.pick->text) && validUtf8(c.pick->detail));
        } else {
            FUZZ_CHECK(validUtf8(c.why));
        }
    }
    return 0;
}
