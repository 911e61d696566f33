/*
 * Turns what a QPainter draws into a PDF 1.4 file kept in memory. The paint engine takes over the
 * painter's state in updateState and writes operators into the current page's content, while
 * fonts, images, forms and alpha pairs collect in tables whose numbers the pages use as names. A
 * drawing first goes through beginOp, which opens a group under the current clip and forgets the
 * colours set before it, so that colour and line operators are written just when they change.
 * Ended pages are compressed on other threads. When painting ends, writeFile joins pages and
 * tables into one file, and bytes() hands it out.
 */
#include "ui/pdf/pdfdocument.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <climits>
#include <cmath>
#include <future>
#include <map>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

#include "ui/pdf/pdffont.h"

namespace {

// A figure as PDF writes it: at most two decimals, no exponent. Device
// pixels at the document's resolution are far finer than any printer's dot.
// Written by hand into room made beforehand (24 characters): a page holds
// hundreds of thousands of them.
char* putNumber(char* to, double v)
{
    // The limit keeps v * 100 well inside a long long and the text within its 24 characters: a
    // sign, at most 13 digits, a point and two decimals.
    if (!std::isfinite(v) || std::abs(v) > 1e12)
        v = 0;
    // Rounding to whole hundredths comes before the sign is looked at, so -3.456 becomes -346 and
    // prints as -3.46, while -0.004 becomes 0 and prints as 0, without a minus.
    long long hundredths = std::llround(v * 100);
    if (hundredths < 0) {
        *to++ = '-';
        hundredths = -hundredths;
    }
    // The digits come out lowest first and are then copied in reverse. The loop runs at least
    // once, so a whole part of 0 still gives its digit.
    char digits[24];
    char* d = digits;
    long long whole = hundredths / 100;
    do {
        *d++ = char('0' + whole % 10);
        whole /= 10;
    } while (whole);
    while (d > digits)
        *to++ = *--d;
    // A trailing zero is dropped: 5 hundredths give .05, 50 give .5, and none give no point at
    // all.
    if (const int fraction = static_cast<int>(hundredths % 100)) {
        *to++ = '.';
        *to++ = char('0' + fraction / 10);
        if (fraction % 10)
            *to++ = char('0' + fraction % 10);
    }
    return to;
}

// Room for `room` more characters at the end of `out`, filled by `write`,
// which returns where it stopped.
template <typename Write>
void appendRaw(QByteArray& out, qsizetype room, Write write)
{
    // The caller's promise is that write stays within room, since it gets a bare pointer and
    // nothing checks it afterwards.
    const qsizetype at = out.size();
    // Capacity at least doubles, so a page built from very many small pieces is not copied anew
    // for each of them.
    if (out.capacity() < at + room)
        out.reserve(std::max(2 * out.capacity(), at + room));
    out.resize(at + room);
    char* const start = out.data() + at;
    // The array was sized for the longest case; it is cut back here to what was really written.
    out.resize(at + (write(start) - start));
}

void put(QByteArray& out, double v)
{
    appendRaw(out, 24, [v](char* to) { return putNumber(to, v); });
}

// Leaves a space behind both figures, so that pairs and an operator can follow directly. Callers
// that need no space at the end chop it off. The room is two figures of 24 characters with a space
// each.
void put(QByteArray& out, double a, double b)
{
    appendRaw(out, 50, [a, b](char* to) {
        to = putNumber(to, a);
        *to++ = ' ';
        to = putNumber(to, b);
        *to++ = ' ';
        return to;
    });
}

// PDF takes red, green and blue from 0 to 1. With putNumber's two decimals a channel of 128 is
// 0.50196 and is written as 0.5.
QByteArray colourOperands(const QColor& c)
{
    QByteArray out;
    put(out, c.redF());
    out.append(' ');
    put(out, c.greenF());
    out.append(' ');
    put(out, c.blueF());
    return out;
}

// A text string of the document's metadata: UTF-16 behind its mark.
QByteArray textString(const QString& s)
{
    // The hexadecimal form needs no escaping, whatever the title holds. Each UTF-16 unit takes
    // four digits, so the letter A is 0041 and a letter outside the basic plane is its two
    // surrogates.
    QByteArray out = "<FEFF";
    for (const QChar c : s)
        out += QByteArray::number(c.unicode(), 16).toUpper().rightJustified(4, '0');
    return out + ">";
}

// A stream as FlateDecode reads it: zlib's own format, without the length
// Qt puts before it. The fastest level: a page's operators shrink nearly as
// much, in a third of the time.
QByteArray deflated(const QByteArray& data) { return qCompress(data, 1).mid(4); }

// Faces are told apart by what they are, not by their size: one embedded
// font serves every size of it.
QString faceKey(const QRawFont& f)
{
    // The separator keeps neighbouring names from running together, so two different pairs of
    // family and style cannot give one key.
    return f.familyName() + QChar(u'\x1f') + f.styleName() + QChar(u'\x1f') + QString::number(f.weight()) +
           QChar(u'\x1f') + QString::number(int(f.style()));
}

// A face's glyphs by letter, looked up once each for the letters of the
// pages' languages.
class GlyphMap {
public:
    explicit GlyphMap(const QFont& font) : raw_(QRawFont::fromFont(font)) {}
    const QRawFont& raw() const { return raw_; }

