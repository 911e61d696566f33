#include "ui/fonts.h"

#include <QFontDatabase>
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

QFont designFont(const char* family, double pointSize, FontStyle style)
{
    const QString named = QString::fromLatin1(family);
    QStringList families{named};
    bool italic = style == FontStyle::BoldItalic;
    for (const auto& f : fallbacks)
        if (std::strcmp(f.family, family) == 0) {
            for (auto alt = f.alternatives; *alt; ++alt)
                families << QString::fromLatin1(*alt);
            italic = italic || (f.italicInstead && !QFontDatabase::hasFamily(named));
        }

    QFont font;
    font.setFamilies(families);
    font.setPointSizeF(pointSize);
    font.setBold(style != FontStyle::Regular);
    font.setItalic(italic);
    return font;
}
