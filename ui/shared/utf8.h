#pragma once

#include <QString>
#include <string_view>

// The core's UTF-8 texts as Qt strings.
inline QString qtext(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