    // The text's letters and a glyph for each; false when the face lacks a
    // letter (a blank it lacks counts as its notdef glyph).
    bool map(QStringView text, std::vector<quint32>& glyphs, std::vector<char32_t>& letters)
    {
        // Both lists are the caller's scratch space and are refilled from empty. After a false
        // return they hold the letters before the missing one and must not be used.
        glyphs.clear();
        letters.clear();
        for (qsizetype i = 0; i < text.size(); ++i) {
            char32_t c = text[i].unicode();
            // A surrogate pair is one letter with one glyph, so the index moves on by one more. An
            // unpaired surrogate is looked up as it stands.
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(text[i], text[i + 1]);
                ++i;
            }
            const quint32 g = glyphOf(c);
            if (g == 0 && !QChar::isSpace(c))
                return false;
            letters.push_back(c);
            glyphs.push_back(g);
        }
        return true;
    }

private:
    quint32 glyphOf(char32_t letter)
    {
        // Letters from 0x3000 upwards have no place in the table and are asked of the font every
        // time.
        if (letter < known_.size() && known_[letter] >= 0)
            return quint32(known_[letter]);
        const char32_t one[] = {letter};
        const QString text = QString::fromUcs4(one, 1);
        quint32 glyphs[2] = {0, 0};
        int count = 2;
        // The count goes in as the room in glyphs and comes back as the number found. A letter
        // that does not come out as exactly one glyph is treated as missing.
        if (!raw_.glyphIndexesForChars(text.constData(), static_cast<int>(text.size()), glyphs, &count) || count != 1)
            glyphs[0] = 0;
        // A missing letter is remembered as 0, which differs from the -1 of one not looked up, so
        // it is not asked for again.
        if (letter < known_.size())
            known_[letter] = qint32(glyphs[0]);
        return glyphs[0];
    }

    QRawFont raw_;
    std::vector<qint32> known_ = std::vector<qint32>(0x3000, -1);  // by letter; -1 not looked up
};

// Four hexadecimal digits of a glyph's number, as a text string holds it.
char* putHex4(char* to, quint32 v)
{
    // Highest digit first: 0x1A2 gives 01A2. Bits above the lowest 16 are dropped, and the caller
    // provides room for four characters.
    static const char digits[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4)
        *to++ = digits[(v >> shift) & 15];
    return to;
}

}  // namespace

// The paint engine behind the document. Its public fields are set and read by PdfDocument; begin
// and end are called by the painter, and everything drawn between them lands in the last entry of
// pages_.
class PdfDocument::Engine : public QPaintEngine {
public:
    // What the content stream has set inside the current group.
    struct Set {
        // Needed beside the colour because a new group knows no fill colour yet, and the first
        // drawing in it must write one.
        bool fillKnown = false;
        QRgb fillRgb = 0;
        QByteArray stroke, lineStyle;  // empty: not known
        // Both alphas start at 255, which is PDF's own initial state, so opaque drawings need no
        // graphics state operator.
        int strokeAlpha = 255;
        int fillAlpha = 255;
    };

    // AllFeatures makes QPainter pass transforms, clips and transparency on instead of working
    // them into the shapes beforehand; updateState and the drawing methods then handle them.
    Engine(const QPageSize& size, const QMarginsF& margins, int dpi)
        : QPaintEngine(AllFeatures), layout_(size, QPageLayout::Portrait, margins, QPageLayout::Millimeter), dpi_(dpi)
    {
    }

    QPageLayout layout_;
    int dpi_;
    QString title_;
    QString creator_;
    // Stays empty from begin until end has run writeFile.
    QByteArray file_;

    // A document can be painted again. The numbers in the content streams are positions in these
    // tables, so they all have to start empty together.
    bool begin(QPaintDevice*) override
    {
        pages_.clear();
        fonts_.clear();
        fontsByFace_.clear();
        faces_.clear();
        // The pointer leads into faces_, which was just emptied, and would dangle if faceFor
        // trusted it.
        lastFace_ = nullptr;
        images_.clear();
        forms_.clear();
        formsInOrder_.clear();
        alphas_.clear();
        file_.clear();
        startPage();
        return true;
    }

    bool end() override
    {
        // The last page has to be ended first: that starts its compression, and writeFile waits
        // for the result of every page.
        endPage();
        writeFile();
        return true;
    }

