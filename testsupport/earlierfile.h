#pragma once

#include <string>
#include <string_view>

// A saved file of a plan with one rail or none, as version 4 wrote it: one
// rail object (with no regulator when the plan has none) and each group's
// flag for it. For the tests that take a saved file back to an earlier
// format by editing its version.
inline std::string asVersionFour(std::string text)
{
    const auto replace = [&](std::string_view from, std::string_view to) {
        for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    };
    replace("\"version\": 5,", "\"version\": 4,");
    replace("\"rails\": [],", "\"rail\": {\"kind\": \"none\", \"voltage\": \"5\", \"efficiencyPercent\": \"85\"},");
    if (const auto list = text.find("\"rails\": [\n    {"); list != std::string::npos) {
        const auto end = text.find("}\n  ],", list);
        text.replace(end, 6, "},");
        text.replace(list, 16, "\"rail\": {");
    }
    replace("\"rail\": 0,", "\"onRail\": false,");
    replace("\"rail\": 1,", "\"onRail\": true,");
    return text;
}
