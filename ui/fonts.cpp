#include "ui/fonts.h"

#include <QStringList>
#include <cstring>

namespace {

struct Fallback {
    const char* family;
    const char* const* alternatives;
};

constexpr const char* arial[] = {"Liberation Sans", "Arimo", "DejaVu Sans", nullptr};
constexpr const char* times[] = {"Liberation Serif", "Tinos", "DejaVu Serif", nullptr};
constexpr const char* comic[] = {"Comic Neue", "Comic Relief", "Liberation Sans", nullptr};
constexpr const char* tahoma[] = {"DejaVu Sans", "Liberation Sans", nullptr};

constexpr Fallback fallbacks[] = {
    {"Arial", arial},
    {"Times New Roman", times},
    {"Comic Sans MS", comic},
    {"Tahoma", tahoma},
};

}  // namespace

QFont designFont(const char* family, double pointSize, FontStyle style)
{
    QStringList families{QString::fromLatin1(family)};
    for (const auto& f : fallbacks)
        if (std::strcmp(f.family, family) == 0)
            for (auto alt = f.alternatives; *alt; ++alt)
                families << QString::fromLatin1(*alt);

    QFont font;
    font.setFamilies(families);
    font.setPointSizeF(pointSize);
    font.setBold(style != FontStyle::Regular);
    font.setItalic(style == FontStyle::BoldItalic);
    return font;
}
