#pragma once

#include <QByteArray>
#include <QRawFont>
#include <optional>
#include <vector>

// One TrueType face as a PDF embeds it: the glyphs a document used, kept
// under their own numbers (so a text is written as the face's glyph
// numbers), the widths a reader spaces them by, and what each one reads as
// when copied. A face without TrueType outlines cannot be embedded this way;
// the document draws its glyphs as shapes instead.
class PdfFont {
public:
    // Empty when the face has no TrueType outlines to embed.
    static std::optional<PdfFont> of(const QRawFont& face);

    // Records that `glyph` was drawn for `letter` (the first letter wins).
    void use(quint32 glyph, char32_t letter)
    {
        if (glyph < letters_.size() && !letters_[glyph]) {
            letters_[glyph] = letter ? letter : U'\uFFFD';
            ++used_;
        }
    }
    bool used() const { return used_ > 0; }

    // A glyph's advance, in the face's units of `unitsPerEm()` to the em.
    int advance(quint32 glyph) const;
    int unitsPerEm() const { return unitsPerEm_; }

    // A TrueType file holding the used glyphs (and the parts of composite
    // ones); every other glyph is kept empty, so the numbers stay the same.
    QByteArray subsetFile() const;
    // The CID font's /W array, in thousandths of the em.
    QByteArray widths() const;
    // A ToUnicode CMap for the used glyphs.
    QByteArray toUnicode() const;
    // "/FontBBox [...] /Ascent .. /Descent .." for the font descriptor.
    QByteArray metrics() const;
    // The face's PostScript-style name: letters and digits only.
    QByteArray baseName() const;

private:
    PdfFont() = default;
    int units(int fontUnits) const;

    QString family_;
    QString style_;
    QByteArray head_, hhea_, hmtx_, maxp_, loca_, glyf_, cvt_, fpgm_, prep_;
    int glyphCount_ = 0;
    int unitsPerEm_ = 1000;
    bool longLoca_ = false;
    std::vector<char32_t> letters_;  // by glyph; 0 for a glyph not used
    int used_ = 0;
};
