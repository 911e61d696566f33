#include "core/planner/plan_wire.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "core/calculator/notice.h"
#include "core/shared/figures.h"
#include "core/shared/numtext.h"
#include "core/planner/plan_cycle.h"
#include "core/planner/plan_result.h"
#include "core/planner/plan_supply.h"
#include "core/shared/numtext.h"
#include "core/shared/plan_text.h"

using namespace plantext;

namespace {

// Thinnest first. Their sections are read from their texts, so that a
// preset picked in the window reads back as the section proposed.
constexpr std::array<std::string_view, 11> wireTexts = {
    "smaltato 0,1 mm", "smaltato 0,2 mm", "AWG 30", "AWG 28", "0,14 mm²", "0,25 mm²",
    "0,5 mm²",         "0,75 mm²",        "1 mm²",  "1,5 mm²", "2,5 mm²",
};

// IEC 60127-2's R10 steps for 5 x 20 mm fast fuses, 100 mA to 10 A.
constexpr std::array<double, 21> fuses = {0.1,  0.125, 0.16, 0.2, 0.25, 0.315, 0.4, 0.5, 0.63, 0.8, 1,
                                          1.25, 1.6,   2,    2.5, 3.15, 4,     5,   6.3, 8,    10};

constexpr std::array<std::string_view, 3> safety = {
    "Spegnere il presepio quando non c'è nessuno in casa o nella stanza.",
    "Tenere resistenze, alimentatori e trasformatori lontani da muschio, sughero, paglia e carta.",
    "Un fusibile per ogni ramo, vicino all'alimentazione.",
};

// Thin hook-up wire bundled in moss and cork has no air to cool it: 4 A per
// mm2 keeps it barely warm. From 0.5 mm2 the wire is flexible cord, rated
// by the table of cord sections against an appliance's current in
// IEC 60335-1.
constexpr double thinAmpsPerMm2 = 4;
struct Cord {
    double mm2;
    double amps;
};
constexpr std::array<Cord, 5> cords = {{{0.5, 3}, {0.75, 6}, {1, 10}, {1.5, 16}, {2.5, 25}}};

// What a section may be: a hair of enamelled wire to a thick cable.
constexpr double thinnestMm2 = 0.001;
constexpr double thickestMm2 = 100;
// A wire longer than this is not a scene's; it would only risk the sums.
constexpr double longestWireMetres = 1000;
// The margin's default and its bounds, percent.
constexpr double defaultDropPercent = 3;
constexpr double leastDropPercent = 0.1;
constexpr double mostDropPercent = 50;
// The thinnest gauge read, AWG 40 (0.005 mm2); AWG 0 is 53 mm2.
constexpr double thinnestAwg = 40;

// The text after a prefix word, when text starts with it.
bool takePrefix(std::string_view& text, std::string_view word)
{
    if (!text.starts_with(word))
        return false;
    text = trimmed(text.substr(word.size()));
    return true;
}

bool isDiameterSign(std::string_view& text)
{
    // ø, Ø and the diameter sign ⌀; lowerAscii leaves them as they are.
    return takePrefix(text, "\xC3\xB8") || takePrefix(text, "\xC3\x98") || takePrefix(text, "\xE2\x8C\x80");
}

double awgMm2(double gauge)
{
    const double d = 0.127 * std::pow(92.0, (36 - gauge) / 39);
    return std::numbers::pi / 4 * d * d;
}

std::string sectionText(double mm2, std::string_view sep) { return figures::number(mm2, sep) + " mm²"; }

// "0,14 mm²" for a section as a section, "AWG 26 (0,129 mm²)", "smaltato ø 0,1 mm".
std::string wireCalled(const planwire::WireReading& w, std::string_view sep)
{
    switch (w.form) {
    case planwire::WireForm::Awg: return "AWG " + figures::number(w.typed, sep) + " (" + sectionText(w.mm2, sep) + ")";
    case planwire::WireForm::Diameter: return "smaltato ø " + figures::number(w.typed, sep) + " mm";
    case planwire::WireForm::Section: break;
    }
    return sectionText(w.mm2, sep);
}

// The smallest fuse at or above amps, allowing for the last bits of a product.
std::optional<double> fuseFor(double amps)
{
    for (double f : fuses)
        if (f >= amps * (1 - 1e-12))
            return f;
    return std::nullopt;
}

double ohmsOf(double lengthM, double mm2) { return 2 * lengthM * copperOhmMm2PerMetre / mm2; }

// The LED strings' current through a wire of `ohms`: the voltage that
// reaches the group, where what its strings take along their LEDs' curves
// is what the wire lets through; the strings take more as it rises and the
// wire less. The crossing stays bracketed, closed in by false position with
// the Illinois halving: a handful of the strings' solves where halving the
// bracket took fifty, and the proposal asks this for every section.
double stringsThroughWire(const GroupResult& g, double ohms)
{
    const auto drawn = [&](double reaching) {
        double amps = 0;
        for (const StringResult& s : g.kinds)
            amps += s.count * stringAmps(s.curve, s.leds, s.chosen, reaching);
        return amps;
    };
    const double feed = g.feedVolts;
    if (!(ohms > 0))
        return drawn(feed);
    // Below the crossing the wire would let through more than the strings
    // take (excess < 0), above it less.
    const auto excess = [&](double reaching) { return drawn(reaching) * ohms - (feed - reaching); };
    double low = 0, high = feed;
    double fLow = -feed, fHigh = excess(high);
    if (!(fHigh > 0) || !(feed > 0))
        return drawn(feed > 0 ? feed : 0);
    int kept = 0;  // which end stayed put last: -1 low, +1 high
    for (int i = 0; i < 200 && high - low > 1e-15 * feed; ++i) {
        double v = (low * fHigh - high * fLow) / (fHigh - fLow);
        if (!(v > low && v < high))
            v = (low + high) / 2;
        const double f = excess(v);
        if (f < 0) {
            low = v;
            fLow = f;
            if (kept == +1)
                fHigh /= 2;
            kept = +1;
        } else {
            high = v;
            fHigh = f;
            if (kept == -1)
                fLow /= 2;
            kept = -1;
        }
        if (std::fabs(f) <= 1e-15 * feed)
            return drawn(v);
    }
    return drawn(low);
}

struct Margin {
    double share = defaultDropPercent / 100;
    std::string notice;  // "" when the box reads as a margin
};

Margin dropMargin(const Plan& plan, std::string_view sep)
{
    Margin m;
    const std::string& text = plan.wireDropPercent;
    if (isBlank(text))
        return m;
    const NumberScan scan = scanNumber(text, DecimalMark::PointOrComma);
    const std::string name = std::string(fieldWireDrop) + ": " + quoted(trimmed(text));
    const std::string used = ": si usa " + figures::number(defaultDropPercent, sep) + " %.";
    if (!scan.found) {
        m.notice = name + " non è un numero" + used;
    } else if (!(scan.value >= leastDropPercent && scan.value <= mostDropPercent)) {
        m.notice = name + " è fuori dai limiti, da " + figures::number(leastDropPercent, sep) + " a " +
                   figures::number(mostDropPercent, sep) + " %" + used;
    } else {
        m.share = scan.value / 100;
        m.notice = readingSentence(fieldWireDrop, text, Unit::Percent, ReadingRules::Planner, sep);
    }
    return m;
}

std::string sectionNotice(std::string_view text)
{
    if (isBlank(text))
        return {};
    const std::string name = std::string(fieldWireSection) + ": " + quoted(trimmed(text));
    switch (planwire::readWire(text).status) {
    case planwire::WireStatus::Ambiguous:
        return name + " non dice se è la sezione o il diametro: scrivere per esempio 0,5 mm² per la sezione, "
                      "ø 0,5 mm per il diametro.";
    case planwire::WireStatus::OutOfRange:
        return name + " è fuori dai limiti, da 0,001 a 100 mm²: non se ne tiene conto.";
    case planwire::WireStatus::Unreadable:
        return name + " non si legge come una sezione: scrivere per esempio 0,14 mm², AWG 26 o ø 0,1 mm (filo "
                      "smaltato).";
    case planwire::WireStatus::Ok: break;
    }
    return {};
}

// "il 4,5 %", "l'8,2 %", "l'11 %", "lo 0,5 %": a share in percent to so many
// digits, with its article, which elides before a number said with a vowel.
std::string percentWithArticle(double share, int digits, std::string_view sep)
{
    const std::string shown = figures::number(share * 100, digits, sep);
    const std::string whole = shown.substr(0, shown.find_first_not_of("0123456789"));
    const std::string_view article = shown[0] == '8' || whole == "1" || whole == "11" ? "l'"
                                     : whole == "0"                                   ? "lo "
                                                                                      : "il ";
    return std::string(article) + shown + " %";
}

void addNotice(std::vector<std::string>& notices, std::string notice)
{
    if (!notice.empty())
        notices.push_back(std::move(notice));
}

}  // namespace