    // Works between begin and end, and returns false otherwise. Pen, brush, transform and clip
    // carry over, and the clip is written again on the new page.
    bool newPage()
    {
        if (!isActive())
            return false;
        endPage();
        startPage();
        return true;
    }

    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& s) override
    {
        const auto flags = s.state();
        // The transform is taken over before the clips below, because updateClip maps the clip
        // path with transform_.
        if (flags & DirtyTransform)
            transform_ = s.transform();
        if (flags & DirtyPen)
            pen_ = s.pen();
        if (flags & DirtyBrush)
            brush_ = s.brush();
        if (flags & DirtyClipEnabled) {
            // The path in clip_ stays as it is, so switching clipping back on brings the same clip
            // into force again.
            clipEnabled_ = s.isClipEnabled();
            clipChanged_ = true;
        }
        if (flags & DirtyClipPath)
            updateClip(s.clipPath(), s.clipOperation());
        if (flags & DirtyClipRegion) {
            // A region is turned into a path so that it goes through the same mapping and
            // intersection as any other clip.
            QPainterPath path;
            path.addRegion(s.clipRegion());
            updateClip(path, s.clipOperation());
        }
    }

    void drawPath(const QPainterPath& path) override { emitPath(path, brush_, pen_); }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        // A polyline is an open line and gets no fill, whatever brush the painter holds. One point
        // alone draws nothing.
        if (count >= 2)
            emitPath(polygonPath(points, count, mode), mode == PolylineMode ? QBrush() : brush_, pen_);
    }

    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override
    {
        drawImage(r, pm.toImage(), sr, Qt::AutoColor);
    }

    void drawImage(const QRectF& r, const QImage& image, const QRectF& sr, Qt::ImageConversionFlags) override
    {
        // The source rectangle is widened to whole pixels, so one from 0.5 to 10.5 takes pixels 0
        // to 10. The format has plain 32-bit pixels, which writeFile reads line by line as QRgb.
        const QImage part = image.copy(sr.toAlignedRect()).convertToFormat(QImage::Format_ARGB32);
        if (part.isNull() || r.isEmpty())
            return;
        // The position in images_ is the number in the name, and writeFile counts the same way.
        // Every call adds an entry, also for a picture drawn before.
        const int index = static_cast<int>(images_.size());
        images_.push_back(part);
        beginOp();
        QByteArray& out = content();
        out += "q ";
        // PDF paints an image into the unit square with its top edge at y = 1. For a target at
        // (10, 20) of 30 by 40 the matrix is 30 0 0 -40 10 60, which takes (0, 1) to (10, 20), the
        // top left corner. The surrounding q and Q keep the matrix from reaching later drawings.
        putMatrix(out, QTransform(r.width(), 0, 0, -r.height(), r.left(), r.bottom()) * transform_);
        out += " cm /Im" + QByteArray::number(index) + " Do Q\n";
    }

    void drawTextItem(const QPointF& p, const QTextItem& ti) override
    {
        const QString text = ti.text();
        // emitText refuses before it has written anything, so the slower way can take over the
        // whole text without drawing part of it twice.
        if (!text.isEmpty() && !emitText(p, text, ti.font()))
            drawShaped(p, text, ti.font(), pen_.color());
    }

    // The face's own glyphs, letter by letter, when it has them all: a text
    // is spaced by its font, as the page's layout measured it. False when a
    // letter is missing.
    bool emitText(QPointF p, const QString& text, const QFont& font)
    {
        Face& face = faceFor(font);
        if (!face.font || !face.glyphs.map(text, glyphs_, letters_))
            return false;
        // Having nothing to paint with counts as done: false would send the caller on to draw the
        // text another way.
        if (pen_.style() == Qt::NoPen && pen_.brush().style() == Qt::NoBrush)
            return true;
        beginOp();
        QByteArray& out = content();
        // Glyphs are filled shapes in PDF, so the pen's colour is set as the fill colour.
        setFill(out, pen_.color());
        out += "BT /F";
        put(out, face.font->index);
        out += ' ';
        putFontMatrix(out, face.glyphs.raw().pixelSize(), p);
        PdfFont& pdf = *face.font->pdf;
        // Tells the font which glyphs the page needs and which letters they stand for, before
        // writeFile asks it for its file and its letter table.
        for (std::size_t i = 0; i < glyphs_.size(); ++i)
            pdf.use(glyphs_[i], letters_[i]);
        // Four digits for each glyph, plus nine characters for the opening bracket and the closing
        // text, fit into this room.
        appendRaw(out, qsizetype(glyphs_.size()) * 4 + 10, [&](char* to) {
            *to++ = '<';
            for (const quint32 g : glyphs_)
                to = putHex4(to, g);
            for (const char c : std::string_view("> Tj ET\n"))
                *to++ = c;
            return to;
        });
        return true;
    }

    // The width the text takes when emitText draws it: its glyphs' own
    // advances, which the embedded font gives the reader.
    std::optional<double> textWidth(const QFont& font, QStringView text)
    {
        // Takes the same face and the same glyph test as emitText, so a width is given just for
        // texts that emitText can set. No painting needs to be going on.
        Face& face = faceFor(font);
        if (!face.font || !face.glyphs.map(text, glyphs_, letters_))
            return std::nullopt;
        const PdfFont& pdf = *face.font->pdf;
        long long units = 0;
        for (const quint32 g : glyphs_)
            units += pdf.advance(g);
        // Advances are in the font's own units: 1500 units at 20 pixels in a font with 1000 units
        // to the em are 30 pixels.
        return double(units) * face.glyphs.raw().pixelSize() / pdf.unitsPerEm();
    }

