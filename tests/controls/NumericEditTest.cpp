/*
 * Drives NumericEdit with synthetic QTest key and mouse events and sends popup mouse events
 * straight to the SlideWindow, so no real pointer is used. The fixture gives each test a shown,
 * focused edit over 0..255. The tests follow the value through typing, SetValue and SetRange, and
 * through the slide popup. Moves on the popup emit valueTracking, while a release or a hide
 * commits through valueChanged.
 */
#include "controls/ui/NumericEdit.h"
#include "controls/ui/SlideWnd.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct EditFixture : testing::Test {
    void SetUp() override
    {
        window.resize(200, 100);
        edit = new NumericEdit(&window);
        edit->setGeometry(20, 20, 39, 19);
        // SetRange takes the maximum first: 255, then minimum 0.
        edit->SetRange(255, 0);
        window.show();
        // Focus is needed for QTest::keyClicks to reach the edit as typed input.
        edit->setFocus();
    }
    QWidget window;
    NumericEdit* edit = nullptr;
};

TEST_F(EditFixture, TypingTable)
{
    // Typing "256" into an empty edit keeps "25", since 256 is over 255. "0255" is kept whole
    // because its value is 255, and a lone "-" stays as text with value 0.
    struct Case {
        const char* start;
        bool selectAll;
        const char* keys;
        const char* text;
        int value;
    } cases[] = {
        {"", false, "256", "25", 25},  {"255", true, "7", "7", 7},       {"", false, "-", "-", 0},
        {"12", false, "a!", "12", 12}, {"", false, "0255", "0255", 255},
    };
    for (const Case& c : cases) {
        // Each case resets value, text and caret, so no case depends on the one before.
        edit->SetValue(QString(c.start).toInt());
        edit->setText(c.start);
        edit->setCursorPosition(edit->text().size());
        if (c.selectAll)
            edit->selectAll();
        QTest::keyClicks(edit, c.keys);
        EXPECT_EQ(edit->text(), c.text) << c.keys;
        EXPECT_EQ(edit->Value(), c.value) << c.keys;
    }
}

TEST_F(EditFixture, SetValueAndRange)
{
    QSignalSpy changed(edit, &NumericEdit::valueChanged);
    // 256 is over the maximum, so SetValue returns false and emits nothing.
    EXPECT_FALSE(edit->SetValue(256));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(edit->SetValue(200));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(edit->text(), "200");
    // Narrowing the range below the current 200 pulls the value down to 100 and emits once more.
    edit->SetRange(100, 0);
    EXPECT_EQ(edit->Value(), 100);
    EXPECT_EQ(changed.count(), 2);
    edit->SetRange(0, 100);  // maximum below minimum: ignored
    EXPECT_EQ(edit->Maximum(), 100);
}

TEST_F(EditFixture, PopupTracksAndCommits)
{
    edit->SetValue(128);
    QSignalSpy tracking(edit, &NumericEdit::valueTracking);
    QSignalSpy changed(edit, &NumericEdit::valueChanged);
    // Pressing the arrow opens the popup with the thumb at 128 * 100 / 255 = 50.
    QTest::mousePress(edit, Qt::LeftButton, {}, edit->ArrowRect().center());
    SlideWindow* popup = edit->SlidePopup();
    ASSERT_TRUE(popup->IsOpen());
    EXPECT_EQ(popup->Position(), 50);
    EXPECT_EQ(popup->size(), QSize(120, 14));
    EXPECT_EQ(edit->State(), NumericEdit::ArrowPressed);
    // Popup x -30 is left of the track, so the thumb and the value go to 0; this emits only
    // valueTracking.
    QMouseEvent left(QEvent::MouseMove, QPointF(-30, 5), popup->mapToGlobal(QPointF(-30, 5)),
                     Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(popup, &left);
    EXPECT_EQ(edit->Value(), 0);
    EXPECT_EQ(tracking.count(), 1);
    EXPECT_EQ(changed.count(), 0);
    QMouseEvent right(QEvent::MouseMove, QPointF(200, 5), popup->mapToGlobal(QPointF(200, 5)),
                      Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(popup, &right);
    EXPECT_EQ(tracking.last().at(0).toInt(), 255);
    // Releasing at popup x 60 puts the thumb at 50, which commits 50 * 255 / 100 = 127 as one
    // valueChanged.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(60, 5),
                        popup->mapToGlobal(QPointF(60, 5)), Qt::LeftButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(popup, &release);
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(edit->Value(), 127);
    EXPECT_EQ(edit->text(), "127");
    EXPECT_EQ(edit->State(), NumericEdit::ArrowNormal);
}

TEST_F(EditFixture, HidingThePopupCommitsTheThumb)
{
    // Value 100 sits at thumb position 100 * 100 / 255 = 39.
    edit->SetValue(100);
    QTest::mousePress(edit, Qt::LeftButton, {}, edit->ArrowRect().center());
    // The spy is made after the press, so it counts only the commit that hiding causes.
    QSignalSpy changed(edit, &NumericEdit::valueChanged);
    edit->SlidePopup()->hide();  // what a click elsewhere does
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.last().at(0).toInt(), 99);  // the thumb's value: 39 * 255 / 100
}

TEST_F(EditFixture, DisabledArrowDoesNotOpen)
{
    edit->setEnabled(false);
    EXPECT_EQ(edit->State(), NumericEdit::ArrowDisabled);
    QTest::mousePress(edit, Qt::LeftButton, {}, edit->ArrowRect().center());
    EXPECT_FALSE(edit->SlidePopup()->IsOpen());
    edit->setEnabled(true);
    EXPECT_EQ(edit->State(), NumericEdit::ArrowNormal);
}

TEST_F(EditFixture, SingleValueRangeNeverOpens)
{
    // With minimum equal to maximum there is no width to slide over, so a press on the arrow
    // leaves the popup closed and the arrow state normal.
    edit->SetRange(5, 5);
    QTest::mousePress(edit, Qt::LeftButton, {}, edit->ArrowRect().center());
    EXPECT_FALSE(edit->SlidePopup()->IsOpen());
    EXPECT_EQ(edit->State(), NumericEdit::ArrowNormal);
}

}  // namespace
