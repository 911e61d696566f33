/*
 * Turns a TrueType face into the pieces a PDF needs to embed it: a reduced font file, widths, a
 * glyph-to-letter map, metrics and a name. of() copies the tables and checks their sizes, and the
 * other methods work from those copies. letters_ has one entry per glyph, and a nonzero entry
 * marks the glyph as used. subsetFile(), widths() and toUnicode() each read it afresh, so their
 * results match only if no letter is added between the calls.
 */
#include "ui/pdf/pdffont.h"

#include <algorithm>
#include <array>
#include <set>
#include <vector>

namespace {

// Reads big-endian. A position outside the table gives 0, so a truncated table reads as zeros and
// never past its end.
quint32 u16(const QByteArray& t, qsizetype at)
{
    if (at < 0 || at + 2 > t.size())
        return 0;
    const auto* b = reinterpret_cast<const uchar*>(t.constData()) + at;
    return (quint32(b[0]) << 8) | b[1];
}
qint32 s16(const QByteArray& t, qsizetype at) { return static_cast<qint16>(u16(t, at)); }
quint32 u32(const QByteArray& t, qsizetype at) { return (u16(t, at) << 16) | u16(t, at + 2); }

void put16(QByteArray& out, quint32 v)
{
    out.append(char((v >> 8) & 0xff));
    out.append(char(v & 0xff));
}
void put32(QByteArray& out, quint32 v)
{
    put16(out, v >> 16);
    put16(out, v & 0xffff);
}

// Adds the table's big-endian 32-bit words, wrapping on overflow. A short last word is filled with
// zeros, as in the padded file: bytes 01 02 03 04 05 give 0x01020304 + 0x05000000 = 0x06020304.
quint32 checksum(const QByteArray& table)
{
    quint32 sum = 0;
    for (qsizetype i = 0; i < table.size(); i += 4) {
        quint32 word = 0;
        for (qsizetype k = 0; k < 4; ++k)
            word = (word << 8) | (i + k < table.size() ? uchar(table[i + k]) : 0);
        sum += word;
    }
    return sum;
}

QByteArray hex4(quint32 v) { return QByteArray::number(v, 16).toUpper().rightJustified(4, '0'); }

// A letter as the UTF-16 a ToUnicode map gives it.
QByteArray utf16Hex(char32_t letter)
{
    if (letter < 0x10000)
        return hex4(letter);
    // Letters above 0xffff become a surrogate pair: 0x1f600 leaves v = 0xf600, which gives D83D
    // and DE00.
    const char32_t v = letter - 0x10000;
    return hex4(0xd800 + (v >> 10)) + hex4(0xdc00 + (v & 0x3ff));
}

// Composite glyphs' flags (the 'glyf' table's component records).
constexpr quint32 argsAreWords = 0x0001;
constexpr quint32 haveScale = 0x0008;
constexpr quint32 moreComponents = 0x0020;
constexpr quint32 haveXYScale = 0x0040;
constexpr quint32 haveTwoByTwo = 0x0080;

}  // namespace

std::optional<PdfFont> PdfFont::of(const QRawFont& face)
{
    PdfFont f;
    f.head_ = face.fontTable("head");
    f.hhea_ = face.fontTable("hhea");
    f.hmtx_ = face.fontTable("hmtx");
    f.maxp_ = face.fontTable("maxp");
    f.loca_ = face.fontTable("loca");
    f.glyf_ = face.fontTable("glyf");
    // The minimum sizes cover the fixed fields read later. A face without 'glyf' outlines, such as
    // a CFF one, is refused here.
    if (f.head_.size() < 54 || f.hhea_.size() < 36 || f.maxp_.size() < 6 || f.loca_.isEmpty() || f.glyf_.isEmpty() ||
        f.hmtx_.size() < 4)
        return std::nullopt;
    f.cvt_ = face.fontTable("cvt ");
    f.fpgm_ = face.fontTable("fpgm");
    f.prep_ = face.fontTable("prep");
    f.glyphCount_ = static_cast<int>(u16(f.maxp_, 4));
    // The floor of 16 also keeps units() from dividing by zero.
    f.unitsPerEm_ = std::max<int>(16, static_cast<int>(u16(f.head_, 18)));
    f.longLoca_ = s16(f.head_, 50) == 1;
    // 'loca' holds one offset more than there are glyphs, so that the last glyph has an end too:
    // 100 glyphs with short offsets need 202 bytes.
    if (f.loca_.size() < (f.glyphCount_ + 1) * (f.longLoca_ ? 4 : 2))
        return std::nullopt;
    f.letters_.assign(std::size_t(f.glyphCount_), 0);
    f.family_ = face.familyName();
    f.style_ = face.styleName();
    return f;
}