private:
    // The content is moved away when the page ends; after that the future alone holds the page's
    // data.
    struct Page {
        QByteArray content;
        std::future<QByteArray> compressed;  // started when the page ends
    };
    // One font of the file. The index gives its resource name, /F and the number, and also the
    // letters before its name in writeFile.
    struct EmbeddedFont {
        int index;
        std::unique_ptr<PdfFont> pdf;
    };
    // One QFont with its glyph lookup. Faces that differ in size alone have separate entries here
    // but share one EmbeddedFont.
    struct Face {
        explicit Face(const QFont& f) : glyphs(f) {}
        GlyphMap glyphs;
        EmbeddedFont* font = nullptr;  // none: drawn as shapes
    };

    std::vector<Page> pages_;
    // Held by pointer, because fontsByFace_ and the faces keep plain pointers to the entries,
    // which must survive the growth of the vector.
    std::vector<std::unique_ptr<EmbeddedFont>> fonts_;
    // A null entry stands for a face that could not be embedded.
    QHash<QString, EmbeddedFont*> fontsByFace_;
    QHash<QFont, std::shared_ptr<Face>> faces_;  // shared: a face stays where it is as others are added
    std::vector<QImage> images_;
    std::map<const Form*, int> forms_;  // each form's number in the file
    // Also keeps the forms alive until the file is written. Without this an address in forms_
    // could be freed and reused by another form, which would then be taken for the first.
    std::vector<std::shared_ptr<const Form>> formsInOrder_;
    std::map<std::pair<int, int>, int> alphas_;  // (stroke, fill) alpha to its graphics state
    // Scratch lists shared by emitText and textWidth, kept as members so that their memory is
    // reused from text to text.
    std::vector<quint32> glyphs_;
    std::vector<char32_t> letters_;
    QFont lastFont_;
    Face* lastFace_ = nullptr;  // the face of lastFont_: texts come in runs of one font

    QTransform transform_;
    QPen pen_;
    QBrush brush_;
    bool clipEnabled_ = false;
    QPainterPath clip_;  // in device pixels
    // Set when the clip or the page changes; the next beginOp then opens a new group and clears
    // it.
    bool clipChanged_ = true;
    // True while a q is open in the page's content that still needs its Q.
    bool inGroup_ = false;
    // What the content stream has set inside the current group.
    Set set_;

    QByteArray& content() { return pages_.back().content; }

    void startPage()
    {
        pages_.emplace_back();
        pages_.back().content.reserve(1 << 18);
        const QRectF paper = layout_.fullRectPoints();
        const QRectF paint = layout_.paintRect(QPageLayout::Point);
        // Device pixels to points: at 1200 dpi this is 0.06, which two decimals hold exactly.
        const double scale = 72.0 / dpi_;
        QByteArray& out = content();
        // The page's matrix maps the device origin to the top left of the printable area and turns
        // y downwards, as the painter counts it. It is written outside any group, so it still
        // holds after a group's Q.
        put(out, scale, 0);
        put(out, 0, -scale);
        put(out, paint.left(), paper.height() - paint.top());
        out += "cm\n";
        inGroup_ = false;
        clipChanged_ = true;
    }

    void endPage()
    {
        if (pages_.empty())
            return;
        // Each q must be matched within its page, because the next page's content starts afresh.
        if (inGroup_)
            content() += "Q\n";
        inGroup_ = false;
        clipChanged_ = true;
        // Compressed beside the painting of the next pages.
        Page& page = pages_.back();
        // The task owns the bytes it compresses, so the painting thread can go on adding to pages_
        // without sharing anything with it.
        page.compressed = std::async(std::launch::async, [content = std::move(page.content)] { return deflated(content); });
    }

    void updateClip(const QPainterPath& path, Qt::ClipOperation op)
    {
        clipChanged_ = true;
        // Without clipping the old path is dropped too, so a later intersection starts from its
        // own shape alone.
        if (op == Qt::NoClip) {
            clipEnabled_ = false;
            clip_ = QPainterPath();
            return;
        }
        // Mapped now, with the transform in force when the clip was set: later changes of the
        // painter's transform must not move it.
        const QPainterPath mapped = transform_.map(path);
        // Intersecting while no clip is in force falls through to the last branch and simply sets
        // the new shape.
        if (op == Qt::IntersectClip && clipEnabled_) {
            // Rectangles, the usual clip, meet as rectangles; other shapes
            // through the path's own intersection.
            if (isRect(clip_) && isRect(mapped)) {
                QPainterPath r;
                // Clips from 0 to 100 and from 50 to 150 leave 50 to 100, still a plain rectangle
                // for the next intersection.
                r.addRect(clip_.boundingRect().intersected(mapped.boundingRect()));
                clip_ = r;
            } else {
                clip_ = clip_.intersected(mapped);
            }
        } else {
            clip_ = mapped;
        }
        clipEnabled_ = true;
    }

    // A new group starts from the page's state: nothing set yet.
    void forgetState() { set_ = Set(); }

    static bool isRect(const QPainterPath& path)
    {
        // A rectangle from addRect is a move and four lines. It has to match in corner order too,
        // so a turned or mirrored one may fail here; it then takes the general intersection, which
        // is slower but covers the same area.
        if (path.elementCount() != 5)
            return false;
        QPainterPath box;
        box.addRect(path.boundingRect());
        return box == path;
    }

    // Every drawing sits in a group that holds the clip it is drawn under:
    // PDF only narrows a clip, so a wider one means a new group.
    void beginOp()
    {
        // With the clip unchanged the open group goes on, and what set_ remembers is still true.
        if (!clipChanged_)
            return;
        QByteArray& out = content();
        // Closing the old group brings back the page's unclipped state; the new q saves that state
        // before the new clip narrows it.
        if (inGroup_)
            out += "Q\n";
        out += "q\n";
        inGroup_ = true;
        clipChanged_ = false;
        // The Q above undid the colours, line style and alphas of the old group, so remembering
        // them would leave out operators that are needed.
        forgetState();
        if (clipEnabled_) {
            // clip_ is already in device pixels, hence no transform. The n ends the path without
            // painting it, leaving just the clip.
            putPath(out, clip_, QTransform());
            out += clip_.fillRule() == Qt::OddEvenFill ? "W* n\n" : "W n\n";
        }
    }

    // The transparency of strokes and fills, each kept as it was when the
    // drawing does not use it.
    void setAlpha(QByteArray& out, int stroke, int fill)
    {
        // A negative value means unchanged. It is filled in from set_ because a graphics state in
        // the file sets both alphas at once.
        if (stroke < 0)
            stroke = set_.strokeAlpha;
        if (fill < 0)
            fill = set_.fillAlpha;
        if (stroke == set_.strokeAlpha && fill == set_.fillAlpha)
            return;
        set_.strokeAlpha = stroke;
        set_.fillAlpha = fill;
        // A new pair gets the next free number, while a known one keeps its own: the first pair
        // used is /A0 wherever it comes back.
        const auto [it, added] = alphas_.emplace(std::pair{stroke, fill}, static_cast<int>(alphas_.size()));
        out += "/A" + QByteArray::number(it->second) + " gs\n";
    }

    void setFill(QByteArray& out, const QColor& c)
    {
        writeFill(out, set_, c);
        setAlpha(out, -1, c.alpha());
    }

    // Static, with the remembered state passed in, so that pages use set_ and makeForm a state of
    // its own on whatever thread it runs.
    static void writeFill(QByteArray& out, Set& set, const QColor& c)
    {
        // QColor::rgb leaves the alpha out, so colours that differ in transparency alone do not
        // repeat the rg operator; setAlpha deals with the rest.
        const QRgb rgb = c.rgb();
        if (!set.fillKnown || set.fillRgb != rgb) {
            set.fillKnown = true;
            set.fillRgb = rgb;
            out += colourOperands(c) + " rg\n";
        }
    }

    // The scale is for points that putPath maps itself, where the width must grow with them. With
    // a matrix set around the path it is 1, or the width would be scaled twice.
    static void writeStroke(QByteArray& out, Set& set, const QPen& pen, double scale)
    {
        const QColor c = pen.color();
        const QByteArray operands = colourOperands(c);
        if (operands != set.stroke) {
            set.stroke = operands;
            out += operands + " RG\n";
        }
        // A cosmetic pen is as wide on the device whatever the transform.
        const double width = pen.isCosmetic() ? std::max(1.0, pen.widthF()) : pen.widthF() * scale;
        QByteArray style;
        put(style, width);
        style += " w ";
        // PDF's numbers for line ends: 0 flat, 1 round, 2 square.
        style += QByteArray::number(pen.capStyle() == Qt::RoundCap ? 1 : pen.capStyle() == Qt::SquareCap ? 2 : 0);
        style += " J ";
        // PDF's numbers for corners: 0 mitred, 1 round, 2 bevelled.
        style += QByteArray::number(pen.joinStyle() == Qt::RoundJoin ? 1 : pen.joinStyle() == Qt::BevelJoin ? 2 : 0);
        style += " j [";
        if (pen.style() != Qt::SolidLine) {
            // Qt counts dashes in pen widths, PDF in lengths: the pattern 4, 2 with a width of 3
            // becomes 12 and 6. Widths below 1 count as 1 here, so a hairline's dashes do not
            // shrink to nothing.
            const double unit = std::max(1.0, width);
            for (const qreal d : pen.dashPattern()) {
                put(style, d * unit);
                style += ' ';
            }
        }
        style += "] ";
        // The offset is in the same unit as the dashes. A solid line ends up with an empty
        // pattern, which also resets the dashes of a line before it.
        put(style, pen.dashOffset() * std::max(1.0, width));
        style += " d";
        // Width, ends, corners and dashes are compared as one text and written again together when
        // any of them differs.
        if (style != set.lineStyle) {
            set.lineStyle = style;
            out += style + "\n";
        }
    }

    // The operator that paints a path just written: fill, stroke or both.
    static const char* paintOperator(const QPainterPath& path, bool fills, bool strokes)
    {
        // At least one of fills and strokes has to be true, since the last choice is a bare
        // stroke; callers leave earlier when neither is.
        const bool evenOdd = path.fillRule() == Qt::OddEvenFill;
        return fills && strokes ? (evenOdd ? "B*\n" : "B\n") : fills ? (evenOdd ? "f*\n" : "f\n") : "S\n";
    }

    // A fill that is fully transparent counts as none, which saves writing the path.
    static bool fills(const QBrush& brush) { return brush.style() != Qt::NoBrush && brush.color().alpha() > 0; }
    static bool strokes(const QPen& pen) { return pen.style() != Qt::NoPen && pen.brush().style() != Qt::NoBrush; }