std::optional<double> readWireSection(std::string_view text)
{
    const planwire::WireReading w = planwire::readWire(text);
    if (w.status != planwire::WireStatus::Ok)
        return std::nullopt;
    return w.mm2;
}

std::span<const WirePreset> wirePresets()
{
    static const std::array<WirePreset, wireTexts.size()> presets = [] {
        std::array<WirePreset, wireTexts.size()> p{};
        for (std::size_t i = 0; i < wireTexts.size(); ++i)
            p[i] = {wireTexts[i], readWireSection(wireTexts[i]).value_or(0)};
        return p;
    }();
    return presets;
}

double wireAmpacity(double mm2)
{
    if (!(mm2 > 0))
        return 0;
    if (mm2 < cords.front().mm2 * (1 - 1e-9))
        return thinAmpsPerMm2 * mm2;
    double amps = cords.front().amps;
    for (const Cord& c : cords)
        if (c.mm2 <= mm2 * (1 + 1e-9))
            amps = c.amps;
    return amps;
}

std::span<const std::string_view> safetyLines() { return safety; }

namespace planwire {

WireReading readWire(std::string_view text)
{
    WireReading w;
    const std::string lower = lowerAscii(trimmed(text));
    std::string_view t = lower;
    if (t.empty())
        return w;
    bool diameter = false, awg = false;
    takePrefix(t, "filo");
    if (takePrefix(t, "smaltato"))
        diameter = true;
    if (takePrefix(t, "diametro") || isDiameterSign(t))
        diameter = true;
    if (!diameter && takePrefix(t, "awg"))
        awg = true;
    const NumberScan scan = scanNumber(t, DecimalMark::PointOrComma);
    if (!scan.found)
        return w;
    const std::string_view unit = trimmed(t.substr(scan.end));
    if (diameter) {
        if (!unit.empty() && unit != "mm")
            return w;
    } else if (awg) {
        if (!unit.empty())
            return w;
    } else if (unit == "awg") {
        awg = true;
    } else if (unit == "mm") {
        w.status = WireStatus::Ambiguous;
        return w;
    } else if (!unit.empty() && unit != "mm²" && unit != "mm2" && unit != "mmq") {
        return w;
    }
    const double x = scan.value;
    w.typed = x;
    w.form = diameter ? WireForm::Diameter : awg ? WireForm::Awg : WireForm::Section;
    if (awg && (x != std::floor(x) || !(x >= 0)))
        return w;
    const double mm2 = diameter ? std::numbers::pi / 4 * x * x : awg ? awgMm2(std::min(x, thinnestAwg + 1)) : x;
    if (!(mm2 >= thinnestMm2 * (1 - 1e-12) && mm2 <= thickestMm2 * (1 + 1e-12)) || (awg && x > thinnestAwg)) {
        w.status = WireStatus::OutOfRange;
        return w;
    }
    w.mm2 = mm2;
    w.status = WireStatus::Ok;
    return w;
}

std::string wireName(std::string_view typed, std::string_view sep)
{
    const WireReading w = readWire(typed);
    return w.status == WireStatus::Ok ? wireCalled(w, sep) : std::string();
}

void fillWire(const Plan& plan, std::size_t index, GroupResult& g, std::string_view sep)
{
    const Group& group = plan.groups[index];
    WireResult& w = g.wire;
    addNotice(g.notices, readingSentence(fieldWireLength, group.wireLengthM, Unit::Metre, ReadingRules::Planner, sep));
    addNotice(g.notices, sectionNotice(group.wireSection));
    const double feed = g.feedVolts;
    const double load = g.current;  // the heaviest the branch draws: everything lit at full brightness

    // Without a wire the branch's fuse still follows its load.
    FuseResult& f = g.fuse;
    const std::optional<double> fuse = fuseFor(fuseLoadFactor * load);

    const double length = readPlanNumber(group.wireLengthM);
    const bool hasLength = !isBlank(group.wireLengthM) && length > 0 && length <= longestWireMetres;
    if (!isBlank(group.wireLengthM) && std::isfinite(length) && length > longestWireMetres)
        g.notices.push_back(std::string(fieldWireLength) + ": " + quoted(trimmed(group.wireLengthM)) +
                            " è più di " + figures::number(longestWireMetres, sep) + " m: non se ne tiene conto.");
    const std::optional<double> mm2 = isBlank(group.wireSection) ? std::nullopt : readWireSection(group.wireSection);
    if (mm2 && isBlank(group.wireLengthM))
        g.notices.push_back(std::string(fieldWireSection) +
                            ": senza la lunghezza del filo non si calcola quanto cade.");

    const double margin = dropMargin(plan, sep).share;
    const bool leds = groupKindInfo(group.kind).leds;
    // The current through a wire of so many ohms: LED strings draw less as
    // it drops more, a part the same.
    const auto through = [&](double ohms) { return leds ? stringsThroughWire(g, ohms) : load; };
    const double rated = readPlanNumber(group.ratedVoltage);
    const double lowest = leds ? 0 : plansupply::partLowestVolts(group.kind, rated);
    // A part fed at the bottom of its window: any wire takes it below.
    bool atEdge = false;
    if (hasLength) {
        w.lengthM = length;
        // The thinnest that keeps the drop within the margin at the current
        // that flows through it, leaves a part the voltage it works with,
        // and carries the fuse that protects it.
        const double carried = std::max(load, fuse.value_or(load));
        for (const WirePreset& p : wirePresets()) {
            const double ohms = ohmsOf(length, p.mm2);
            const double drop = through(ohms) * ohms;
            if (drop <= margin * feed * (1 + 1e-9) && feed - drop >= lowest &&
                wireAmpacity(p.mm2) >= carried * (1 - 1e-12)) {
                w.proposedMm2 = p.mm2;
                w.proposedText = std::string(p.text);
                break;
            }
        }
        const double thickest = wirePresets().back().mm2;
        atEdge = lowest > 0 && feed - load * ohmsOf(length, thickest) < lowest;
    }

    const std::string name = mm2 ? wireCalled(readWire(group.wireSection), sep) : std::string();
    if (hasLength && mm2) {
        w.present = true;
        w.mm2 = *mm2;
        w.ohms = ohmsOf(length, *mm2);
        w.current = through(w.ohms);
        w.dropVolts = std::min(w.current * w.ohms, feed);
        w.dropShare = feed > 0 ? w.dropVolts / feed : 0;
        w.ampacity = wireAmpacity(*mm2);
        w.overMargin = w.dropShare > margin * (1 + 1e-9);
        w.overAmpacity = load > w.ampacity * (1 + 1e-12);
        w.text = figures::number(length, sep) + " m di filo " + name + ", andata e ritorno " +
                 figures::ohms(w.ohms, sep) + ": cade " + figures::volts(w.dropVolts, sep) + " (" +
                 figures::percentage(w.dropShare * 100, sep) + " di " + volts(feed, sep) + ")";
        // A change too small for three digits is not told as one.
        if (leds && current(load, sep) != current(w.current, sep))
            w.text += "; la corrente scende da " + current(load, sep) + " a " + current(w.current, sep) + ".";
        else
            w.text += " a " + current(w.current, sep) + ".";

        const std::string higher =
            !groupKindInfo(group.kind).ratedIsHighest && rated > feed ? ", per esempio da " + volts(rated, sep) : std::string();
        const std::string thicker =
            atEdge ? "nessun filo basta: con " + volts(feed, sep) + " il gruppo è già al limite più basso della sua "
                     "tensione, serve un'alimentazione più alta" + higher + "."
            : w.proposedMm2 ? "serve almeno " + w.proposedText + "."
                            : "serve un filo più grosso o più corto.";
        if (w.overAmpacity)
            g.notices.push_back("Filo: il gruppo assorbe " + current(load, sep) + " e il filo " + name +
                                " ne regge " + current(w.ampacity, sep) + ": scalda; " + thicker);
        else if (fuse && *fuse > w.ampacity * (1 + 1e-12))
            g.notices.push_back("Filo: il fusibile del ramo, " + figures::number(*fuse, sep) + " A, non protegge il filo " +
                                name + ", che regge " + current(w.ampacity, sep) + "; " + thicker);
        if (w.overMargin)
            g.notices.push_back("Filo: cade " + percentWithArticle(w.dropShare, 2, sep) + " della tensione, oltre " +
                                percentWithArticle(margin, 3, sep) + " scelto; " + thicker);
        if (lowest > 0 && feed - w.dropVolts < lowest)
            g.notices.push_back("Filo: al gruppo arrivano " + figures::number(feed - w.dropVolts, sep) + " V, sotto i " +
                                figures::number(lowest, sep) + " V con cui funziona; " + thicker);
    }

    const std::string loadText = "il ramo assorbe fino a " + current(load, sep);
    if (!fuse) {
        f.text = "Nessun fusibile da 5×20 mm basta: " + loadText + "; dividere il gruppo su più rami.";
    } else if (w.present && *fuse > w.ampacity * (1 + 1e-12)) {
        f.wireTooThin = true;
        f.text = "Nessun fusibile protegge il filo: " + loadText + " e vuole almeno " + figures::number(*fuse, sep) +
                 " A, ma il filo " + name + " ne regge " + current(w.ampacity, sep) + "; serve un filo più grosso" +
                 (w.proposedMm2 ? ", almeno " + w.proposedText : std::string()) + ".";
    } else {
        f.amps = fuse;
        f.text = "Fusibile " + figures::number(*fuse, sep) + " A: " + loadText;
        f.text += w.present ? "; il filo ne regge " + current(w.ampacity, sep) + "." : ".";
    }
}

void fillMainFuse(const Plan& plan, PlanResult& result, std::string_view sep)
{
    addNotice(result.supplyNotices, dropMargin(plan, sep).notice);
    if (!result.supplyReason.empty() || result.totals.groups == 0)
        return;
    // PWM dims a group by switching its whole current on and off: a fuse
    // warms with the current while it flows, so each phase counts its
    // groups at full brightness.
    double peak = result.totals.current;
    std::size_t peakPhase = 0;
    if (!plan.phases.empty()) {
        const double supply = supplyRange(plan.supply, sep).nominal;
        peak = 0;
        for (std::size_t p = 0; p < plan.phases.size(); ++p) {
            double direct = 0;
            std::vector<double> out(plan.rails.size(), 0.0);
            for (std::size_t i = 0; i < result.groups.size() && i < plan.groups.size(); ++i)
                if (result.groups[i].possible() && plancycle::brightnessIn(plan.groups[i], p) > 0) {
                    const auto& rail = plan.groups[i].rail;
                    (rail && *rail < out.size() ? out[*rail] : direct) += result.groups[i].current;
                }
            double at = direct;
            for (std::size_t r = 0; r < out.size() && r < result.rails.size(); ++r)
                at += plancycle::railInput(plan.rails[r], result.rails[r], supply, out[r]);
            if (at > peak) {
                peak = at;
                peakPhase = p;
            }
        }
    }
    if (!(peak > 0))
        return;
    FuseResult& f = result.mainFuse;
    const bool cycled = !plan.phases.empty() &&
                        std::any_of(plan.groups.begin(), plan.groups.end(), [](const Group& g) { return !g.always; });
    // Named by itself: the cycle's heaviest phase weighs the brightness,
    // this one counts every lit group at full brightness, the safer rule.
    const std::string load =
        current(peak, sep) + (cycled ? " durante " + plancycle::phaseCalled(plan.phases[peakPhase], peakPhase) +
                                           ", la fase più pesante con ogni gruppo acceso a piena luce"
                                     : "");
    f.amps = fuseFor(fuseLoadFactor * peak);
    if (!f.amps) {
        f.text = "Nessun fusibile generale da 5×20 mm basta: il carico arriva a " + load +
                 "; dividere la scena su più alimentazioni, ognuna col suo fusibile.";
        return;
    }
    f.text = "Fusibile generale " + figures::number(*f.amps, sep) + " A, subito dopo " +
             std::string(supplyKindInfo(plan.supply.kind).fuseAfter) +
             ": il carico arriva a " + load + ".";
}

}  // namespace planwire