int PdfFont::advance(quint32 glyph) const
{
    // Glyphs past the last full metric share its advance: with 3 metrics, glyph 7 reads entry 2,
    // at byte 8. The minimum of 1 keeps metrics - 1 from wrapping around.
    const quint32 metrics = std::max<quint32>(1, u16(hhea_, 34));
    return static_cast<int>(u16(hmtx_, 4 * std::min(glyph, metrics - 1)));
}

// Scales to the 1000 units per em of PDF, cutting the fraction towards zero: 1229 of 2048 gives
// 600.
int PdfFont::units(int fontUnits) const { return fontUnits * 1000 / unitsPerEm_; }

QByteArray PdfFont::subsetFile() const
{
    // Short offsets are stored halved, hence the doubling.
    const auto offset = [&](quint32 g) { return longLoca_ ? u32(loca_, 4 * g) : 2 * u16(loca_, 2 * g); };
    const auto glyphData = [&](quint32 g) {
        const quint32 from = offset(g);
        const quint32 to = offset(g + 1);
        // Equal offsets mean a glyph without an outline, such as a space. Offsets that run
        // backwards or past the table are treated the same way.
        return to > from && to <= quint32(glyf_.size()) ? glyf_.mid(from, to - from) : QByteArray();
    };

    // The used glyphs, the notdef glyph, and every part a composite is built of.
    std::set<quint32> keep;
    std::vector<quint32> pending{0};
    for (quint32 g = 0; g < letters_.size(); ++g)
        if (letters_[g])
            pending.push_back(g);
    while (!pending.empty()) {
        const quint32 g = pending.back();
        pending.pop_back();
        // A glyph already kept is not expanded again, so shared parts cost nothing and parts that
        // refer to each other cannot loop forever.
        if (g >= quint32(glyphCount_) || !keep.insert(g).second)
            continue;
        const QByteArray data = glyphData(g);
        // A negative contour count marks a composite, whose component records follow the 10-byte
        // glyph header.
        if (data.size() < 10 || s16(data, 0) >= 0)
            continue;
        qsizetype at = 10;
        // The starting flags only let the first record in. Each record's length depends on its own
        // flags: word arguments and a single scale make 4 + 4 + 2 = 10 bytes.
        for (quint32 flags = moreComponents; (flags & moreComponents) && at + 4 <= data.size();) {
            flags = u16(data, at);
            pending.push_back(u16(data, at + 2));
            at += 4 + ((flags & argsAreWords) ? 4 : 2);
            if (flags & haveScale)
                at += 2;
            else if (flags & haveXYScale)
                at += 4;
            else if (flags & haveTwoByTwo)
                at += 8;
        }
    }

    QByteArray glyf;
    QByteArray loca;
    // Every glyph keeps its number, and a dropped one just gets an empty range. Composite
    // references, 'hmtx' and 'maxp' therefore stay valid unchanged.
    for (quint32 g = 0; g < quint32(glyphCount_); ++g) {
        put32(loca, quint32(glyf.size()));
        if (keep.count(g)) {
            glyf += glyphData(g);
            while (glyf.size() % 4)
                glyf.append('\0');
        }
    }
    put32(loca, quint32(glyf.size()));

    QByteArray head = head_;
    head.replace(8, 4, QByteArray(4, '\0'));  // the whole file's checksum, which readers do not check
    head[50] = 0;
    head[51] = 1;  // long offsets in 'loca'

    // Sorted by tag, as the table directory must be.
    const std::array<std::pair<const char*, const QByteArray*>, 9> all = {{{"cvt ", &cvt_},
                                                                          {"fpgm", &fpgm_},
                                                                          {"glyf", &glyf},
                                                                          {"head", &head},
                                                                          {"hhea", &hhea_},
                                                                          {"hmtx", &hmtx_},
                                                                          {"loca", &loca},
                                                                          {"maxp", &maxp_},
                                                                          {"prep", &prep_}}};
    std::vector<std::pair<const char*, const QByteArray*>> tables;
    for (const auto& t : all)
        if (!t.second->isEmpty())
            tables.push_back(t);

    const auto count = static_cast<quint32>(tables.size());
    quint32 power = 1;
    quint32 log2 = 0;
    // Finds the largest power of two not above the count, for the directory's search fields: 9
    // tables give power 8 and log2 3, so 128, 3 and 16 are written.
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    QByteArray out;
    put32(out, 0x00010000);
    put16(out, count);
    put16(out, power * 16);
    put16(out, log2);
    put16(out, count * 16 - power * 16);
    quint32 at = 12 + 16 * count;
    for (const auto& [tag, data] : tables) {
        out.append(tag, 4);
        put32(out, checksum(*data));
        put32(out, at);
        put32(out, quint32(data->size()));
        // Offsets advance by the padded size while the directory keeps the true length: 10 bytes
        // take up 12. This must match the padding written below.
        at += (quint32(data->size()) + 3) & ~3u;
    }
    for (const auto& [tag, data] : tables) {
        out += *data;
        while (out.size() % 4)
            out.append('\0');
    }
    return out;
}

