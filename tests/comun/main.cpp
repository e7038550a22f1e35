// One main for every test executable: a QApplication (offscreen in CTest) so that windows,
// fonts and the event loop are there for the tests that need them.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
