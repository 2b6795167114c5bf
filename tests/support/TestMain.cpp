// The main of every Qt-side test program: a QApplication on the offscreen platform, so no test
// needs a display, then GoogleTest.
#include <gtest/gtest.h>

#include <QApplication>

namespace {

// A run leaves the arrow laid over the windows for good; each test starts with none.
class PointerReset : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    }
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new PointerReset);
    return RUN_ALL_TESTS();
}
