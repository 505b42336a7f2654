// main() for tests that need a QApplication (widgets, clipboard, screens).
#include "support/InputTrace.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstring>

int main(int argc, char** argv)
{
    // ctest lists the tests without the tests' environment; listing needs no
    // window system, so don't make a QApplication for it.
    for (int k = 1; k < argc; ++k)
        if (std::strcmp(argv[k], "--gtest_list_tests") == 0) {
            testing::InitGoogleTest(&argc, argv);
            return RUN_ALL_TESTS();
        }
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // On the X server, a failed check shows the input that came before it
    // (the listeners' list owns the trace).
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        testing::UnitTest::GetInstance()->listeners().Append(new InputTrace);
    return RUN_ALL_TESTS();
}
