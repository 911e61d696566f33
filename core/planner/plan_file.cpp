#include <array>
#include <set>
#include <vector>
#include <nlohmann/json.hpp>

#include "core/planner/plan.h"
#include "core/planner/plan_text.h"

// Ordered, so that a file lists its fields in the order they are written.
using json = nlohmann::ordered_json;
using namespace plantext;

namespace {

constexpr std::string_view adapterName = "adapter";
constexpr std::string_view batteryName = "battery";

// Italian names for the fields of a file, for the messages about them.
struct FieldName {
    std::string_view key;
    std::string_view italian;
};
constexpr std::array<FieldName, 15> fieldNames = {{
    {"format", "formato"},
    {"version", "versione"},
    {"supply", "alimentazione"},
    {"kind", "tipo di alimentazione"},
    {"voltage", "tensione di alimentazione"},
    {"ratingMa", "corrente nominale"},
    {"capacityMah", "capacità"},
    {"eveningHours", "ore per sera"},
    {"groups", "elenco dei gruppi"},
    {"name", "nome"},
    {"colour", "colore"},
    {"forwardVoltage", "tensione del LED"},
    {"currentMa", "corrente"},
    {"count", "numero di LED"},
    {"perString", "LED per stringa"},
}};

// "il campo «corrente»"
std::string italianName(std::string_view key)
{
    for (const auto& f : fieldNames)
        if (f.key == key)
            return "il campo «" + std::string(f.italian) + "»";
    return "un campo";
}

std::string capitalised(std::string s)
{
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z')
        s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

// Reads the fields of one object into the plan, noting the first problem.
// "where" starts each message: "" for the file itself, "Gruppo 3: " inside.
class Reader {
public:
    std::string error;
    std::vector<std::string> notices;

    bool failed() const { return !error.empty(); }

    void fail(const std::string& where, const std::string& what)
    {
        if (error.empty())
            error = "Il file non si può aprire. " + (where.empty() ? capitalised(what) : where + what);
    }

    const json* member(const json& object, std::string_view key, const std::string& where)
    {
        const auto it = object.find(key);
        if (it == object.end()) {
            fail(where, "manca " + italianName(key) + ".");
            return nullptr;
        }
        return &*it;
    }

    // A number as typed: a short text.
    void text(const json& object, std::string_view key, const std::string& where, std::string& out)
    {
        const json* value = member(object, key, where);
        if (!value)
            return;
        if (!value->is_string())
            return fail(where, italianName(key) + " non è un testo.");
        const auto& s = value->get_ref<const std::string&>();
        if (s.size() > maxTextBytes)
            return fail(where, italianName(key) + " è troppo lungo (" + std::to_string(s.size()) +
                                   " byte, al massimo " + std::to_string(maxTextBytes) + ").");
        out = s;
    }

    void name(const json& object, const std::string& where, std::string& out)
    {
        const json* value = member(object, "name", where);
        if (!value)
            return;
        if (!value->is_string())
            return fail(where, "il nome non è un testo.");
        const auto& s = value->get_ref<const std::string&>();
        out = utf8Prefix(s, maxNameBytes);
        if (out.size() < s.size())
            notices.push_back(where + "il nome è lungo " + std::to_string(s.size()) + " byte: è stato accorciato a " +
                              std::to_string(out.size()) + ".");
    }
};

std::string refusal(const std::string& why) { return "Il file non si può aprire: " + why; }

// How deep values may lie inside one another. A plan needs three levels (the
// file, its list of groups, a group); the rest is room for fields a later
// version may add, while a few hundred thousand levels would exhaust the
// stack of anything that walks the value recursively.
constexpr std::size_t maxNesting = 16;

// "il campo «corrente»", or for a field this version does not know its own
// name when it can be echoed.
std::string fieldCalled(std::string_view key)
{
    for (const auto& f : fieldNames)
        if (f.key == key)
            return italianName(key);
    const std::string q = quoted(key);
    return q.starts_with("«") ? "il campo " + q : "un campo";
}

// The first pass over a file: the library's event parser, which keeps its
// own nesting on the heap, builds nothing and stops at the first value
// deeper than maxNesting or the first key an object repeats. Only a file
// that passes is built into a document, so neither building nor freeing it
// can recurse deeper than maxNesting.
class Precheck : public nlohmann::json_sax<json> {
public:
    std::string error;

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool string(string_t&) override { return value(); }
    bool binary(binary_t&) override { return value(); }

    bool start_object(std::size_t) override { return open(true); }
    bool start_array(std::size_t) override { return open(false); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t& k) override
    {
        Frame& f = frames_.back();
        if (!f.keys.insert(k).second) {
            const std::string what = fieldCalled(k) + " compare due volte.";
            error = "Il file non si può aprire. " + (f.where.empty() ? capitalised(what) : f.where + what);
            return false;
        }
        f.lastKey = k;
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override
    {
        const bool cutShort = std::string_view(e.what()).find("unexpected end of input") != std::string_view::npos;
        error = cutShort ? refusal("è incompleto, finisce a metà.")
                         : refusal("è danneggiato (un errore al byte " + std::to_string(position) + ").");
        return false;
    }

private:
    struct Frame {
        bool object = false;
        bool groupList = false;  // the file's "groups"
        std::string where;       // how messages about its keys start: "", "Alimentazione: ", "Gruppo 2: "
        std::set<std::string> keys;
        std::string lastKey;
        std::size_t items = 0;
    };
    std::vector<Frame> frames_;

    // Counts a value in the frame that holds it; returns its index in a list.
    std::size_t counted()
    {
        return frames_.empty() ? 0 : frames_.back().items++;
    }
    bool value()
    {
        counted();
        return true;
    }

    bool open(bool object)
    {
        if (frames_.size() >= maxNesting) {
            error = refusal("ha valori annidati per più di " + std::to_string(maxNesting) +
                            " livelli, uno dentro l'altro; un progetto ne usa 3.");
            return false;
        }
        const std::size_t index = counted();
        Frame f;
        f.object = object;
        if (!frames_.empty()) {
            const Frame& parent = frames_.back();
            const bool inFile = frames_.size() == 1 && parent.object;
            f.where = parent.where;
            if (object && inFile && parent.lastKey == "supply")
                f.where = "Alimentazione: ";
            else if (object && parent.groupList)
                f.where = "Gruppo " + std::to_string(index + 1) + ": ";
            f.groupList = !object && inFile && parent.lastKey == "groups";
        }
        frames_.push_back(std::move(f));
        return true;
    }
    bool close()
    {
        frames_.pop_back();
        return true;
    }
};


void readHeader(const json& doc, Reader& r)
{
    const auto format = doc.find("format");
    if (format == doc.end() || !format->is_string() || format->get_ref<const std::string&>() != planFormatName) {
        r.error = refusal("non è un progetto di luci-presepio.");
        return;
    }
    const json* version = r.member(doc, "version", "");
    if (!version)
        return;
    if (!version->is_number_integer() || version->get<long long>() < 1) {
        r.error = refusal("la versione del formato non è valida.");
        return;
    }
    if (version->get<long long>() > planFormatVersion)
        r.error = refusal("è stato scritto da una versione più recente del programma (formato " +
                          std::to_string(version->get<long long>()) + "); questa legge fino al formato " +
                          std::to_string(planFormatVersion) + ".");
}

void readSupply(const json& doc, Reader& r, Plan& plan)
{
    const json* supply = r.member(doc, "supply", "");
    if (!supply)
        return;
    if (!supply->is_object())
        return r.fail("", "l'alimentazione non è descritta come un oggetto.");
    const std::string where = "Alimentazione: ";
    std::string kind;
    r.text(*supply, "kind", where, kind);
    if (r.failed())
        return;
    if (kind == adapterName)
        plan.supply.kind = SupplyKind::Adapter;
    else if (kind == batteryName)
        plan.supply.kind = SupplyKind::Battery;
    else
        return r.fail(where, "il tipo " + plantext::quoted(kind) + " non è né un alimentatore né una batteria.");
    r.text(*supply, "voltage", where, plan.supply.voltage);
    r.text(*supply, "ratingMa", where, plan.supply.ratingMa);
    r.text(*supply, "capacityMah", where, plan.supply.capacityMah);
}

void readGroup(const json& item, std::size_t index, Reader& r, Group& g)
{
    const std::string where = "Gruppo " + std::to_string(index + 1) + ": ";
    if (!item.is_object())
        return r.fail(where, "non è descritto come un oggetto.");
    r.name(item, where, g.name);
    std::string colour;
    r.text(item, "colour", where, colour);
    if (r.failed())
        return;
    const auto known = ledColourNamed(colour);
    if (!known)
        return r.fail(where, "il colore " + plantext::quoted(colour) + " non è tra quelli conosciuti.");
    g.colour = *known;
    r.text(item, "forwardVoltage", where, g.forwardVoltage);
    r.text(item, "currentMa", where, g.currentMa);
    r.text(item, "count", where, g.count);
    r.text(item, "perString", where, g.perString);
}

void readGroups(const json& doc, Reader& r, Plan& plan)
{
    const json* groups = r.member(doc, "groups", "");
    if (!groups)
        return;
    if (!groups->is_array())
        return r.fail("", "l'elenco dei gruppi non è un elenco.");
    if (groups->size() > maxGroups)
        return r.fail("", "contiene " + std::to_string(groups->size()) + " gruppi: al massimo " +
                              std::to_string(maxGroups) + ".");
    plan.groups.resize(groups->size());
    for (std::size_t i = 0; i < groups->size() && !r.failed(); ++i)
        readGroup((*groups)[i], i, r, plan.groups[i]);
}

}  // namespace

std::string serializePlan(const Plan& plan)
{
    json groups = json::array();
    for (const auto& g : plan.groups)
        groups.push_back({
            {"name", g.name},
            {"colour", ledColourInfo(g.colour).name},
            {"forwardVoltage", g.forwardVoltage},
            {"currentMa", g.currentMa},
            {"count", g.count},
            {"perString", g.perString},
        });
    const json doc = {
        {"format", planFormatName},
        {"version", planFormatVersion},
        {"supply",
         {
             {"kind", plan.supply.kind == SupplyKind::Adapter ? adapterName : batteryName},
             {"voltage", plan.supply.voltage},
             {"ratingMa", plan.supply.ratingMa},
             {"capacityMah", plan.supply.capacityMah},
         }},
        {"eveningHours", plan.eveningHours},
        {"groups", groups},
    };
    return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

PlanParse parsePlan(std::string_view text)
{
    PlanParse out;
    if (text.size() > maxFileBytes) {
        // Whole megabytes: the message has no decimal separator to choose.
        out.error = refusal("è troppo grande (più di " + std::to_string(text.size() >> 20) +
                            " MB); un progetto occupa al massimo 1 MB.");
        return out;
    }
    json doc;
    try {
        Precheck check;
        if (!json::sax_parse(text.begin(), text.end(), &check)) {
            out.error = check.error.empty() ? refusal("non è un documento leggibile.") : check.error;
            return out;
        }
        doc = json::parse(text.begin(), text.end());
    } catch (...) {
        out.error = refusal("non è un documento leggibile.");
        return out;
    }
    if (!doc.is_object()) {
        out.error = refusal("non è un progetto di luci-presepio.");
        return out;
    }

    Reader r;
    Plan plan;
    readHeader(doc, r);
    if (!r.failed())
        readSupply(doc, r, plan);
    if (!r.failed())
        r.text(doc, "eveningHours", "", plan.eveningHours);
    if (!r.failed())
        readGroups(doc, r, plan);
    if (r.failed()) {
        out.error = r.error;
        return out;
    }
    out.plan = std::move(plan);
    out.notices = std::move(r.notices);
    return out;
}
