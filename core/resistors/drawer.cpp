#include "core/resistors/drawer.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <map>
#include <tuple>

#include "core/shared/figures.h"
#include "core/shared/plan_text.h"
#include "core/resistors/bandcode.h"
#include "core/resistors/eseries.h"
#include "core/shared/figures.h"
#include "core/shared/numtext.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool allDigits(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), isDigit);
}

std::string replaced(std::string s, std::string_view from, std::string_view to)
{
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

std::string withoutBlanks(std::string_view s)
{
    std::string out;
    for (char c : s)
        if (c != ' ' && c != '\t')
            out += c;
    return out;
}

bool endsWith(std::string_view s, std::string_view tail)
{
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// A number with at most one decimal mark, "," or ".".
std::optional<double> plainNumber(std::string_view s)
{
    int marks = 0;
    int digits = 0;
    for (char c : s) {
        if (c == ',' || c == '.')
            ++marks;
        else if (isDigit(c))
            ++digits;
        else
            return std::nullopt;
    }
    if (marks > 1 || digits == 0)
        return std::nullopt;
    return readPlanNumber(s);
}

}  // namespace

std::optional<double> readResistance(std::string_view text)
{
    std::string s = plantext::lowerAscii(withoutBlanks(text));
    s = replaced(std::move(s), "\xce\xa9", "ohm");  // Ω
    for (const std::string_view unit : {"ohms", "ohm"})
        if (endsWith(s, unit)) {
            s.resize(s.size() - unit.size());
            break;
        }
    s = replaced(std::move(s), "meg", "m");
    // A lone r after the number is the unit: 470r.
    double factor = 1;
    std::optional<double> value;
    const auto letter = s.find_first_of("kmr");
    if (letter == std::string::npos) {
        value = plainNumber(s);
    } else {
        factor = s[letter] == 'k' ? 1e3 : s[letter] == 'm' ? 1e6 : 1;
        const std::string_view left = std::string_view(s).substr(0, letter);
        const std::string_view right = std::string_view(s).substr(letter + 1);
        if (right.empty())
            value = plainNumber(left);
        else if ((allDigits(left) || (left.empty() && s[letter] == 'r')) && allDigits(right))
            value = readPlanNumber(std::string(left.empty() ? "0" : left) + "." + std::string(right));
    }
    if (!value)
        return std::nullopt;
    const double ohms = *value * factor;
    if (!(ohms >= leastSoldOhms * (1 - 1e-12) && ohms <= mostSoldOhms))
        return std::nullopt;
    return ohms;
}

std::string resistanceHint(std::string_view text)
{
    return plantext::quoted(plantext::trimmed(text)) +
           " non è un valore: si scrive per esempio 4,7k, 4k7, 470R, 1M o 220 Ohm.";
}

EntryParse readDrawerEntry(std::string_view text)
{
    const std::string s = replaced(std::string(plantext::trimmed(text)), "\xc3\x97", "x");  // ×
    const auto valueWhy = [](std::string_view v) { return resistanceHint(v); };
    const auto countOf = [](std::string_view c) -> std::optional<int> {
        std::string t = plantext::lowerAscii(withoutBlanks(c));
        if (!t.empty() && t.back() == ')')
            t.pop_back();
        for (const std::string_view unit : {"pezzi", "pezzo", "pz"})
            if (endsWith(t, unit)) {
                t.resize(t.size() - unit.size());
                break;
            }
        if (!allDigits(t) || t.size() > 6)
            return std::nullopt;
        const int n = std::stoi(t);
        if (n < 1 || n > mostPieces)
            return std::nullopt;
        return n;
    };
    if (plantext::isBlank(s))
        return {std::nullopt, "Riga vuota."};
    const std::string countWhy = "La quantità va da 1 a " + std::to_string(mostPieces) + " pezzi.";
    // "20 x 4,7k" or "4,7k x 20": the side that is a whole number is the count.
    if (const auto x = s.find_first_of("x*"); x != std::string::npos) {
        const std::string_view a = std::string_view(s).substr(0, x);
        const std::string_view b = std::string_view(s).substr(x + 1);
        const bool aWhole = allDigits(withoutBlanks(a));
        const std::string_view value = aWhole ? b : a;
        const std::string_view count = aWhole ? a : b;
        const auto ohms = readResistance(value);
        if (!ohms)
            return {std::nullopt, valueWhy(value)};
        const auto n = countOf(count);
        if (!n)
            return {std::nullopt, countWhy};
        return {DrawerEntry{*ohms, n}, {}};
    }
    if (const auto c = s.find_first_of(":("); c != std::string::npos) {
        const auto ohms = readResistance(std::string_view(s).substr(0, c));
        if (!ohms)
            return {std::nullopt, valueWhy(std::string_view(s).substr(0, c))};
        const auto n = countOf(std::string_view(s).substr(c + 1));
        if (!n)
            return {std::nullopt, countWhy};
        return {DrawerEntry{*ohms, n}, {}};
    }
    const auto ohms = readResistance(s);
    if (!ohms)
        return {std::nullopt, valueWhy(s)};
    return {DrawerEntry{*ohms, std::nullopt}, {}};
}

std::string drawerEntryText(const DrawerEntry& entry, std::string_view sep)
{
    // Every digit the user typed is kept: the entry is their value, read
    // back from the settings, not a figure worked out (4702 stays 4,702 kOhm).
    const double ohms = entry.ohms;
    const std::string value = ohms >= 1e6   ? displayText(ohms / 1e6, sep) + " MOhm"
                              : ohms >= 1e3 ? displayText(ohms / 1e3, sep) + " kOhm"
                                            : displayText(ohms, sep) + " Ohm";
    return entry.count ? std::to_string(*entry.count) + " × " + value : value;
}

namespace {

// Two readings of one value typed differently ("4,7k" and "4k7") are the
// same value; a sum of decimal parts may differ in the last bit.
bool sameValue(double a, double b) { return std::abs(a - b) <= 1e-9 * std::max(a, b); }

void addEntry(std::vector<DrawerEntry>& into, const DrawerEntry& e)
{
    const auto at = std::lower_bound(into.begin(), into.end(), e.ohms,
                                     [](const DrawerEntry& x, double v) { return x.ohms < v && !sameValue(x.ohms, v); });
    if (at != into.end() && sameValue(at->ohms, e.ohms)) {
        at->count = at->count && e.count ? std::optional<int>(std::min(mostPieces, *at->count + *e.count))
                                         : std::nullopt;
        return;
    }
    into.insert(at, e);
}

}  // namespace

DrawerRead readDrawer(std::span<const std::string> texts)
{
    DrawerRead out;
    if (texts.size() > mostDrawerLines) {
        out.beyondLimit = static_cast<int>(texts.size() - mostDrawerLines);
        texts = texts.first(mostDrawerLines);
    }
    for (const std::string& t : texts) {
        const EntryParse p = readDrawerEntry(t);
        if (p.entry)
            addEntry(out.entries, *p.entry);
        else if (!plantext::isBlank(t))
            out.unreadable.push_back(t);
    }
    return out;
}

std::string drawerSummary(const DrawerRead& drawer)
{
    std::string out;
    if (drawer.entries.empty()) {
        out = "Il cassetto è vuoto.";
    } else {
        out = plantext::counted(static_cast<long long>(drawer.entries.size()), "valore", "valori");
        long long pieces = 0;
        bool counted = true;
        for (const auto& e : drawer.entries) {
            counted = counted && e.count.has_value();
            pieces += e.count.value_or(0);
        }
        if (counted)
            out += ", " + plantext::counted(pieces, "pezzo", "pezzi");
        out += ".";
    }
    if (!drawer.unreadable.empty()) {
        out += " Non letti:";
        for (std::size_t i = 0; i < drawer.unreadable.size(); ++i)
            out += (i ? ", " : " ") + plantext::quoted(drawer.unreadable[i]);
        out += ".";
    }
    if (drawer.beyondLimit > 0)
        out += " Oltre le " + std::to_string(mostDrawerLines) + " righe il resto non è letto.";
    return out;
}

std::vector<DrawerEntry> mergeEntries(std::span<const DrawerEntry> into, std::span<const DrawerEntry> added)
{
    std::vector<DrawerEntry> out;
    for (const auto& e : into)
        addEntry(out, e);
    for (const auto& e : added)
        addEntry(out, e);
    return out;
}

namespace {

// The thirty values of the common metal-film assortment.
constexpr std::array<double, 30> kitValues = {
    10,    22,    47,    100,    150,    200,    220,    270,    330,    470,
    510,   680,   1000,  2000,   2200,   3300,   4700,   5100,   6800,   10000,
    20000, 47000, 51000, 68000,  100000, 220000, 300000, 470000, 680000, 1000000,
};

struct AssortmentRow {
    AssortmentInfo info;
    std::optional<ESeries> series;  // a whole series from 10 Ohm to 1 MOhm, uncounted
    int piecesEach;                 // of each kit value
};

constexpr std::array<AssortmentRow, assortmentCount> assortments = {{
    {{Assortment::E6, "E6 da 10 Ohm a 1 MOhm", "I 31 valori della serie E6 da 10 Ohm a 1 MOhm."}, ESeries::E6, 0},
    {{Assortment::E12, "E12 da 10 Ohm a 1 MOhm", "I 61 valori della serie E12 da 10 Ohm a 1 MOhm."},
     ESeries::E12, 0},
    {{Assortment::E24, "E24 da 10 Ohm a 1 MOhm", "I 121 valori della serie E24 da 10 Ohm a 1 MOhm."},
     ESeries::E24, 0},
    {{Assortment::Valori30, "Kit da 30 valori",
      "I 30 valori della scatola più comune, da 10 Ohm a 1 MOhm, 10 pezzi ciascuno (300 pezzi)."},
     std::nullopt, 10},
    {{Assortment::Pezzi600, "Kit da 600 pezzi", "Gli stessi 30 valori, 20 pezzi ciascuno."}, std::nullopt, 20},
}};

constexpr bool assortmentsInOrder()
{
    for (std::size_t i = 0; i < assortments.size(); ++i)
        if (static_cast<std::size_t>(assortments[i].info.assortment) != i)
            return false;
    return true;
}
static_assert(assortmentsInOrder(), "one row per assortment, in the enum's order");

const AssortmentRow& assortmentRow(Assortment a)
{
    const auto i = static_cast<std::size_t>(a);
    assert(i < assortments.size());
    return assortments[i];
}

}  // namespace

const AssortmentInfo& assortmentInfo(Assortment assortment) { return assortmentRow(assortment).info; }

std::vector<DrawerEntry> assortmentEntries(Assortment assortment)
{
    const AssortmentRow& row = assortmentRow(assortment);
    std::vector<DrawerEntry> out;
    if (row.series) {
        for (double v : seriesValues(*row.series, 10, 1e6))
            out.push_back({v, std::nullopt});
        return out;
    }
    for (double v : kitValues)
        out.push_back({v, row.piecesEach});
    return out;
}

// ---------------------------------------------------------------------------
// The choice

DrawerNeed drawerNeed(const StringResult& s)
{
    DrawerNeed need;
    need.dropNominal = s.current * s.chosen;
    need.dropHigh = s.currentHigh * s.chosen;
    need.dropLow = s.currentLow * s.chosen;
    need.askedAmps = s.series.resistance > 0 ? need.dropNominal / s.series.resistance : 0;
    need.strings = s.count;
    return need;
}

namespace {

struct Candidate {
    DrawerWiring wiring;
    std::size_t a;
    std::size_t b;  // == a for a single one
    double total;
    int lacking;    // pieces the drawer lacks for the strings
    double distance;  // of the nominal current from the one asked, in log
    double firstWatts;  // each resistor's at the high end
    double secondWatts;
};

// The power under which a resistor is of the drawer's class, found once
// from buyableRating itself, so that the drawer and the list keep one rule.
double drawerCoolBelow()
{
    static const double below = [] {
        const std::string smallest = buyableRating(0, ".");
        double cool = 0;
        double hot = hotResistorWatts;
        for (int i = 0; i < 80; ++i) {
            const double mid = (cool + hot) / 2;
            (buyableRating(mid, ".") == smallest ? cool : hot) = mid;
        }
        return hot;
    }();
    return below;
}

int piecesOf(DrawerWiring w) { return w == DrawerWiring::Single ? 1 : 2; }

std::string pairText(DrawerWiring w, double a, double b, std::string_view sep)
{
    if (w == DrawerWiring::Single)
        return ohmsText(a, sep);
    const std::string how = w == DrawerWiring::Series ? " in serie" : " in parallelo";
    if (sameValue(a, b))
        return "2 × " + ohmsText(a, sep) + how;
    return ohmsText(a, sep) + " e " + ohmsText(b, sep) + how;
}

}  // namespace

DrawerChoice chooseFromDrawer(const DrawerNeed& need, std::vector<DrawerEntry>& stock, std::string_view sep)
{
    if (stock.empty())
        return {std::nullopt, "il cassetto è vuoto"};
    if (!(need.askedAmps > 0) || !(need.dropNominal > 0))
        return {std::nullopt, "la stringa non si accende"};
    const double limit = std::max(ledMaximumMa / 1000, need.askedAmps);
    const double leastLit = lowestPlausibleMa / 1000;
    const double lo = std::max(need.dropNominal / (need.askedAmps * mostShareOfAsked), need.dropHigh / limit);
    double hi = need.dropNominal / (need.askedAmps * leastShareOfAsked);
    // A supply too low at its end for any resistor of the band to keep the
    // string lit: that end is the supply's to answer for, as it is the
    // bought resistor's.
    if (need.dropLow / lo >= leastLit)
        hi = std::min(hi, need.dropLow / leastLit);
    const double least = lo * (1 - 1e-9);
    const double most = hi * (1 + 1e-9);
    const auto inBand = [&](double r) { return r >= least && r <= most; };
    if (!(lo <= hi))
        return {std::nullopt, "nessuna resistenza tiene la corrente nel margine a entrambi i capi della tensione"};

    const double coolBelow = drawerCoolBelow();
    std::optional<Candidate> best;
    // Nothing to buy first, then fewer pieces, then the nearest current.
    const auto key = [](const Candidate& c) { return std::tuple(c.lacking, piecesOf(c.wiring), c.distance, c.total); };
    bool hotOnly = false;
    bool usedUp = false;
    const auto consider = [&](DrawerWiring w, std::size_t a, std::size_t b, double total) {
        if (!inBand(total))
            return;
        const double ra = stock[a].ohms;
        const double rb = stock[b].ohms;
        const double amps = need.dropHigh / total;
        const double pa = w == DrawerWiring::Parallel ? need.dropHigh * need.dropHigh / ra : amps * amps * ra;
        const double pb = w == DrawerWiring::Parallel ? need.dropHigh * need.dropHigh / rb : amps * amps * rb;
        if (!(pa < coolBelow) || (w != DrawerWiring::Single && !(pb < coolBelow))) {
            hotOnly = true;
            return;
        }
        Candidate c{w, a, b, total, 0, std::abs(std::log(need.dropNominal / total / need.askedAmps)), pa, pb};
        const int needed = need.strings * (a == b ? piecesOf(w) : 1);
        const auto lacking = [&](std::size_t i) { return std::max(0, needed - stock[i].count.value_or(mostPieces)); };
        c.lacking = lacking(a) + (a == b ? 0 : lacking(b));
        // Pieces bought to complete a pair or a set are worth it only when
        // fewer than the strings' own resistors would be.
        if (c.lacking >= need.strings) {
            usedUp = true;
            return;
        }
        if (!best || key(c) < key(*best))
            best = c;
    };
    // Only the values that can make the band are visited: for each first
    // value, the second ones whose sum or parallel lies in it, found in the
    // values' order.
    if (!std::is_sorted(stock.begin(), stock.end(), [](const DrawerEntry& x, const DrawerEntry& y) { return x.ohms < y.ohms; }))
        std::sort(stock.begin(), stock.end(), [](const DrawerEntry& x, const DrawerEntry& y) { return x.ohms < y.ohms; });
    const auto from = [&](std::size_t start, double r) {
        return static_cast<std::size_t>(
            std::lower_bound(stock.begin() + static_cast<std::ptrdiff_t>(start), stock.end(), r,
                             [](const DrawerEntry& e, double v) { return e.ohms < v; }) -
            stock.begin());
    };
    for (std::size_t i = from(0, least); i < stock.size() && stock[i].ohms <= most; ++i)
        consider(DrawerWiring::Single, i, i, stock[i].ohms);
    for (std::size_t i = 0; i < stock.size(); ++i) {
        const double ra = stock[i].ohms;
        // With a second value at least as large, a sum is 2 ra or more and
        // a parallel pair ra / 2 or more.
        if (ra / 2 > most)
            break;
        for (std::size_t j = from(i, least - ra); j < stock.size() && ra + stock[j].ohms <= most; ++j)
            consider(DrawerWiring::Series, i, j, ra + stock[j].ohms);
        // A parallel pair is below its smaller value: rb from 1 / (1/lo - 1/ra) up.
        if (ra <= least)
            continue;
        const double rbLeast = 1 / (1 / least - 1 / ra);
        for (std::size_t j = from(i, rbLeast); j < stock.size(); ++j) {
            const double rb = stock[j].ohms;
            const double total = ra * rb / (ra + rb);
            if (total > most)
                break;
            consider(DrawerWiring::Parallel, i, j, total);
        }
    }
    if (!best) {
        if (usedUp)
            return {std::nullopt, "dei valori adatti il cassetto non ha pezzi abbastanza"};
        if (hotOnly)
            return {std::nullopt, "i valori adatti del cassetto scalderebbero oltre " + std::string(drawerRating)};
        return {std::nullopt, "nel cassetto niente fra " + ohmsRounded(lo, sep) + " e " + ohmsRounded(hi, sep) +
                                  ", né da solo né in coppia"};
    }
    DrawerPick pick;
    pick.wiring = best->wiring;
    pick.first = stock[best->a].ohms;
    pick.second = best->wiring == DrawerWiring::Single ? 0 : stock[best->b].ohms;
    pick.total = best->total;
    pick.current = need.dropNominal / best->total;
    pick.currentLow = std::max(0.0, need.dropLow) / best->total;
    pick.currentHigh = need.dropHigh / best->total;
    pick.firstRating = buyableRating(best->firstWatts, sep);
    pick.secondRating = best->wiring == DrawerWiring::Single ? std::string() : buyableRating(best->secondWatts, sep);
    pick.strings = need.strings;
    // Take what the strings use; what is missing is bought.
    std::map<std::size_t, int> use;
    use[best->a] += need.strings;
    if (best->wiring != DrawerWiring::Single)
        use[best->b] += need.strings;
    for (const auto& [i, n] : use) {
        if (!stock[i].count)
            continue;
        const int taken = std::min(*stock[i].count, n);
        stock[i].count = *stock[i].count - taken;
        if (taken < n)
            pick.missing.emplace_back(stock[i].ohms, n - taken);
    }
    pick.parts = pairText(pick.wiring, pick.first, pick.second, sep);
    pick.text = "dal cassetto: " + pick.parts;
    const std::string range = pick.currentLow == pick.currentHigh
                                  ? std::string()
                                  : " (" + figures::number(pick.currentLow * 1000, sep) + "–" +
                                        figures::milliamperes(pick.currentHigh * 1000, sep) + ")";
    pick.detail = figures::amperes(pick.current, sep) + range + ", " + pick.firstRating +
                  (pick.wiring == DrawerWiring::Single ? "" : " ciascuna");
    for (const auto& [ohms, n] : pick.missing)
        pick.detail += "; mancano " + std::to_string(n) + " × " + ohmsText(ohms, sep);
    return {pick, {}};
}

std::vector<std::vector<DrawerChoice>> chooseForPlan(const Plan& plan, const PlanResult& result,
                                                     std::span<const DrawerEntry> drawer, std::string_view sep)
{
    std::vector<DrawerEntry> stock(drawer.begin(), drawer.end());
    std::vector<std::vector<DrawerChoice>> out(result.groups.size());
    for (std::size_t i = 0; i < result.groups.size() && i < plan.groups.size(); ++i) {
        const GroupResult& g = result.groups[i];
        if (!g.possible() || !groupKindInfo(plan.groups[i].kind).leds)
            continue;
        for (const StringResult& s : g.kinds)
            out[i].push_back(chooseFromDrawer(drawerNeed(s), stock, sep));
    }
    return out;
}

std::string drawerCellText(std::span<const DrawerChoice> kinds)
{
    std::string out;
    bool any = false;
    for (const DrawerChoice& c : kinds) {
        any = any || c.pick.has_value();
        out += (out.empty() ? "" : " / ") + (c.pick ? c.pick->parts : std::string("—"));
    }
    return any ? "dal cassetto: " + out : std::string();
}

std::string drawerSentence(const DrawerChoice& choice, const StringResult& string, std::string_view sep)
{
    if (!choice.pick)
        return "Dal cassetto no: " + choice.why + "; si compra " + resistorText(string.chosen, sep) + ".";
    std::string text = choice.pick->text + ", " + choice.pick->detail + ".";
    text[0] = 'D';
    return text;
}

namespace {

std::string listLine(const ShoppingRow& row)
{
    std::string text = row.quantity > 0 ? std::to_string(row.quantity) + " × " + row.item : row.item;
    if (!row.detail.empty())
        text += (row.kind == ShoppingKind::Total ? ": " : ", ") + row.detail;
    return text;
}

}  // namespace

ShoppingList shoppingListWithDrawer(const Plan& plan, const PlanResult& result,
                                    const std::vector<std::vector<DrawerChoice>>& choices, std::string_view sep)
{
    ShoppingList list = shoppingList(plan, result, sep);
    const auto resistorRow = [&](const std::string& item, const std::string& detail) {
        return std::find_if(list.rows.begin(), list.rows.end(), [&](const ShoppingRow& r) {
            return r.kind == ShoppingKind::Resistor && r.item == item && r.detail == detail;
        });
    };
    int fromDrawer = 0;
    int boughtMore = 0;  // resistors bought beyond the plain list's count, negative when fewer
    std::map<std::pair<double, std::string>, int> missing;
    for (std::size_t i = 0; i < choices.size() && i < result.groups.size(); ++i)
        for (std::size_t k = 0; k < choices[i].size() && k < result.groups[i].kinds.size(); ++k) {
            const DrawerChoice& c = choices[i][k];
            const StringResult& s = result.groups[i].kinds[k];
            if (!c.pick)
                continue;
            const auto row = resistorRow("Resistenza " + resistorText(s.chosen, sep), s.chosenRating);
            if (row != list.rows.end())
                row->quantity -= s.count;
            const int pieces = s.count * piecesOf(c.pick->wiring);
            int lacking = 0;
            for (const auto& [ohms, n] : c.pick->missing) {
                missing[{ohms, c.pick->firstRating}] += n;
                lacking += n;
            }
            fromDrawer += pieces - lacking;
            boughtMore += lacking - s.count;
        }
    list.rows.erase(std::remove_if(list.rows.begin(), list.rows.end(),
                                   [](const ShoppingRow& r) { return r.kind == ShoppingKind::Resistor && r.quantity <= 0; }),
                    list.rows.end());
    for (const auto& [key, n] : missing) {
        const std::string item = "Resistenza " + resistorText(key.first, sep);
        if (const auto row = resistorRow(item, key.second); row != list.rows.end()) {
            row->quantity += n;
            continue;
        }
        // Among the resistors, by value.
        auto at = list.rows.begin();
        while (at != list.rows.end() && at->kind == ShoppingKind::Resistor &&
               readResistance(at->item.substr(std::string_view("Resistenza ").size())).value_or(0) < key.first)
            ++at;
        list.rows.insert(at, {ShoppingKind::Resistor, n, item, key.second});
    }
    if (fromDrawer > 0) {
        for (ShoppingRow& r : list.rows) {
            if (r.kind != ShoppingKind::Total)
                continue;
            const std::string before = plantext::counted(result.totals.resistors, "resistenza", "resistenze");
            if (r.detail.starts_with(before))
                r.detail = plantext::counted(result.totals.resistors + boughtMore, "resistenza", "resistenze") +
                           r.detail.substr(before.size());
            r.detail += "; dal cassetto " + plantext::counted(fromDrawer, "resistenza", "resistenze");
        }
    }
    list.text = "Lista della spesa\n";
    for (const auto& row : list.rows)
        list.text += listLine(row) + "\n";
    return list;
}
