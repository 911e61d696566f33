#pragma once

#include <QString>
#include <string_view>

#include "core/shared/figures.h"

// The core's UTF-8 texts as Qt strings.
inline QString qtext(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The decimal comma every window but the calculator writes with.
inline QString italianComma() { return qtext(figures::italianComma); }