public:
    // Opaque shapes in plain colours as the operators of a form, on any
    // thread: no document is asked. Empty for what a form of its own does
    // not carry (transparency, a cosmetic pen).
    static std::shared_ptr<const Form> makeForm(std::span<const PdfShape> shapes, const QRectF& bounds)
    {
        QByteArray out;
        // Starts with nothing known, so the first shape writes its colour and does not depend on
        // what the page had set before the form.
        Set set;
        for (const PdfShape& shape : shapes) {
            const bool filled = fills(shape.brush);
            const bool stroked = strokes(shape.pen);
            if ((filled && shape.brush.color().alpha() != 255) ||
                (stroked && (shape.pen.color().alpha() != 255 || shape.pen.isCosmetic())))
                return nullptr;
            if ((!filled && !stroked) || shape.path.isEmpty())
                continue;
            if (filled)
                writeFill(out, set, shape.brush.color());
            // Scale 1 and no transform: the shapes stay in their own coordinates, and drawForm
            // sets the matrix around the whole form.
            if (stroked)
                writeStroke(out, set, shape.pen, 1.0);
            putPath(out, shape.path, QTransform());
            out += paintOperator(shape.path, filled, stroked);
        }
        auto form = std::make_shared<Form>();
        // Compressed right here, on the caller's thread, so writeFile copies the bytes as they
        // are.
        form->compressed = deflated(out);
        // Becomes the form's BBox, which a reader clips to; bounds must therefore include the
        // width of the strokes.
        form->bounds = bounds;
        return form;
    }

    void drawForm(const std::shared_ptr<const Form>& form)
    {
        // Recognised by address: a form drawn on ten pages is stored in the file once and named
        // ten times.
        auto [it, added] = forms_.emplace(form.get(), static_cast<int>(formsInOrder_.size()));
        if (added)
            formsInOrder_.push_back(form);
        beginOp();
        QByteArray& out = content();
        out += "q ";
        putMatrix(out, transform_);
        out += " cm /Fm" + QByteArray::number(it->second) + " Do Q\n";
    }

