#include <gtest/gtest.h>

#include <QApplication>

// The QApplication is made only when tests run: discovery runs this binary
// with --gtest_list_tests at build time, where there is no display.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
