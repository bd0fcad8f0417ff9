// The group channel timers dialog as the second program builds it: no copy of the image,
// Cancel stores nothing, opened only from the radio options' hidden button.

#include "Image_editor_fixture.h"
#include "Mactimer.h"
#include "Options.h"
#include "support/Typing.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

namespace {

using testsupport::By;
using testsupport::SlideTo;

// The fixture is built over the dialog class and its global instance; Set, Byte, Open, Ok and
// Cancel act on the shared image and on that instance.
class MacTimersV2 : public ImageEditorFixture<TfrmMacTimers, frmMacTimers> {};

TEST_F(MacTimersV2, LoadsStoresAndKeepsEveryOtherByte) {
    Set(81, 0xFF);
    Set(82, 7);
    Set(83, 200);
    Set(48, 25);
    Open();
    // 0xFF at 81 shows as 63 on the bar, yet OK keeps 0xFF because the bar was not moved.
    EXPECT_EQ(frmMacTimers->hsbMacIgnoreTime->value(), 63);
    EXPECT_EQ(frmMacTimers->lblMacIgnoreTime->text(), "63s");
    EXPECT_EQ(frmMacTimers->lblMacHoldTime->text(), "7s");
    EXPECT_EQ(frmMacTimers->lblMacResetRssi->text(), "200s");
    // Byte 48 counts ten milliseconds: 25 shows 250ms, and bar 3 below shows 30ms.
    EXPECT_EQ(frmMacTimers->lblRssiLet->text(), "250ms");
    EXPECT_EQ(frmMacTimers->layout()->sizeConstraint(), QLayout::SetFixedSize);
    Ok();
    EXPECT_EQ(Byte(81), 0xFF) << "an untouched ignore time is kept";
    EXPECT_EQ(Byte(48), 25);

    // An untouched OK is repeated over images filled from three seeds and must leave every byte as
    // it was.
    ExpectOkKeepsEveryByte({1u, 2u, 3u}, eepromcheck::FillRandom);

    eepromcheck::FillRandom(4);
    const QByteArray before = eepromcheck::Snapshot();
    Open();
    // Moved to 10, the bar stores 40 at 81 on OK, four per step.
    ASSERT_TRUE(SlideTo(frmMacTimers->hsbMacIgnoreTime, 10, By::Drag));
    ASSERT_TRUE(SlideTo(frmMacTimers->hsbRssiLet, 3, By::Drag));
    EXPECT_EQ(frmMacTimers->lblRssiLet->text(), "30ms");
    Cancel();
    EXPECT_EQ(eepromcheck::Snapshot(), before) << "Cancel stores nothing";
    Open();
    ASSERT_TRUE(SlideTo(frmMacTimers->hsbMacIgnoreTime, 10, By::Drag));
    ASSERT_TRUE(SlideTo(frmMacTimers->hsbMacHoldTime, 0, By::Drag));
    ASSERT_TRUE(SlideTo(frmMacTimers->hsbRssiLet, 3, By::Drag));
    Ok();
    EXPECT_EQ(Byte(81), 40);
    EXPECT_EQ(Byte(82), 0);
    EXPECT_EQ(Byte(48), 3);
    const auto changes = eepromcheck::Changes(before, eepromcheck::Snapshot());
    // Only the three moved fields' offsets may appear among the changes; the hold bar at 0 writes
    // 0 at 82.
    for (const auto& change : changes)
        EXPECT_TRUE(change.offset == 81 || change.offset == 82 || change.offset == 48) << change;
}

TEST_F(MacTimersV2, OpensFromTheRadioOptionsHiddenButton) {
    Set(82, 9);
    // With the dialog as context, the shot runs inside the modal loop that the hidden button's
    // handler starts, and OK there stores 12.
    QTimer::singleShot(0, frmMacTimers, [] {
        EXPECT_TRUE(frmMacTimers->isVisible());
        EXPECT_TRUE(SlideTo(frmMacTimers->hsbMacHoldTime, 12, By::Drag));
        frmMacTimers->OKBtn->click();
    });
    // The button is hidden on the options screen, so its handler is called directly.
    frmOptions->btnGroupChannelTimersClick();
    EXPECT_EQ(Byte(82), 12);
}

} // namespace