private:

    // Whether the painter's transform keeps shapes as they are, only moved
    // and evenly scaled: then points are mapped here and no matrix is set.
    bool plainTransform() const
    {
        // Turned, sheared, mirrored or unevenly scaled transforms fail, because putPath and the
        // pen width go by the single factor m11.
        return transform_.type() <= QTransform::TxScale && std::abs(transform_.m11() - transform_.m22()) < 1e-9 &&
               transform_.m11() > 0;
    }

    void emitPath(const QPainterPath& path, const QBrush& brush, const QPen& pen)
    {
        const bool filled = fills(brush);
        const bool stroked = strokes(pen);
        if ((!filled && !stroked) || path.isEmpty())
            return;
        // Has to come before set_ is copied or any colour is written, since it may open a new
        // group and empty set_.
        beginOp();
        QByteArray& out = content();
        const bool plain = plainTransform();
        const Set before = set_;
        if (!plain) {
            out += "q ";
            putMatrix(out, transform_);
            out += " cm\n";
        }
        if (filled)
            setFill(out, brush.color());
        if (stroked) {
            writeStroke(out, set_, pen, plain ? transform_.m11() : 1.0);
            setAlpha(out, pen.color().alpha(), -1);
        }
        putPath(out, path, plain ? transform_ : QTransform());
        out += paintOperator(path, filled, stroked);
        if (!plain) {
            out += "Q\n";
            set_ = before;  // what the group had set before the q
        }
    }

    // The path's points through `t`, which moves and evenly scales at most
    // (another transform is set with cm around the path).
    static void putPath(QByteArray& out, const QPainterPath& path, const QTransform& t)
    {
        // m11 serves both axes, so callers pass a transform that plainTransform has accepted, or
        // the identity.
        const double scale = t.m11();
        const double dx = t.dx();
        const double dy = t.dy();
        const int count = path.elementCount();
        double startX = 0;
        double startY = 0;
        for (int i = 0; i < count; ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            const double x = e.x * scale + dx;
            const double y = e.y * scale + dy;
            // Qt stores a curve as three elements, two control points and the end. They are
            // written together as one c operator, and the two that follow are skipped.
            if (e.isCurveTo() && i + 2 < count) {
                const QPainterPath::Element b = path.elementAt(i + 1);
                const QPainterPath::Element c = path.elementAt(i + 2);
                appendRaw(out, 6 * 25 + 2, [&](char* to) {
                    for (const double v : {x, y, b.x * scale + dx, b.y * scale + dy, c.x * scale + dx, c.y * scale + dy}) {
                        to = putNumber(to, v);
                        *to++ = ' ';
                    }
                    *to++ = 'c';
                    *to++ = '\n';
                    return to;
                });
                i += 2;
                continue;
            }
            const bool move = e.isMoveTo();
            // A line back to the start that ends its subpath is also closed with h, so the stroke
            // gets a proper corner there and not two line ends. In a rectangle's five elements
            // this is the last one.
            const bool closes = !move && x == startX && y == startY && (i + 1 == count || path.elementAt(i + 1).isMoveTo());
            if (move) {
                startX = x;
                startY = y;
            }
            appendRaw(out, 2 * 25 + 6, [&](char* to) {
                to = putNumber(to, x);
                *to++ = ' ';
                to = putNumber(to, y);
                *to++ = ' ';
                *to++ = move ? 'm' : 'l';
                if (closes) {
                    *to++ = ' ';
                    *to++ = 'h';
                }
                *to++ = '\n';
                return to;
            });
        }
    }

    static void putMatrix(QByteArray& out, const QTransform& t)
    {
        put(out, t.m11(), t.m12());
        put(out, t.m21(), t.m22());
        put(out, t.dx(), t.dy());
        // Drops the space after the last figure, because callers add their own before the
        // operator.
        out.chop(1);
    }

    // The text's matrix: the page's y runs down, a glyph's up.
    void putFontMatrix(QByteArray& out, double pixelSize, QPointF baseline)
    {
        // Expects the font's name and a space to be written already. The scale goes into the font
        // size, so 20 pixels at scale 2 are set as 40, and the matrix is left with turning the
        // glyph upright and placing it.
        if (plainTransform()) {
            put(out, pixelSize * transform_.m11());
            out += " Tf 1 0 0 -1 ";
            const QPointF at = transform_.map(baseline);
            put(out, at.x(), at.y());
            out += "Tm ";
            return;
        }
        put(out, pixelSize);
        out += " Tf ";
        // Here the size stays unscaled, and the text matrix carries the painter's whole transform;
        // it is applied after the flip and the move to the baseline.
        putMatrix(out, QTransform(1, 0, 0, -1, baseline.x(), baseline.y()) * transform_);
        out += " Tm ";
    }

    EmbeddedFont* embedded(const QRawFont& raw)
    {
        const QString key = faceKey(raw);
        const auto found = fontsByFace_.constFind(key);
        // A null found here is returned as well, so a face that cannot be embedded is not tried
        // again for every text.
        if (found != fontsByFace_.constEnd())
            return *found;
        EmbeddedFont* font = nullptr;
        if (auto pdf = PdfFont::of(raw)) {
            // The number is the count before the new entry is added, so it equals the entry's
            // position.
            fonts_.push_back(std::make_unique<EmbeddedFont>(
                EmbeddedFont{static_cast<int>(fonts_.size()), std::make_unique<PdfFont>(std::move(*pdf))}));
            font = fonts_.back().get();
        }
        fontsByFace_.insert(key, font);
        return font;
    }

    Face& faceFor(const QFont& font)
    {
        if (lastFace_ && lastFont_ == font)
            return *lastFace_;
        // Creates an empty entry for a font seen for the first time, which the next lines fill.
        // The Face itself does not move when the table grows.
        auto& face = faces_[font];
        if (!face) {
            face = std::make_shared<Face>(font);
            face->font = face->glyphs.raw().isValid() ? embedded(face->glyphs.raw()) : nullptr;
        }
        lastFont_ = font;
        lastFace_ = face.get();
        return *face;
    }

    // A text some of whose letters come from other fonts: laid out again to
    // learn each glyph's font and place; a glyph whose font cannot be
    // embedded is drawn as its outline.
    void drawShaped(QPointF p, const QString& text, const QFont& font, const QColor& colour)
    {
        QTextLayout layout(text, font);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        if (!line.isValid())
            return;
        // Glyph positions are measured from the top of the line, but p lies on the baseline. With
        // an ascent of 12 a glyph at (5, 12) lands at p + (5, 0).
        const double ascent = line.ascent();
        const QList<uint> letters = text.toUcs4();
        for (const QGlyphRun& run : layout.glyphRuns()) {
            const QRawFont raw = run.rawFont();
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            // Each run has its own font, so one text can mix embedded glyphs and outlines.
            EmbeddedFont* font = embedded(raw);
            beginOp();
            QByteArray& out = content();
            setFill(out, colour);
            for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
                const QPointF at = p + positions[i] - QPointF(0, ascent);
                if (!font) {
                    const QPainterPath outline = raw.pathForGlyph(glyphs[i]).translated(at);
                    if (plainTransform()) {
                        putPath(out, outline, transform_);
                        out += "f\n";
                    } else {
                        // Just the matrix changes between q and Q, so the fill colour set for the
                        // run still holds afterwards.
                        out += "q ";
                        putMatrix(out, transform_);
                        out += " cm\n";
                        putPath(out, outline, QTransform());
                        out += "f Q\n";
                    }
                    continue;
                }
                // Which letter a glyph stands for: the face's own map, read
                // back, for the copy to read as the page does.
                char32_t letter = 0;
                // The first letter that gives this glyph wins. A glyph made from several letters,
                // or in another shape than the letter's plain one, finds none and is passed on
                // with letter 0.
                for (const uint l : letters) {
                    const QString one = QString::fromUcs4(reinterpret_cast<const char32_t*>(&l), 1);
                    const QList<quint32> g = raw.glyphIndexesForString(one);
                    if (!g.isEmpty() && g.front() == glyphs[i]) {
                        letter = char32_t(l);
                        break;
                    }
                }
                font->pdf->use(glyphs[i], letter);
                out += "BT /F" + QByteArray::number(font->index) + " ";
                putFontMatrix(out, raw.pixelSize(), at);
                char hex[4];
                putHex4(hex, glyphs[i]);
                out += "<" + QByteArray(hex, 4) + "> Tj ET\n";
            }
        }
    }

    // The file: the pages, their fonts and images, and the objects that tie
    // them.
    void writeFile()
    {
        QByteArray& out = file_;
        // The second line is a comment of bytes above 127, by which tools that move files
        // recognise binary data.
        out = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
        // Indexed by object number. Entry 0 is the head of the free list, and 1 to 4 are kept for
        // the objects written last.
        std::vector<qint64> offsets(5, 0);
        const auto object = [&](int number) {
            if (static_cast<std::size_t>(number) >= offsets.size())
                offsets.resize(std::size_t(number) + 1, 0);
            // Taken before the object's first character is written, as the cross-reference table
            // needs the position where the object begins.
            offsets[std::size_t(number)] = out.size();
            out += QByteArray::number(number) + " 0 obj\n";
        };
        int next = 5;  // 1 catalog, 2 pages, 3 resources, 4 information
        const auto stream = [&](int number, const QByteArray& dictionary, const QByteArray& data) {
            object(number);
            // The length covers the data alone, not the line break before endstream.
            out += "<< " + dictionary + " /Length " + QByteArray::number(data.size()) + " >>\nstream\n";
            out += data;
            out += "\nendstream\nendobj\n";
        };

        QByteArray kids;
        const QRectF paper = layout_.fullRectPoints();
        QByteArray box = "[0 0 ";
        put(box, paper.width(), paper.height());
        box.chop(1);
        box += "]";
        for (std::size_t i = 0; i < pages_.size(); ++i) {
            // Pages take two numbers each: the first is object 5 with its content in 6, the second
            // 7 and 8.
            const int page = next++;
            const int contents = next++;
            object(page);
            // All pages point to the one resource object, which is why names such as /F0 and /Im0
            // are numbered across the whole document.
            out += "<< /Type /Page /Parent 2 0 R /MediaBox " + box + " /Resources 3 0 R /Contents " +
                   QByteArray::number(contents) + " 0 R >>\nendobj\n";
            // Waits until the page's compression is finished. A future gives its result once, and
            // the pages are cleared at the end of this method.
            stream(contents, "/Filter /FlateDecode", pages_[i].compressed.get());
            kids += QByteArray::number(page) + " 0 R ";
        }

        QByteArray fonts;
        for (const auto& f : fonts_) {
            // textWidth can bring a face into this list without any page drawing with it; such a
            // face stays out of the file.
            if (!f->pdf->used())
                continue;
            const int type0 = next++;
            const int cid = next++;
            const int descriptor = next++;
            const int file = next++;
            const int unicode = next++;
            // Six capitals of its own before the name, as a subset's is.
            QByteArray tag;
            // The font's index as six letters in base 26: 0 is AAAAAA, 1 is AAAAAB and 27 is
            // AAAABB.
            for (int k = 0, n = f->index; k < 6; ++k, n /= 26)
                tag.prepend(char('A' + n % 26));
            const QByteArray name = "/" + tag + "+" + f->pdf->baseName();
            object(type0);
            // With Identity-H and the identity map below, the four hexadecimal digits in a text
            // are the glyph number itself. The embedded file must therefore keep the glyphs under
            // their original numbers.
            out += "<< /Type /Font /Subtype /Type0 /BaseFont " + name + " /Encoding /Identity-H /DescendantFonts [" +
                   QByteArray::number(cid) + " 0 R] /ToUnicode " + QByteArray::number(unicode) + " 0 R >>\nendobj\n";
            object(cid);
            out += "<< /Type /Font /Subtype /CIDFontType2 /BaseFont " + name +
                   " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor " +
                   QByteArray::number(descriptor) + " 0 R /CIDToGIDMap /Identity /W " + f->pdf->widths() +
                   " >>\nendobj\n";
            object(descriptor);
            out += "<< /Type /FontDescriptor /FontName " + name + " /Flags 4 " + f->pdf->metrics() + " /FontFile2 " +
                   QByteArray::number(file) + " 0 R >>\nendobj\n";
            // Kept in a variable because Length1 states the size before compression.
            const QByteArray subset = f->pdf->subsetFile();
            stream(file, "/Length1 " + QByteArray::number(subset.size()) + " /Filter /FlateDecode",
                   deflated(subset));
            stream(unicode, "/Filter /FlateDecode", deflated(f->pdf->toUnicode()));
            fonts += "/F" + QByteArray::number(f->index) + " " + QByteArray::number(type0) + " 0 R ";
        }

        QByteArray images;
        for (std::size_t i = 0; i < images_.size(); ++i) {
            const QImage& image = images_[i];
            QByteArray rgb;
            QByteArray alpha;
            bool opaque = true;
            rgb.reserve(image.width() * image.height() * 3);
            for (int y = 0; y < image.height(); ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                for (int x = 0; x < image.width(); ++x) {
                    // Going through premultiplied form and back turns fully transparent pixels
                    // into black, so colours nobody can see do not enter the file. Opaque pixels
                    // come back unchanged.
                    const QRgb c = qUnpremultiply(qPremultiply(line[x]));
                    rgb.append(char(qRed(c)));
                    rgb.append(char(qGreen(c)));
                    rgb.append(char(qBlue(c)));
                    alpha.append(char(qAlpha(c)));
                    opaque = opaque && qAlpha(c) == 255;
                }
            }
            const QByteArray size =
                "/Width " + QByteArray::number(image.width()) + " /Height " + QByteArray::number(image.height());
            // Zero means no mask, which is unambiguous because object numbers given out here start
            // at 5.
            int mask = 0;
            if (!opaque) {
                // The mask is written first, since the image's dictionary has to name its number.
                mask = next++;
                stream(mask, "/Type /XObject /Subtype /Image " + size +
                                 " /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /FlateDecode",
                       deflated(alpha));
            }
            const int number = next++;
            stream(number,
                   "/Type /XObject /Subtype /Image " + size + " /ColorSpace /DeviceRGB /BitsPerComponent 8" +
                       (mask ? " /SMask " + QByteArray::number(mask) + " 0 R" : QByteArray()) + " /Filter /FlateDecode",
                   deflated(rgb));
            images += "/Im" + QByteArray::number(qulonglong(i)) + " " + QByteArray::number(number) + " 0 R ";
        }

        // Forms are named by their position, the number drawForm took from the same list. They
        // join the images' text because PDF keeps both under XObject.
        for (std::size_t i = 0; i < formsInOrder_.size(); ++i) {
            const Form& form = *formsInOrder_[i];
            const QRectF b = form.bounds;
            QByteArray box = "[";
            put(box, b.left(), b.top());
            put(box, b.right(), b.bottom());
            box.chop(1);
            box += "]";
            const int number = next++;
            stream(number, "/Type /XObject /Subtype /Form /BBox " + box + " /Resources 3 0 R /Filter /FlateDecode",
                   form.compressed);
            images += "/Fm" + QByteArray::number(qulonglong(i)) + " " + QByteArray::number(number) + " 0 R ";
        }

        QByteArray states;
        // The map is sorted by alpha values and not by first use, so the name comes from the
        // stored number. An alpha of 128 is written as 0.5.
        for (const auto& [pair, index] : alphas_) {
            QByteArray a;
            put(a, pair.first / 255.0);
            QByteArray b;
            put(b, pair.second / 255.0);
            states += "/A" + QByteArray::number(index) + " << /Type /ExtGState /CA " + a + " /ca " + b + " >> ";
        }

        // These four come last because they list the pages, fonts, images and states gathered
        // above.
        object(1);
        out += "<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
        object(2);
        out += "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(qulonglong(pages_.size())) +
               " >>\nendobj\n";
        object(3);
        out += "<< /ProcSet [/PDF /Text /ImageB /ImageC] /Font << " + fonts + ">> /XObject << " + images +
               ">> /ExtGState << " + states + ">> >>\nendobj\n";
        object(4);
        out += "<< /Title " + textString(title_) + " /Creator " + textString(creator_) + " /Producer " +
               textString(creator_) + " /CreationDate (D:" +
               QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() +
               "Z) >>\nendobj\n";

        const qint64 xref = out.size();
        out += "xref\n0 " + QByteArray::number(qulonglong(offsets.size())) + "\n0000000000 65535 f \n";
        // Every entry has to be exactly 20 bytes, because readers find an object by counting: an
        // offset of 15 is written as 0000000015, followed by ten more characters.
        for (std::size_t i = 1; i < offsets.size(); ++i)
            out += QByteArray::number(offsets[i]).rightJustified(10, '0') + " 00000 n \n";
        out += "trailer\n<< /Size " + QByteArray::number(qulonglong(offsets.size())) +
               " /Root 1 0 R /Info 4 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
        // Frees the bulky parts now that file_ holds them. Fonts and faces stay until the next
        // begin, so textWidth can still answer.
        pages_.clear();
        images_.clear();
        forms_.clear();
        formsInOrder_.clear();
    }
};

