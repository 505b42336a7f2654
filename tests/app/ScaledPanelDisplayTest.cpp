// The main window at 200 % on the real display (this program's main sets
// QT_SCALE_FACTOR=2): what a panel leaves behind on the screen.
#include "app/MainDialog.h"
#include "platform/ScreenAccess.h"
#include "support/GlobalState.h"
#include "support/OtherProcess.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The panel as the screen shows it, every device pixel, with no control
// drawn focused (where the focus is says nothing of remains).
QImage ScreenPicture(const QWidget* panel)
{
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    QTest::qWait(200);
    const double scale = panel->devicePixelRatioF();
    const QPoint at = panel->mapToGlobal(QPoint(0, 0)) * scale;
    return Screen().Grab(QRect(at, panel->size() * scale));
}

int DifferentPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return count;
}

// Once the Capture panel was shown, the colour panel came back with its
// remains (text, marks) wherever its own controls left device pixels unpainted.
TEST(ScaledMainWindow, TheColourPanelKeepsNoRemainsOfTheCapturePanel)
{
    ScopedDataDirectory settings;
    MainDialog dialog;
    ASSERT_DOUBLE_EQ(dialog.devicePixelRatioF(), 2.0) << "the test runs at 200 %";
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    Xdotool({"mousemove", "0", "0"});  // no button drawn hot
    QTest::qWait(500);
    QWidget* colour = dialog.Panel(PanelColorPick);
    ASSERT_TRUE(colour);
    const QImage before = ScreenPicture(colour);
    dialog.ShowPanel(PanelCapture);
    QTest::qWait(500);
    dialog.ShowPanel(PanelColorPick);
    colour->repaint();
    QTest::qWait(500);
    const QImage after = ScreenPicture(colour);
    const QString shots = qEnvironmentVariable("HUELET_SHOT_DIR");
    if (!shots.isEmpty()) {
        before.save(shots + QStringLiteral("/colour-panel-2x-before.png"));
        after.save(shots + QStringLiteral("/colour-panel-2x-after-capture.png"));
    }
    EXPECT_EQ(DifferentPixels(before, after), 0);
}

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    for (int k = 1; k < argc; ++k)
        if (std::strcmp(argv[k], "--gtest_list_tests") == 0)
            return RUN_ALL_TESTS();
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