QByteArray PdfFont::widths() const
{
    QByteArray w = "[";
    for (quint32 g = 0; g < letters_.size(); ++g)
        if (letters_[g])
            w += QByteArray::number(g) + " [" + QByteArray::number(units(advance(g))) + "] ";
    w += "]";
    return w;
}

QByteArray PdfFont::toUnicode() const
{
    QByteArray map =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    std::vector<std::pair<quint32, char32_t>> all;
    for (quint32 g = 0; g < letters_.size(); ++g)
        if (letters_[g])
            all.emplace_back(g, letters_[g]);
    // A bfchar block may hold at most 100 entries and states its count first, so 250 letters go
    // out as 100, 100 and 50.
    for (std::size_t from = 0; from < all.size(); from += 100) {
        const std::size_t to = std::min(all.size(), from + 100);
        map += QByteArray::number(qulonglong(to - from)) + " beginbfchar\n";
        for (std::size_t i = from; i < to; ++i)
            map += "<" + hex4(all[i].first) + "> <" + utf16Hex(all[i].second) + ">\n";
        map += "endbfchar\n";
    }
    map += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return map;
}

QByteArray PdfFont::metrics() const
{
    const auto n = [](int v) { return QByteArray::number(v); };
    // The box comes from 'head' and the heights from 'hhea', all scaled by units(); the ascender
    // serves for both Ascent and CapHeight.
    return "/FontBBox [" + n(units(s16(head_, 36))) + " " + n(units(s16(head_, 38))) + " " + n(units(s16(head_, 40))) +
           " " + n(units(s16(head_, 42))) + "] /Ascent " + n(units(s16(hhea_, 4))) + " /Descent " +
           n(units(s16(hhea_, 6))) + " /CapHeight " + n(units(s16(hhea_, 4))) + " /ItalicAngle 0 /StemV 80";
}

QByteArray PdfFont::baseName() const
{
    QByteArray name;
    // Keeping only ASCII letters and digits means the name needs no escaping in a PDF: "DejaVu
    // Sans" with "Bold" gives DejaVuSansBold. Different faces can end up with the same name.
    for (const QChar c : family_ + style_)
        if (c.isLetterOrNumber() && c.unicode() < 128)
            name.append(char(c.unicode()));
    return name.isEmpty() ? QByteArray("Font") : name;
}
