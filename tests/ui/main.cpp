#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Every test starts in the C locale, whatever the desktop's language, so that
// a test passes the same alone, in any order and under LANG=it_IT.UTF-8; a
// test about the calculator's separator, which follows the locale on
// purpose, sets the locale it expects itself.
class CLocaleEachTest : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { QLocale::setDefault(QLocale::c()); }
};

}  // namespace

// The QApplication is made only when tests actually run: test discovery runs
// this binary with --gtest_list_tests at build time, where there is no display.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    // The windows remember recent plans and folders: in settings of the
    // run's own, never the user's.
    QStandardPaths::setTestModeEnabled(true);
    const QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QApplication app(argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new CLocaleEachTest);
    return RUN_ALL_TESTS();
}
