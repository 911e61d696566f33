#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>
#include <nlohmann/json.hpp>

#include "core/controller/board.h"
#include "core/planner/plan.h"
#include "core/planner/plan_file.h"
#include "core/shared/plan_text.h"

// Ordered, so that a file lists its fields in the order they are written.
using json = nlohmann::ordered_json;
using namespace plantext;

namespace {

// Which object a key is in: "kind" and "voltage" mean one thing in the
// supply, another in the rail or a group.
enum class Scope { Any, File, Supply, Group, Phase, Use, Rail, Controller };

// Italian names for the fields of a file, for the messages about them.
struct FieldName {
    Scope scope;
    std::string_view key;
    std::string_view italian;
};
constexpr std::array<FieldName, 54> fieldNames = {{
    {Scope::Any, "format", "formato"},
    {Scope::Any, "version", "versione"},
    {Scope::Any, "name", "nome"},
    {Scope::File, "supply", "alimentazione"},
    {Scope::File, "eveningHours", "ore per sera"},
    {Scope::File, "wireDropPercent", "caduta massima nei fili"},
    {Scope::File, "groups", "elenco dei gruppi"},
    {Scope::File, "phases", "elenco delle fasi"},
    {Scope::File, "rail", "seconda linea"},
    {Scope::File, "rails", "elenco delle linee"},
    {Scope::Supply, "kind", "tipo di alimentazione"},
    {Scope::Supply, "voltage", "tensione di alimentazione"},
    {Scope::Supply, "ratingMa", "corrente nominale"},
    {Scope::Supply, "capacityMah", "capacità"},
    {Scope::Supply, "chemistry", "tipo di pile"},
    {Scope::Supply, "noLoadVoltage", "tensione misurata a vuoto"},
    {Scope::Supply, "bridge", "ponte raddrizzatore"},
    {Scope::Supply, "keepOnMa", "corrente minima del power bank"},
    {Scope::Supply, "minimumLoadW", "carico minimo"},
    {Scope::Group, "colour", "colore"},
    {Scope::Group, "forwardVoltage", "tensione del LED"},
    {Scope::Group, "currentMa", "corrente"},
    {Scope::Group, "count", "numero di LED"},
    {Scope::Group, "perString", "LED per stringa"},
    {Scope::Group, "kind", "tipo di gruppo"},
    {Scope::Group, "ratedVoltage", "tensione nominale"},
    {Scope::Group, "lengthCm", "lunghezza"},
    {Scope::Group, "segmentCm", "lunghezza del segmento"},
    {Scope::Group, "wattsPerMetre", "watt al metro"},
    {Scope::Group, "always", "sempre acceso"},
    {Scope::Group, "phases", "fasi del gruppo"},
    {Scope::Group, "onRail", "sulla seconda linea"},
    {Scope::Group, "rail", "linea che lo alimenta"},
    {Scope::Group, "output", "uscita"},
    {Scope::Group, "outputLimit", "limite dell'uscita"},
    {Scope::Group, "wireLengthM", "lunghezza del filo"},
    {Scope::Group, "wireSection", "sezione del filo"},
    {Scope::Phase, "sharePercent", "quota"},
    {Scope::Use, "on", "acceso"},
    {Scope::Use, "brightnessPercent", "luminosità"},
    {Scope::Rail, "kind", "tipo di linea"},
    {Scope::Rail, "voltage", "tensione della linea"},
    {Scope::Rail, "efficiencyPercent", "rendimento"},
    {Scope::File, "controller", "scheda"},
    {Scope::Controller, "board", "tipo di scheda"},
    {Scope::Controller, "feed", "alimentazione della scheda"},
    {Scope::Controller, "cycleMinutes", "durata del ciclo"},
    {Scope::Phase, "transitionSeconds", "dissolvenza"},
    {Scope::Group, "effect", "effetto"},
    {Scope::Group, "offsetSeconds", "ritardo nella fase"},
    {Scope::Group, "fadeSeconds", "dissolvenza del gruppo"},
    {Scope::Group, "eventFromPercent", "inizio dell'accensione"},
    {Scope::Group, "eventToPercent", "fine dell'accensione"},
    {Scope::Group, "output2", "seconda uscita"},
}};

const FieldName* fieldNamed(std::string_view key, Scope scope)
{
    for (const auto& f : fieldNames)
        if (f.key == key && (f.scope == scope || f.scope == Scope::Any))
            return &f;
    return nullptr;
}

// "il campo «corrente»"
std::string italianName(std::string_view key, Scope scope)
{
    if (const FieldName* f = fieldNamed(key, scope))
        return "il campo «" + std::string(f->italian) + "»";
    return "un campo";
}

std::string capitalised(std::string s)
{
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z')
        s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

// The values of a file, read in one pass: every value a row of one table,
// a list's or an object's members rows of another, and every text in one
// buffer, so that reading a long plan costs a few allocations and freeing
// it no walk at all.
class Values {
public:
    enum class Type : std::uint8_t { Null, Boolean, Integer, Number, Text, List, Object };

protected:
    struct Node {
        Type type = Type::Null;
        std::uint32_t first = 0;  // a text's offset in the buffer, a container's first member
        std::uint32_t count = 0;  // a text's bytes, a container's members
        // Where an object's next lookup starts: the reader asks for the
        // fields in the order the program writes them.
        mutable std::uint32_t next = 0;
        long long integer = 0;    // a whole number, a flag, or where an object's keys start
    };
    static_assert(sizeof(Node) == 24, "a value's row stays small");
    struct Key {
        std::uint32_t first = 0, size = 0;
    };

public:

    // One value of the file, or none (a field the object lacks).
    class Ref {
    public:
        Ref() = default;
        Ref(const Values* values, std::uint32_t index) : values_(values), index_(index) {}
        explicit operator bool() const { return values_ != nullptr; }

        bool is_object() const { return node().type == Type::Object; }
        bool is_array() const { return node().type == Type::List; }
        bool is_string() const { return node().type == Type::Text; }
        bool is_boolean() const { return node().type == Type::Boolean; }
        bool is_number_integer() const { return node().type == Type::Integer; }
        bool boolean() const { return node().integer != 0; }
        long long integer() const { return node().integer; }
        std::string_view text() const { return values_->text(node().first, node().count); }
        std::size_t size() const { return node().count; }
        Ref operator[](std::size_t i) const { return {values_, values_->members_[node().first + i]}; }
        // An object's member; objects are small and their keys unrepeated.
        Ref find(std::string_view key) const
        {
            const Node& n = node();
            for (std::uint32_t tried = 0, i = n.next; tried < n.count; ++tried, i = i + 1 < n.count ? i + 1 : 0) {
                const Key& k = values_->keys_[std::size_t(n.integer) + i];
                if (values_->text(k.first, k.size) == key) {
                    n.next = i + 1 < n.count ? i + 1 : 0;
                    return {values_, values_->members_[n.first + i]};
                }
            }
            return {};
        }
        bool contains(std::string_view key) const { return bool(find(key)); }

    private:
        const Node& node() const { return values_->nodes_[index_]; }
        const Values* values_ = nullptr;
        std::uint32_t index_ = 0;
    };

    // The file's whole document, once read.
    Ref root() const { return {this, 0}; }

protected:
    std::string_view text(std::uint32_t first, std::uint32_t size) const { return {buffer_.data() + first, size}; }

    std::vector<Node> nodes_;
    std::vector<std::uint32_t> members_;  // each container's members, in a row
    std::vector<Key> keys_;               // beside an object's members, their keys
    std::string buffer_;
};

using Value = Values::Ref;

// Reads the fields of one object into the plan, noting the first problem.
// "where" starts each message: "" for the file itself, "Gruppo 3: " inside.
class Reader {
public:
    std::string error;
    std::vector<std::string> notices;
    Scope scope = Scope::File;  // of the object being read

    bool failed() const { return !error.empty(); }

    void fail(const std::string& where, const std::string& what)
    {
        if (error.empty())
            error = "Il file non si può aprire. " + (where.empty() ? capitalised(what) : where + what);
    }

    Value member(Value object, std::string_view key, const std::string& where)
    {
        const Value found = object.find(key);
        if (!found)
            fail(where, "manca " + italianName(key, scope) + ".");
        return found;
    }

    // A number as typed: a short text.
    void text(Value object, std::string_view key, const std::string& where, std::string& out)
    {
        const Value value = member(object, key, where);
        if (!value)
            return;
        if (!value.is_string())
            return fail(where, italianName(key, scope) + " non è un testo.");
        const std::string_view s = value.text();
        if (s.size() > maxTextBytes)
            return fail(where, italianName(key, scope) + " è troppo lungo (" + std::to_string(s.size()) +
                                   " byte, al massimo " + std::to_string(maxTextBytes) + ").");
        out = s;
    }

    void boolean(Value object, std::string_view key, const std::string& where, bool& out)
    {
        const Value value = member(object, key, where);
        if (!value)
            return;
        if (!value.is_boolean())
            return fail(where, italianName(key, scope) + " non è né vero né falso.");
        out = value.boolean();
    }

    // A list of at most maxPhases objects.
    Value list(Value object, std::string_view key, const std::string& where)
    {
        const Value value = member(object, key, where);
        if (!value)
            return {};
        if (!value.is_array()) {
            fail(where, italianName(key, scope) + " non è un elenco.");
            return {};
        }
        if (value.size() > maxPhases) {
            fail(where, italianName(key, scope) + " ha " + std::to_string(value.size()) + " fasi: al massimo " +
                            std::to_string(maxPhases) + ".");
            return {};
        }
        return value;
    }

    void name(Value object, const std::string& where, std::string& out)
    {
        const Value value = member(object, "name", where);
        if (!value)
            return;
        if (!value.is_string())
            return fail(where, "il nome non è un testo.");
        const std::string_view s = value.text();
        out = utf8Prefix(s, maxNameBytes);
        if (out.size() < s.size())
            notices.push_back(where + "il nome è lungo " + std::to_string(s.size()) + " byte: è stato accorciato a " +
                              std::to_string(out.size()) + ".");
    }
};

std::string refusal(const std::string& why) { return "Il file non si può aprire: " + why; }

// How deep values may lie inside one another. A plan needs five levels (the
// file, its list of groups, a group, its list of phases, one of them); the rest is room for fields a later
// version may add, while a few hundred thousand levels would exhaust the
// stack of anything that walks the value recursively.
constexpr std::size_t maxNesting = 16;

// "il campo «corrente»", or for a field this version does not know its own
// name when it can be echoed.
std::string fieldCalled(std::string_view key, Scope scope)
{
    if (fieldNamed(key, scope))
        return italianName(key, scope);
    const std::string q = quoted(key);
    return q.starts_with("«") ? "il campo " + q : "un campo";
}

// The one pass over a file: the library's event parser, which keeps its
// own nesting on the heap, fills the values as it goes and stops at the
// first value deeper than maxNesting or the first key an object repeats,
// so that nothing that reads the values can recurse deeper than maxNesting.
class Parsed : public nlohmann::json_sax<json>, public Values {
public:
    std::string error;

    // No text of a file is longer than the file: the buffer never moves, and
    // the keys an object has seen may point into it.
    explicit Parsed(std::size_t bytes)
    {
        buffer_.reserve(bytes);
        // About one value in twenty bytes, as the program writes a plan.
        nodes_.reserve(bytes / 20);
        members_.reserve(bytes / 20);
        keys_.reserve(bytes / 24);
    }

    bool null() override { return scalar(Type::Null, 0); }
    bool boolean(bool b) override { return scalar(Type::Boolean, b ? 1 : 0); }
    bool number_integer(number_integer_t n) override { return scalar(Type::Integer, n); }
    // As the library's own documents give it: a whole number beyond the
    // signed ones comes back negative, and no version or rail takes it.
    bool number_unsigned(number_unsigned_t n) override { return scalar(Type::Integer, static_cast<long long>(n)); }
    bool number_float(number_float_t, const string_t&) override { return scalar(Type::Number, 0); }
    bool string(string_t& s) override
    {
        add(Node{Type::Text, stored(s), static_cast<std::uint32_t>(s.size()), 0, 0});
        return true;
    }
    bool binary(binary_t&) override { return scalar(Type::Null, 0); }

    bool start_object(std::size_t) override { return open(true); }
    bool start_array(std::size_t) override { return open(false); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t& k) override { return keyed(stored(k), static_cast<std::uint32_t>(k.size())); }

    // The same values as the library's parser gives them, for a file that
    // is plain JSON as the program writes it: UTF-8 texts, no \u escape,
    // no byte order mark, at most maxNesting levels and no repeated key.
    // False on anything else, damaged or not; then the values are to be
    // read again by the library's parser, whose messages say what is wrong.
    bool readPlain(std::string_view file)
    {
        at_ = file.data();
        end_ = file.data() + file.size();
        blanks();
        if (!plainValue())
            return false;
        blanks();
        return at_ == end_;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override
    {
        const bool cutShort = std::string_view(e.what()).find("unexpected end of input") != std::string_view::npos;
        error = cutShort ? refusal("è incompleto, finisce a metà.")
                         : refusal("è danneggiato (un errore al byte " + std::to_string(position) + ").");
        return false;
    }

private:
    const char* at_ = nullptr;
    const char* end_ = nullptr;

    void blanks()
    {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t'))
            ++at_;
    }
    bool word(std::string_view w)
    {
        if (std::size_t(end_ - at_) < w.size() || std::string_view(at_, w.size()) != w)
            return false;
        at_ += w.size();
        return true;
    }
    bool plainValue()
    {
        if (at_ == end_)
            return false;
        switch (*at_) {
        case '{': return plainObject();
        case '[': return plainList();
        case '"': {
            std::uint32_t first = 0, size = 0;
            if (!plainText(first, size))
                return false;
            add(Node{Type::Text, first, size, 0, 0});
            return true;
        }
        case 't': return word("true") && scalar(Type::Boolean, 1);
        case 'f': return word("false") && scalar(Type::Boolean, 0);
        case 'n': return word("null") && scalar(Type::Null, 0);
        default: return plainNumber();
        }
    }
    bool plainObject()
    {
        if (!openContainer(true))
            return false;
        Next next = closed('}');
        for (; next == Next::More; next = afterItem('}')) {
            std::uint32_t first = 0, size = 0;
            if (at_ == end_ || *at_ != '"' || !plainText(first, size) || !keyed(first, size))
                return false;
            blanks();
            if (at_ == end_ || *at_ != ':')
                return false;
            ++at_;
            blanks();
            if (!plainValue())
                return false;
        }
        return next == Next::Closed;
    }
    bool plainList()
    {
        if (!openContainer(false))
            return false;
        Next next = closed(']');
        for (; next == Next::More; next = afterItem(']'))
            if (!plainValue())
                return false;
        return next == Next::Closed;
    }
    // Where a container goes on: to its next item, or it has ended (its
    // closing bracket, and it is whole), or what follows is not as the
    // program writes it.
    enum class Next { More, Closed, Broken };
    bool openContainer(bool object)
    {
        ++at_;
        if (!open(object))
            return false;
        blanks();
        return true;
    }
    // Just opened: empty, or its first item follows.
    Next closed(char closer)
    {
        if (at_ != end_ && *at_ == closer) {
            ++at_;
            return close() ? Next::Closed : Next::Broken;
        }
        return Next::More;
    }
    // After an item: the closing bracket or a comma and the next.
    Next afterItem(char closer)
    {
        blanks();
        if (at_ == end_)
            return Next::Broken;
        if (*at_ == closer) {
            ++at_;
            return close() ? Next::Closed : Next::Broken;
        }
        if (*at_ != ',')
            return Next::Broken;
        ++at_;
        blanks();
        return Next::More;
    }
    // Whole UTF-8 as RFC 3629 has it: no overlong form, no surrogate, nothing past U+10FFFF.
    bool plainText(std::uint32_t& first, std::uint32_t& size)
    {
        ++at_;
        first = static_cast<std::uint32_t>(buffer_.size());
        const auto in = [this](std::size_t ahead, unsigned char low, unsigned char high) {
            if (std::size_t(end_ - at_) <= ahead)
                return false;
            const auto c = static_cast<unsigned char>(at_[ahead]);
            return c >= low && c <= high;
        };
        for (;;) {
            const char* run = at_;
            while (at_ != end_ && static_cast<unsigned char>(*at_) >= 0x20 && *at_ != '"' && *at_ != '\\' &&
                   static_cast<unsigned char>(*at_) < 0x80)
                ++at_;
            buffer_.append(run, std::size_t(at_ - run));
            if (at_ == end_)
                return false;
            const auto c = static_cast<unsigned char>(*at_);
            if (c == '"') {
                ++at_;
                size = static_cast<std::uint32_t>(buffer_.size() - first);
                return true;
            }
            if (c == '\\') {
                if (end_ - at_ < 2)
                    return false;
                static constexpr std::string_view from = "\"\\/bfnrt", to = "\"\\/\b\f\n\r\t";
                const auto which = from.find(at_[1]);
                if (which == std::string_view::npos)
                    return false;
                buffer_.push_back(to[which]);
                at_ += 2;
                continue;
            }
            std::size_t bytes = 0;
            if (c >= 0xC2 && c <= 0xDF)
                bytes = in(1, 0x80, 0xBF) ? 2 : 0;
            else if (c == 0xE0)
                bytes = in(1, 0xA0, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
            else if (c == 0xED)
                bytes = in(1, 0x80, 0x9F) && in(2, 0x80, 0xBF) ? 3 : 0;
            else if (c >= 0xE1 && c <= 0xEF)
                bytes = in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
            else if (c == 0xF0)
                bytes = in(1, 0x90, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
            else if (c >= 0xF1 && c <= 0xF3)
                bytes = in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
            else if (c == 0xF4)
                bytes = in(1, 0x80, 0x8F) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
            if (bytes == 0)
                return false;  // a control character, or not UTF-8
            buffer_.append(at_, bytes);
            at_ += bytes;
        }
    }
    // JSON's grammar; a whole number that fits 64 bits is one, as the
    // library has it, and any other a number the reader takes for none.
    bool plainNumber()
    {
        const char* start = at_;
        const bool negative = at_ != end_ && *at_ == '-';
        if (negative)
            ++at_;
        const auto digits = [this] {
            const char* from = at_;
            while (at_ != end_ && *at_ >= '0' && *at_ <= '9')
                ++at_;
            return at_ - from;
        };
        if (at_ == end_ || *at_ < '0' || *at_ > '9')
            return false;
        if (*at_ == '0')
            ++at_;
        else
            digits();
        bool whole = true;
        if (at_ != end_ && *at_ == '.') {
            ++at_;
            if (digits() == 0)
                return false;
            whole = false;
        }
        if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
            ++at_;
            if (at_ != end_ && (*at_ == '+' || *at_ == '-'))
                ++at_;
            if (digits() == 0)
                return false;
            whole = false;
        }
        if (whole && negative) {
            long long n = 0;
            if (std::from_chars(start, at_, n).ec == std::errc())
                return scalar(Type::Integer, n);
        } else if (whole) {
            unsigned long long n = 0;
            if (std::from_chars(start, at_, n).ec == std::errc())
                return scalar(Type::Integer, static_cast<long long>(n));
        }
        // The library refuses a number beyond a double's range; one that is
        // out of range below it is left to the library too.
        double x = 0;
        if (std::from_chars(start, at_, x).ec != std::errc())
            return false;
        return scalar(Type::Number, 0);
    }

public:
    bool keyed(std::uint32_t first, std::uint32_t size)
    {
        const std::string_view k = text(first, size);
        Frame& f = frames_.back();
        if (repeated(f, k)) {
            const std::string what = fieldCalled(k, f.scope) + " compare due volte.";
            error = "Il file non si può aprire. " + (f.where.empty() ? capitalised(what) : f.where + what);
            return false;
        }
        const Key key{first, size};
        pendingKeys_.push_back(key);
        if (f.seen)
            f.seen->insert(text(key.first, key.size));
        f.lastKey = text(key.first, key.size);
        return true;
    }

private:
    struct Frame {
        bool object = false;
        bool groupList = false;  // the file's "groups"
        bool phaseList = false;  // the file's "phases"
        bool useList = false;    // a group's "phases"
        bool railList = false;   // the file's "rails"
        Scope scope = Scope::Any;
        std::string where;       // how messages about its keys start: "", "Alimentazione: ", "Gruppo 2: "
        std::string_view lastKey;
        std::uint32_t node = 0;   // its row among the values
        std::size_t pending = 0;  // where its members start among those pending
        std::size_t pendingKeys = 0;
        // The keys seen, once an object has more than a few to look through.
        std::unique_ptr<std::unordered_set<std::string_view>> seen;
        std::uint64_t marks = 0;  // a bit for each key seen, by its length and ends: most keys are new
    };
    std::vector<Frame> frames_;
    // The members of the containers still open, and an object's keys.
    std::vector<std::uint32_t> pending_;
    std::vector<Key> pendingKeys_;

    std::uint32_t stored(const std::string& s)
    {
        const auto at = static_cast<std::uint32_t>(buffer_.size());
        buffer_.append(s);
        return at;
    }

    bool repeated(Frame& f, std::string_view k)
    {
        constexpr std::size_t fewKeys = 32;  // a group has 24
        if (f.seen)
            return f.seen->contains(k);
        const auto byte = [](char c) { return std::size_t(static_cast<unsigned char>(c)); };
        const std::size_t ends = k.empty() ? 0 : byte(k.front()) + 3 * byte(k.back());
        const std::uint64_t mark = std::uint64_t(1) << ((7 * k.size() + ends) % 64);
        const bool marked = f.marks & mark;
        f.marks |= mark;
        const std::size_t first = f.pendingKeys;
        const std::size_t count = pendingKeys_.size() - first;
        for (std::size_t i = first; marked && i < pendingKeys_.size(); ++i)
            if (text(pendingKeys_[i].first, pendingKeys_[i].size) == k)
                return true;
        if (count + 1 >= fewKeys) {
            f.seen = std::make_unique<std::unordered_set<std::string_view>>();
            for (std::size_t i = first; i < pendingKeys_.size(); ++i)
                f.seen->insert(text(pendingKeys_[i].first, pendingKeys_[i].size));
        }
        return false;
    }

    // A value in the container that holds it; returns its row.
    std::uint32_t add(const Node& n)
    {
        const auto row = static_cast<std::uint32_t>(nodes_.size());
        nodes_.push_back(n);
        if (!frames_.empty())
            pending_.push_back(row);
        return row;
    }
    bool scalar(Type type, long long value)
    {
        add(Node{type, 0, 0, 0, value});
        return true;
    }
    // Its index in the list that holds it.
    std::size_t index() const
    {
        return frames_.empty() ? 0 : pending_.size() - frames_.back().pending;
    }

    bool open(bool object)
    {
        if (frames_.size() >= maxNesting) {
            error = refusal("ha valori annidati per più di " + std::to_string(maxNesting) +
                            " livelli, uno dentro l'altro; un progetto ne usa 5.");
            return false;
        }
        const std::size_t at = index();
        Frame f;
        f.object = object;
        if (frames_.empty())
            f.scope = Scope::File;
        if (!frames_.empty()) {
            const Frame& parent = frames_.back();
            const bool inFile = frames_.size() == 1 && parent.object;
            const bool inGroup = parent.object && parent.scope == Scope::Group;
            f.where = parent.where;
            if (object && inFile && parent.lastKey == "supply") {
                f.where = "Alimentazione: ";
                f.scope = Scope::Supply;
            } else if (object && inFile && parent.lastKey == "rail") {
                f.where = "Seconda linea: ";
                f.scope = Scope::Rail;
            } else if (object && inFile && parent.lastKey == "controller") {
                f.where = "Scheda: ";
                f.scope = Scope::Controller;
            } else if (object && parent.railList) {
                f.where = "Linea " + std::to_string(at + 1) + ": ";
                f.scope = Scope::Rail;
            } else if (object && parent.groupList) {
                f.where = "Gruppo " + std::to_string(at + 1) + ": ";
                f.scope = Scope::Group;
            } else if (object && parent.phaseList) {
                f.where = "Fase " + std::to_string(at + 1) + ": ";
                f.scope = Scope::Phase;
            } else if (object && parent.useList) {
                f.where = parent.where.substr(0, parent.where.size() - 2) + ", fase " + std::to_string(at + 1) +
                          ": ";
                f.scope = Scope::Use;
            }
            f.groupList = !object && inFile && parent.lastKey == "groups";
            f.phaseList = !object && inFile && parent.lastKey == "phases";
            f.useList = !object && inGroup && parent.lastKey == "phases";
            f.railList = !object && inFile && parent.lastKey == "rails";
        }
        f.node = add(Node{object ? Type::Object : Type::List, 0, 0, 0, 0});
        f.pending = pending_.size();
        f.pendingKeys = pendingKeys_.size();
        frames_.push_back(std::move(f));
        return true;
    }
    // The container's members go to their own rows, in order.
    bool close()
    {
        const Frame& f = frames_.back();
        Node& n = nodes_[f.node];
        n.first = static_cast<std::uint32_t>(members_.size());
        n.count = static_cast<std::uint32_t>(pending_.size() - f.pending);
        members_.insert(members_.end(), pending_.begin() + std::ptrdiff_t(f.pending), pending_.end());
        pending_.resize(f.pending);
        if (f.object) {
            n.integer = static_cast<long long>(keys_.size());
            keys_.insert(keys_.end(), pendingKeys_.begin() + std::ptrdiff_t(f.pendingKeys), pendingKeys_.end());
            pendingKeys_.resize(f.pendingKeys);
        }
        frames_.pop_back();
        return true;
    }
};

// The file's format version, 0 when refused.
long long readHeader(Value doc, Reader& r)
{
    const Value format = doc.find("format");
    if (!format || !format.is_string() || format.text() != planFormatName) {
        r.error = refusal("non è un progetto di luci-presepio.");
        return 0;
    }
    const Value version = r.member(doc, "version", "");
    if (!version)
        return 0;
    if (!version.is_number_integer() || version.integer() < 1) {
        r.error = refusal("la versione del formato non è valida.");
        return 0;
    }
    if (version.integer() > planFormatVersion) {
        r.error = refusal("è stato scritto da una versione più recente del programma (formato " +
                          std::to_string(version.integer()) + "); questa legge fino al formato " +
                          std::to_string(planFormatVersion) + ".");
        return 0;
    }
    return version.integer();
}

void readSupply(Value doc, long long version, Reader& r, Plan& plan)
{
    const Value supply = r.member(doc, "supply", "");
    if (!supply)
        return;
    if (!supply.is_object())
        return r.fail("", "l'alimentazione non è descritta come un oggetto.");
    const std::string where = "Alimentazione: ";
    r.scope = Scope::Supply;
    std::string kind;
    r.text(supply, "kind", where, kind);
    if (r.failed())
        return;
    // A kind is known to the files from the version that brought it on; one
    // a later format brought is named with that format: the file says it is
    // older than what it holds.
    auto known = supplyKindFiled(kind);
    if (known && supplyKindInfo(*known).sinceVersion > version)
        return r.fail(where, "il tipo " + plantext::quoted(kind) + " è arrivato con il formato " +
                                 std::to_string(supplyKindInfo(*known).sinceVersion) +
                                 ", ma il file dice di essere del formato " + std::to_string(version) +
                                 ", che conosce solo alimentatori e batterie.");
    if (!known && version < 3)
        return r.fail(where, "il tipo " + plantext::quoted(kind) + " non è né un alimentatore né una batteria.");
    if (!known)
        return r.fail(where, "il tipo di alimentazione " + plantext::quoted(kind) + " non è tra quelli conosciuti.");
    plan.supply.kind = *known;
    const SupplyKindInfo& info = supplyKindInfo(*known);
    r.text(supply, "voltage", where, plan.supply.voltage);
    r.text(supply, "ratingMa", where, plan.supply.ratingMa);
    r.text(supply, "capacityMah", where, plan.supply.capacityMah);
    if (info.cells && version < 3)
        plan.supply.chemistry = likelyChemistry(plan.supply.voltage);
    if (info.cells && version >= 3 && !r.failed()) {
        std::string chemistry;
        r.text(supply, "chemistry", where, chemistry);
        if (r.failed())
            return;
        const auto named = chemistryFiled(chemistry);
        if (!named)
            return r.fail(where, "il tipo di pile " + plantext::quoted(chemistry) + " non è tra quelli conosciuti.");
        plan.supply.chemistry = *named;
    }
    // Optional in version 3: a file without them has the typical no-load
    // voltage, a transformer's bridge and the usual keep-on current.
    const SupplyKindInfo& has = supplyKindInfo(plan.supply.kind);
    if (version >= 3 && has.noLoad && supply.contains("noLoadVoltage"))
        r.text(supply, "noLoadVoltage", where, plan.supply.noLoadVoltage);
    if (version >= 3 && has.alternating && supply.contains("bridge"))
        r.boolean(supply, "bridge", where, plan.supply.bridge);
    if (version >= 3 && has.keepOnMa > 0 && supply.contains("keepOnMa"))
        r.text(supply, "keepOnMa", where, plan.supply.keepOnMa);
    if (version >= 3 && has.minimumLoadW > 0 && supply.contains("minimumLoadW"))
        r.text(supply, "minimumLoadW", where, plan.supply.minimumLoadW);
    r.scope = Scope::File;
}

void readPhases(Value doc, long long version, Reader& r, Plan& plan)
{
    const Value phases = r.list(doc, "phases", "");
    if (!phases)
        return;
    plan.phases.assign(phases.size(), Phase{});
    r.scope = Scope::Phase;
    for (std::size_t i = 0; i < phases.size() && !r.failed(); ++i) {
        const std::string where = "Fase " + std::to_string(i + 1) + ": ";
        Value item = phases[i];
        if (!item.is_object())
            return r.fail(where, "non è descritta come un oggetto.");
        r.name(item, where, plan.phases[i].name);
        r.text(item, "sharePercent", where, plan.phases[i].sharePercent);
        if (version >= 4)
            r.text(item, "transitionSeconds", where, plan.phases[i].transitionSeconds);
    }
    r.scope = Scope::File;
}

// One rail's kind and figures, in the file's "rail" before version 5 or
// one of its "rails" since.
void readRailFields(Value item, const std::string& where, Reader& r, Rail& rail)
{
    r.scope = Scope::Rail;
    std::string kind;
    r.text(item, "kind", where, kind);
    if (r.failed())
        return;
    if (const auto known = railKindFiled(kind))
        rail.kind = *known;
    else
        return r.fail(where, "il tipo " + plantext::quoted(kind) +
                                 " non è né un regolatore lineare né un modulo step-down.");
    r.text(item, "voltage", where, rail.voltage);
    r.text(item, "efficiencyPercent", where, rail.efficiencyPercent);
    r.scope = Scope::File;
}

// Before version 5 a plan has one rail, which its groups are on or not:
// it becomes the first line. A rail without a regulator is kept only when
// a group is on it, whose reason then says so as it did.
void readOneRail(Value doc, Reader& r, Plan& plan, Rail& rail)
{
    const Value item = r.member(doc, "rail", "");
    if (!item)
        return;
    if (!item.is_object())
        return r.fail("", "la seconda linea non è descritta come un oggetto.");
    readRailFields(item, "Seconda linea: ", r, rail);
    if (rail.kind != RailKind::None)
        plan.rails.push_back(rail);
}

void readRails(Value doc, Reader& r, Plan& plan)
{
    const Value rails = r.member(doc, "rails", "");
    if (!rails)
        return;
    if (!rails.is_array())
        return r.fail("", "l'elenco delle linee non è un elenco.");
    if (rails.size() > maxRails)
        return r.fail("", "l'elenco delle linee ne ha " + std::to_string(rails.size()) + ": al massimo " +
                              std::to_string(maxRails) + ".");
    plan.rails.assign(rails.size(), Rail{});
    for (std::size_t i = 0; i < rails.size() && !r.failed(); ++i) {
        const std::string where = "Linea " + std::to_string(i + 1) + ": ";
        if (!rails[i].is_object())
            return r.fail(where, "non è descritta come un oggetto.");
        readRailFields(rails[i], where, r, plan.rails[i]);
    }
}

// Since version 5 a group names what feeds it: 0 the supply, n the n-th
// line of the file's "rails".
void readGroupRail(Value item, const std::string& where, std::size_t rails, Reader& r, Group& g)
{
    const Value value = r.member(item, "rail", where);
    if (!value)
        return;
    const std::string called = italianName("rail", Scope::Group);
    if (!value.is_number_integer() || value.integer() < 0)
        return r.fail(where, called + " non è un numero intero da 0 (l'alimentazione) in su.");
    const long long n = value.integer();
    if (n > static_cast<long long>(rails))
        return r.fail(where, called + " è " + std::to_string(n) + ", ma il file ha " +
                                 (rails == 0 ? std::string("nessuna linea")
                                             : rails == 1 ? std::string("una linea sola")
                                                          : std::to_string(rails) + " linee") +
                                 ".");
    if (n > 0)
        g.rail = static_cast<std::size_t>(n - 1);
}

// What version 2 adds to a group: its kind, the parts' figures, the cycle,
// the rail and the controller's output.
void readGroupScene(Value item, const std::string& where, long long version, std::size_t rails, Reader& r,
                    Group& g)
{
    std::string kind;
    r.text(item, "kind", where, kind);
    if (r.failed())
        return;
    const auto known = groupKindNamed(kind);
    if (!known)
        return r.fail(where, "il tipo " + plantext::quoted(kind) + " non è tra quelli conosciuti.");
    g.kind = *known;
    r.text(item, "ratedVoltage", where, g.ratedVoltage);
    r.text(item, "lengthCm", where, g.lengthCm);
    r.text(item, "segmentCm", where, g.segmentCm);
    r.text(item, "wattsPerMetre", where, g.wattsPerMetre);
    r.boolean(item, "always", where, g.always);
    const Value uses = r.list(item, "phases", where);
    if (!uses)
        return;
    g.phases.assign(uses.size(), PhaseUse{});
    const std::string group = where.substr(0, where.size() - 2);
    for (std::size_t i = 0; i < uses.size() && !r.failed(); ++i) {
        const std::string in = group + ", fase " + std::to_string(i + 1) + ": ";
        Value use = uses[i];
        if (!use.is_object())
            return r.fail(in, "non è descritta come un oggetto.");
        r.scope = Scope::Use;
        r.boolean(use, "on", in, g.phases[i].on);
        r.text(use, "brightnessPercent", in, g.phases[i].brightnessPercent);
        r.scope = Scope::Group;
    }
    if (version >= 5) {
        readGroupRail(item, where, rails, r, g);
    } else {
        bool onRail = false;
        r.boolean(item, "onRail", where, onRail);
        if (onRail)
            g.rail = 0;
    }
    r.text(item, "output", where, g.output);
    std::string limit;
    r.text(item, "outputLimit", where, limit);
    if (r.failed())
        return;
    const auto knownLimit = outputLimitNamed(limit);
    if (!knownLimit)
        return r.fail(where, "il limite dell'uscita " + plantext::quoted(limit) + " non è tra quelli conosciuti.");
    g.outputLimit = *knownLimit;
}

// What version 4 adds to a group: how the controller plays it.
void readGroupController(Value item, const std::string& where, Reader& r, Group& g)
{
    std::string effect;
    r.text(item, "effect", where, effect);
    if (r.failed())
        return;
    const auto known = controller::effectNamed(effect);
    if (!known)
        return r.fail(where, "l'effetto " + plantext::quoted(effect) + " non è tra quelli conosciuti.");
    g.effect = *known;
    r.text(item, "offsetSeconds", where, g.offsetSeconds);
    r.text(item, "fadeSeconds", where, g.fadeSeconds);
    r.text(item, "eventFromPercent", where, g.eventFromPercent);
    r.text(item, "eventToPercent", where, g.eventToPercent);
    r.text(item, "output2", where, g.output2);
}

// Version 4's controller: the board, how it is fed, the cycle's length.
void readController(Value doc, Reader& r, Plan& plan)
{
    const Value c = r.member(doc, "controller", "");
    if (!c)
        return;
    if (!c.is_object())
        return r.fail("", "la scheda non è descritta come un oggetto.");
    const std::string where = "Scheda: ";
    r.scope = Scope::Controller;
    std::string board, feed;
    r.text(c, "board", where, board);
    r.text(c, "feed", where, feed);
    r.text(c, "cycleMinutes", where, plan.cycleMinutes);
    if (r.failed())
        return;
    const auto knownBoard = controller::boardNamed(board);
    if (!knownBoard)
        return r.fail(where, "la scheda " + plantext::quoted(board) + " non è tra quelle conosciute.");
    const auto knownFeed = controller::boardFeedNamed(feed);
    if (!knownFeed)
        return r.fail(where, "l'alimentazione " + plantext::quoted(feed) + " non è tra quelle conosciute.");
    plan.board = *knownBoard;
    plan.boardFeed = *knownFeed;
    r.scope = Scope::File;
}

void readGroup(Value item, std::size_t index, long long version, std::size_t rails, Reader& r, Group& g)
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
    if (version >= 2 && !r.failed())
        readGroupScene(item, where, version, rails, r, g);
    if (version >= 3 && !r.failed()) {
        r.text(item, "wireLengthM", where, g.wireLengthM);
        r.text(item, "wireSection", where, g.wireSection);
    }
    if (version >= 4 && !r.failed())
        readGroupController(item, where, r, g);
}

void readGroups(Value doc, long long version, Reader& r, Plan& plan)
{
    const Value groups = r.member(doc, "groups", "");
    if (!groups)
        return;
    if (!groups.is_array())
        return r.fail("", "l'elenco dei gruppi non è un elenco.");
    if (groups.size() > maxGroups)
        return r.fail("", "contiene " + std::to_string(groups.size()) + " gruppi: al massimo " +
                              std::to_string(maxGroups) + ".");
    plan.groups.resize(groups.size());
    r.scope = Scope::Group;
    for (std::size_t i = 0; i < groups.size() && !r.failed(); ++i)
        readGroup(groups[i], i, version, plan.rails.size(), r, plan.groups[i]);
    r.scope = Scope::File;
}

}  // namespace

std::string serializePlan(const Plan& plan)
{
    json groups = json::array();
    for (const auto& g : plan.groups) {
        json uses = json::array();
        for (const auto& u : g.phases)
            uses.push_back({{"on", u.on}, {"brightnessPercent", u.brightnessPercent}});
        groups.push_back({
            {"name", g.name},
            {"colour", ledColourInfo(g.colour).name},
            {"forwardVoltage", g.forwardVoltage},
            {"currentMa", g.currentMa},
            {"count", g.count},
            {"perString", g.perString},
            {"kind", groupKindInfo(g.kind).name},
            {"ratedVoltage", g.ratedVoltage},
            {"lengthCm", g.lengthCm},
            {"segmentCm", g.segmentCm},
            {"wattsPerMetre", g.wattsPerMetre},
            {"always", g.always},
            {"phases", uses},
            {"rail", g.rail ? *g.rail + 1 : 0},
            {"output", g.output},
            {"outputLimit", outputLimitInfo(g.outputLimit).name},
            {"wireLengthM", g.wireLengthM},
            {"wireSection", g.wireSection},
            {"effect", controller::effectInfo(g.effect).name},
            {"offsetSeconds", g.offsetSeconds},
            {"fadeSeconds", g.fadeSeconds},
            {"eventFromPercent", g.eventFromPercent},
            {"eventToPercent", g.eventToPercent},
            {"output2", g.output2},
        });
    }
    json phases = json::array();
    for (const auto& p : plan.phases)
        phases.push_back({{"name", p.name}, {"sharePercent", p.sharePercent}, {"transitionSeconds", p.transitionSeconds}});
    json rails = json::array();
    for (const Rail& r : plan.rails)
        rails.push_back({{"kind", railKindInfo(r.kind).fileName},
                         {"voltage", r.voltage},
                         {"efficiencyPercent", r.efficiencyPercent}});
    json supply = {
        {"kind", supplyKindInfo(plan.supply.kind).fileName},
        {"voltage", plan.supply.voltage},
        {"ratingMa", plan.supply.ratingMa},
        {"capacityMah", plan.supply.capacityMah},
    };
    // Only a kind of cells has a chemistry.
    if (supplyKindInfo(plan.supply.kind).cells)
        supply["chemistry"] = chemistryInfo(plan.supply.chemistry).fileName;
    // The figures of the kinds that have them; a file without them opens
    // with none measured, a bridge and the kind's keep-on current.
    const SupplyKindInfo& kind = supplyKindInfo(plan.supply.kind);
    if (kind.noLoad)
        supply["noLoadVoltage"] = plan.supply.noLoadVoltage;
    if (kind.alternating)
        supply["bridge"] = plan.supply.bridge;
    if (kind.keepOnMa > 0)
        supply["keepOnMa"] = plan.supply.keepOnMa;
    if (kind.minimumLoadW > 0)
        supply["minimumLoadW"] = plan.supply.minimumLoadW;
    const json doc = {
        {"format", planFormatName},
        {"version", planFormatVersion},
        {"supply", supply},
        {"eveningHours", plan.eveningHours},
        {"wireDropPercent", plan.wireDropPercent},
        {"phases", phases},
        {"rails", rails},
        {"controller",
         {
             {"board", controller::boardInfo(plan.board).name},
             {"feed", controller::boardFeedInfo(plan.boardFeed).name},
             {"cycleMinutes", plan.cycleMinutes},
         }},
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
    // A zero byte is never part of a plan: JSON has none outside its text,
    // and the parser would take the first one for the end of the input.
    if (const auto zero = text.find('\0'); zero != std::string_view::npos) {
        out.error = refusal("è danneggiato (un byte nullo al byte " + std::to_string(zero + 1) + ").");
        return out;
    }
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        out.error = refusal("è vuoto.");
        return out;
    }
    auto parsed = std::make_unique<Parsed>(text.size());
    if (!parsed->readPlain(text)) {
        parsed = std::make_unique<Parsed>(text.size());
        try {
            if (!json::sax_parse(text.begin(), text.end(), parsed.get())) {
                out.error = parsed->error.empty() ? refusal("non è un documento leggibile.") : parsed->error;
                return out;
            }
        } catch (...) {
            out.error = refusal("non è un documento leggibile.");
            return out;
        }
    }
    const Value doc = parsed->root();
    if (!doc.is_object()) {
        out.error = refusal("non è un progetto di luci-presepio.");
        return out;
    }

    Reader r;
    Plan plan;
    // A version 1 file has none of the scene's fields: its groups are LEDs
    // with resistors lit sempre, in the default phases, with no rail. Before
    // version 3 no group has a wire and the margin is the default; before
    // version 4 the controller is an Uno on USB with an 8-minute cycle, every
    // fade the default and no group has an effect.
    const long long version = readHeader(doc, r);
    if (!r.failed())
        readSupply(doc, version, r, plan);
    if (!r.failed())
        r.text(doc, "eveningHours", "", plan.eveningHours);
    if (!r.failed() && version >= 3)
        r.text(doc, "wireDropPercent", "", plan.wireDropPercent);
    if (!r.failed() && version >= 2)
        readPhases(doc, version, r, plan);
    Rail oneRail;
    if (!r.failed() && version >= 2 && version < 5)
        readOneRail(doc, r, plan, oneRail);
    if (!r.failed() && version >= 5)
        readRails(doc, r, plan);
    if (!r.failed() && version >= 4)
        readController(doc, r, plan);
    if (!r.failed())
        readGroups(doc, version, r, plan);
    // An earlier file's groups on its rail without a regulator stay on it.
    if (!r.failed() && version < 5 && plan.rails.empty() &&
        std::any_of(plan.groups.begin(), plan.groups.end(), [](const Group& g) { return g.rail.has_value(); }))
        plan.rails.push_back(oneRail);
    if (r.failed()) {
        out.error = r.error;
        return out;
    }
    out.plan = std::move(plan);
    out.version = version;
    out.notices = std::move(r.notices);
    return out;
}
