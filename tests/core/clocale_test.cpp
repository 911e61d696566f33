#include <gtest/gtest.h>

#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/shared/module1.h"
#include "core/shared/numtext.h"
#include "core/calculator/series.h"

namespace {

// Qt's QApplication calls setlocale(LC_ALL, ""), after which an Italian
// desktop makes strtod and printf use ",". The conversions must not notice.
// The locale is compiled into a scratch folder when the system has none.
// Returns the scratch folder to remove afterwards, if one was made.
bool useItalianCLocale(std::string& scratch)
{
    if (std::setlocale(LC_ALL, "it_IT.UTF-8"))
        return true;
    char dir[] = "/tmp/luci-locale-XXXXXX";
    if (!mkdtemp(dir))
        return false;
    scratch = dir;
    const std::string command = "localedef -i it_IT -f UTF-8 " + scratch + "/it_IT.UTF-8 >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return false;
    setenv("LOCPATH", dir, 1);
    return std::setlocale(LC_ALL, "it_IT.UTF-8") != nullptr;
}

struct ScratchRemover {
    std::string& dir;
    ~ScratchRemover()
    {
        std::setlocale(LC_ALL, "C");
        if (!dir.empty())
            std::filesystem::remove_all(dir);
    }
};

TEST(CLocale, ItalianSettingsChangeNoText)
{
    std::string scratch;
    ScratchRemover remover{scratch};
    if (!useItalianCLocale(scratch))
        GTEST_SKIP() << "no it_IT locale installed and no localedef (package locales) to make one";
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", 0.5);
    ASSERT_STREQ(printed, "0,5") << "the C library must now be using the decimal comma";

    Module1::startupFill();
    EXPECT_EQ(readNumber("0.320"), 0.32);
    EXPECT_EQ(readNumber("3,2"), 3);
    EXPECT_EQ(signedText(4.7), " 4.7");
    EXPECT_EQ(displayText(27.5, "."), "27.5");
    const auto r = computeSeries({"12", "3.2", "0.320", "1"}, ".");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->exactText, "27.5");
    EXPECT_EQ(r->ratingText, "7 W");
}

}  // namespace
