#include "ui/shared/fonts.h"

#include <QFontDatabase>
#include <QSet>
#include <QStringList>
#include <cstring>

namespace {

struct Fallback {
    const char* family;
    const char* const* alternatives;
    bool italicInstead = false;  // the stand-ins read as intended only in italic
};

constexpr const char* arial[] = {"Liberation Sans", "Arimo", "DejaVu Sans", nullptr};
constexpr const char* times[] = {"Liberation Serif", "Tinos", "DejaVu Serif", nullptr};
constexpr const char* comic[] = {"Comic Neue", "Comic Relief", "Liberation Sans", nullptr};
constexpr const char* tahoma[] = {"DejaVu Sans", "Liberation Sans", nullptr};
constexpr const char* msSansSerif[] = {"Liberation Sans", "Arimo", "DejaVu Sans", nullptr};
// Papyrus is a hand-lettered display face that Linux desktops do not carry.
// A chancery script where one is installed, else a serif italic: a credit
// line that still looks lettered rather than typed.
constexpr const char* papyrus[] = {"Z003", "TeX Gyre Chorus", "Liberation Serif", "DejaVu Serif", nullptr};

constexpr Fallback fallbacks[] = {
    {"Arial", arial},
    {"Times New Roman", times},
    {"Comic Sans MS", comic},
    {"Tahoma", tahoma},
    {"MS Sans Serif", msSansSerif},
    {"Papyrus", papyrus, true},
};

}  // namespace

QString familyName(const QString& listed)
{
    const qsizetype bracket = listed.indexOf(QLatin1String(" ["));
    return bracket >= 0 && listed.endsWith(u']') ? listed.left(bracket) : listed;
}

// QFontDatabase::hasFamily asks fontconfig to resolve aliases on every call,
// a millisecond or more each; the installed families are looked at once.
bool fontInstalled(const QString& family)
{
    static const QSet<QString> names = [] {
        QSet<QString> set;
        for (const QString& listed : QFontDatabase::families())
            set.insert(familyName(listed).toCaseFolded());
        return set;
    }();
    return names.contains(family.toCaseFolded());
}

QFont designFont(const char* family, double pointSize, FontStyle style)
{
    const QString named = QString::fromLatin1(family);
    QString chosen = named;
    bool italic = style == FontStyle::BoldItalic;
    for (const auto& f : fallbacks)
        if (std::strcmp(f.family, family) == 0 && !fontInstalled(named)) {
            for (auto alt = f.alternatives; *alt; ++alt)
                if (fontInstalled(QString::fromLatin1(*alt))) {
                    chosen = QString::fromLatin1(*alt);
                    break;
                }
            italic = italic || f.italicInstead;
        }
    // One family, not the list: with fallback families in a font, Qt asks
    // fontconfig for their fallbacks as each size is first used, which cost
    // the calculator milliseconds of its start. A character that the family
    // lacks still falls back, looked up only when it is met.
    QFont font(chosen);
    font.setPointSizeF(pointSize);
    font.setBold(style != FontStyle::Regular);
    font.setItalic(italic);
    return font;
}

QFont gridFont()
{
    QFont font = designFont("Comic Sans MS", 9.75);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    return font;
}