// A polyline stays open; the other modes are closed back to the first point and take the matching
// fill rule. Without points the path is empty.
QPainterPath polygonPath(const QPointF* points, int count, QPaintEngine::PolygonDrawMode mode)
{
    QPainterPath path;
    if (count < 1)
        return path;
    path.moveTo(points[0]);
    for (int i = 1; i < count; ++i)
        path.lineTo(points[i]);
    if (mode != QPaintEngine::PolylineMode) {
        path.closeSubpath();
        path.setFillRule(mode == QPaintEngine::OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill);
    }
    return path;
}

PdfDocument::PdfDocument(const QPageSize& size, const QMarginsF& marginsMm, int dpi)
    : engine_(std::make_unique<Engine>(size, marginsMm, dpi)),
      paintPixels_(engine_->layout_.paintRectPixels(dpi)),
      paintMm_(engine_->layout_.paintRect(QPageLayout::Millimeter).size()),
      dpi_(dpi),
      owner_(std::this_thread::get_id())
{
}

// Defined here because Engine is complete in this file, as the unique_ptr needs for deleting it.
PdfDocument::~PdfDocument() = default;

void PdfDocument::setTitle(const QString& title) { engine_->title_ = title; }
void PdfDocument::setCreator(const QString& creator) { engine_->creator_ = creator; }
bool PdfDocument::newPage() { return engine_->newPage(); }
// Empty during painting and before it; the finished file is there once the painter has ended.
QByteArray PdfDocument::bytes() const { return engine_->isActive() ? QByteArray() : engine_->file_; }
QPaintEngine* PdfDocument::paintEngine() const { return engine_.get(); }

std::optional<double> PdfDocument::textWidth(const QFont& font, QStringView text) const
{
    // The faces go with the document and its thread: another thread lays its
    // texts out as for any device.
    if (std::this_thread::get_id() != owner_)
        return std::nullopt;
    return engine_->textWidth(font, text);
}

std::shared_ptr<const PdfDocument::Form> PdfDocument::formOf(std::span<const PdfShape> shapes, const QRectF& bounds)
{
    return Engine::makeForm(shapes, bounds);
}

bool PdfDocument::drawForm(QPainter& painter, const std::shared_ptr<const Form>& form)
{
    // The painter may be working on some other device, in which case the cast gives null. False
    // then tells the caller that nothing was drawn.
    auto* engine = dynamic_cast<Engine*>(painter.paintEngine());
    if (!engine || !engine->isActive() || !form)
        return false;
    // Brings the transform and clip up to date before they are used, since this call bypasses the
    // painter's own drawing methods.
    engine->syncState();
    engine->drawForm(form);
    return true;
}

bool PdfDocument::drawText(QPainter& painter, QPointF baseline, const QString& text, const QFont& font)
{
    auto* engine = dynamic_cast<Engine*>(painter.paintEngine());
    if (!engine || !engine->isActive())
        return false;
    // Nothing to draw counts as drawn, so callers need no fallback for it.
    if (text.isEmpty())
        return true;
    engine->syncState();  // the painter's pen, transform and clip, which it hands on only before a drawing
    // False means that the face lacks a letter or cannot be embedded. Nothing is on the page then,
    // so the caller can draw the text another way.
    return engine->emitText(baseline, text, font);
}

int PdfDocument::metric(PaintDeviceMetric metric) const
{
    // Asked for on every font a painter sets: kept, not worked out again.
    const int dpi = dpi_;
    switch (metric) {
    case PdmWidth: return paintPixels_.width();
    case PdmHeight: return paintPixels_.height();
    // Qt asks for whole millimetres, so 189.97 is reported as 190.
    case PdmWidthMM: return static_cast<int>(std::lround(paintMm_.width()));
    case PdmHeightMM: return static_cast<int>(std::lround(paintMm_.height()));
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return dpi;
    case PdmDevicePixelRatio: return 1;
    // Qt expects this ratio multiplied by its own fixed factor, which lets an integer carry
    // fractions.
    case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
    }
    return 0;
}
