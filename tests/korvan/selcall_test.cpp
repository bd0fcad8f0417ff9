// The selcall options dialog: its image bits, tone-count rules, re-lay of the idents,
// enabling, messages and Cancel.

#include "Image_fixture.h"
#include "Selc_mem.h"
#include "Selcall.h"
#include "support/Typing.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <functional>

using testsupport::By;

namespace {

// Each test acts on the image held by the base fixture; frmSelcall and frmSelcallIdents are the
// shared dialog objects, and Show reloads the selcall dialog from whatever the image holds at that
// moment.
class Selcall : public ImageFixture {
protected:
    // Shows the dialog on the image as it stands.
    void Show() { frmSelcall->show(); }
    // The user's click on a box: Space, as the mouse would.
    static void Click(QAbstractButton* box) { QTest::keyClick(box, Qt::Key_Space); }

    // Answers the idents dialog, once it is shown, with OK or Cancel.
    static void AnswerIdents(bool ok) {
        // A zero-delay timer fires only when an event loop next runs, which is inside the idents
        // dialog opened by the call that follows; pressing OK straight away would act before that
        // dialog is up.
        QTimer::singleShot(0, [ok] {
            if (ok)
                frmSelcallIdents->OKBtnClick();
            else
                frmSelcallIdents->CancelBtnClick();
        });
    }
};

// One check box's place in the image: a pointer to the box member of the form, the byte it lives
// in, and its single bit.
struct Box {
    QCheckBox* TfrmSelcall::*box;
    int offset;
    uint8_t mask;
    // When set, the box shows ticked while its bit is clear; only the pause box in the table works
    // this way.
    bool inverted;
};

// Every (offset, mask) pair is distinct and lies in bytes 0x48-0x4F, so XORing all the masks into
// a filled byte gives what that byte must become once every box is clicked once.
const Box Boxes[] = {
    {&TfrmSelcall::chkSelcallDecEnabled, 0x4B, 0x01, false},
    {&TfrmSelcall::chkSelcallEncEnabled, 0x4B, 0x02, false},
    {&TfrmSelcall::chkLeadInDelayEnabled, 0x4B, 0x04, false},
    {&TfrmSelcall::chkLeadInToneEnabled, 0x4B, 0x08, false},
    {&TfrmSelcall::chkBeepAlarms, 0x4B, 0x10, false},
    {&TfrmSelcall::chkLeadOutEnabled, 0x4B, 0x20, false},
    {&TfrmSelcall::chkAppendAni, 0x4B, 0x40, false},
    {&TfrmSelcall::chkBeepAckEnabled, 0x4B, 0x80, false},
    {&TfrmSelcall::chkEdgeAniDecode, 0x4C, 0x10, false},
    {&TfrmSelcall::chkReenterQuiet, 0x4D, 0x02, false},
    {&TfrmSelcall::chkUnmuteOnSelcall, 0x4D, 0x04, false},
    {&TfrmSelcall::chkPausePredNonPred, 0x4E, 0x01, true},
    {&TfrmSelcall::chk3rdToneReset, 0x4E, 0x02, false},
    {&TfrmSelcall::chkAlarmGroupCall, 0x4E, 0x80, false},
    {&TfrmSelcall::chkAlarmIndivCall, 0x4F, 0x02, false},
    {&TfrmSelcall::chkGrpBeepAlarms, 0x4F, 0x80, false},
    {&TfrmSelcall::chkSlowBeeps, 0x48, 0x80, false},
    {&TfrmSelcall::chkCtcssSelcall, 0x49, 0x40, false},
    {&TfrmSelcall::chkRingAlert, 0x4A, 0x08, false},
};

} // namespace

// For each fill, every box must load from its bit; clicking each box once and pressing OK must
// then flip exactly those bits and nothing else.
TEST_F(Selcall, EveryBoxLoadsAndStoresOnlyItsOwnBit) {
    // The fills test all bits clear, all bits set, and a mix (0xA5 is 10100101), so that each bit
    // is seen in both states.
    for (const uint8_t fill : {uint8_t(0x00), uint8_t(0xFF), uint8_t(0xA5)}) {
        std::memset(image() + 0x48, fill, 8);
        image()[0xAC] = fill;
        Show();
        for (const Box& b : Boxes) {
            const bool set = image()[b.offset] & b.mask;
            // The expected tick is the bit XOR inverted; with fill 0x00, for example, the pause
            // box (0x4E bit 0 clear) loads ticked.
            EXPECT_EQ((frmSelcall->*b.box)->isChecked(), set != b.inverted)
                << (frmSelcall->*b.box)->text().toStdString() << " fill " << int(fill);
        }
        // The switches that enable other boxes go on first and off last.
        const std::vector<QCheckBox*> switches{frmSelcall->chkSelcallDecEnabled,
                                               frmSelcall->chkSelcallEncEnabled,
                                               frmSelcall->chkLeadInDelayEnabled};
        // Clicking a box through the keyboard has no effect while the box is disabled, so the
        // switches are turned on before the boxes they enable and turned off only after those
        // boxes have been clicked.
        std::vector<QCheckBox*> lastOff;
        for (QCheckBox* box : switches) {
            // Inserting at the front turns the ticked switches off in reverse order: lead-in delay
            // first, then transmit, then receive.
            if (box->isChecked())
                lastOff.insert(lastOff.begin(), box);
            else
                Click(box);
        }
        for (const Box& b : Boxes)
            if (std::find(switches.begin(), switches.end(), frmSelcall->*b.box) == switches.end())
                Click(frmSelcall->*b.box);
        for (QCheckBox* box : lastOff)
            Click(box);
        frmSelcall->OKBtnClick();

        // Fill 0x00 gives 0xFF at 0x4B, because all eight of its bits belong to boxes, and 0x10 at
        // 0x4C.
        uint8_t expected[8];
        std::memset(expected, fill, 8);
        for (const Box& b : Boxes)
            expected[b.offset - 0x48] ^= b.mask;
        // 0x4C also holds the group and PTT ANI combos, which keep what they loaded.
        for (int offset = 0x48; offset <= 0x4F; ++offset)
            EXPECT_EQ(image()[offset], expected[offset - 0x48])
                << "byte " << std::hex << offset << " fill " << int(fill);
        EXPECT_EQ(image()[0xAC] & 0x0F, fill & 0x0F) << "tone set keeps bits 3-0";
    }
}

// Receive group uses bits 1-0 of 0x4C and transmit group bits 3-2; PTT ANI uses bits 5 and 6.
TEST_F(Selcall, GroupAndPttAniCombosMapToTheirBits) {
    // Items map to bit pairs out of numeric order: item 2 is 11 and item 3 is 10.
    const uint8_t groupBits[] = {0b00, 0b01, 0b11, 0b10};
    image()[0x4B] = 0x03;
    for (int item = 0; item < 4; ++item) {
        image()[0x4C] = 0x90; // the bits of no combo set
        Show();
        ASSERT_TRUE(testsupport::ChooseItem(frmSelcall->cmbRxGroup, item));
        // The transmit combo gets the mirrored item, so each pass checks two different items; for
        // item 1, rx bits are 01 and tx item 2 gives 11, so the byte is 0x90|0x01|0x0C = 0x9D.
        ASSERT_TRUE(testsupport::ChooseItem(frmSelcall->cmbTxGroup, 3 - item));
        frmSelcall->OKBtnClick();
        EXPECT_EQ(image()[0x4C] & 0x03, groupBits[item]) << "rx item " << item;
        EXPECT_EQ((image()[0x4C] >> 2) & 0x03, groupBits[3 - item]) << "tx item " << 3 - item;
        EXPECT_EQ(image()[0x4C] & 0xF0, 0x90);

        Show(); // and back from the bits to the items
        EXPECT_EQ(frmSelcall->cmbRxGroup->currentIndex(), item);
        EXPECT_EQ(frmSelcall->cmbTxGroup->currentIndex(), 3 - item);
        // Cancel closes the dialog without storing, so the next pass starts from the byte written
        // here.
        frmSelcall->CancelBtnClick();
    }

    // PTT ANI: bit 5 leading edge, bit 6 trailing edge; both set loads as leading edge.
    const std::pair<uint8_t, int> loads[] = {{0x00, 0}, {0x20, 1}, {0x40, 2}, {0x60, 1}};
    // Both bits set (0x60) loads as item 1, so this case checks that what is shown and what is
    // stored can differ.
    for (const auto& [bitsSet, item] : loads) {
        // 0x9F sets every bit apart from the two ANI bits, so any stray write to the rest of the
        // byte shows in the comparison.
        image()[0x4C] = uint8_t(0x9F | bitsSet);
        Show();
        EXPECT_EQ(frmSelcall->cmbPttAni->currentIndex(), item) << int(bitsSet);
        frmSelcall->OKBtnClick();
        // An OK with no change to the combo writes nothing, so 0x60 stays 0x60 even though it
        // shows as item 1.
        EXPECT_EQ(image()[0x4C], 0x9F | bitsSet) << "left alone";
        Show();
        // Choosing another item and then coming back marks the combo as changed; (item + 1) % 3
        // always differs from item.
        ASSERT_TRUE(testsupport::ChooseItem(frmSelcall->cmbPttAni, (item + 1) % 3));
        ASSERT_TRUE(testsupport::ChooseItem(frmSelcall->cmbPttAni, item));
        frmSelcall->OKBtnClick();
        // Only the 0x60 case changes: item 1 stores bit 5 alone, so 0x9F|0x20 = 0xBF, while each
        // other case stores its own bits.
        EXPECT_EQ(image()[0x4C], 0x9F | (item == 1 ? 0x20 : bitsSet))
            << "moved away and back: stored as it shows";
    }
    Show();
    ASSERT_TRUE(testsupport::ChooseItem(frmSelcall->cmbPttAni, 2));
    frmSelcall->OKBtnClick();
    // Item 2 (trailing edge) stores bit 6 alone, giving 0xDF.
    EXPECT_EQ(image()[0x4C], 0x9F | 0x40);
}

TEST_F(Selcall, TonePeriodAndTonesetCombos) {
    // Each stored value shows the largest item not above it, and anything below 33 shows as 20ms;
    // 45 shows 40ms and 255 shows 100ms.
    const std::pair<uint8_t, const char*> periods[] = {
        {0, "20ms"},  {29, "20ms"}, {33, "33ms"}, {45, "40ms"},   {50, "50ms"},
        {69, "50ms"}, {70, "70ms"}, {99, "70ms"}, {100, "100ms"}, {255, "100ms"}};
    // Receive is ticked so that the combos are enabled.
    image()[0x4B] = 0x01;
    for (const auto& [stored, text] : periods) {
        image()[0x89] = stored;
        Show();
        EXPECT_EQ(frmSelcall->cmbSelcallTonePeriod->currentText(), text) << int(stored);
        frmSelcall->OKBtnClick();
        // A value such as 45, shown as 40ms, is written back as 45 and not as 40.
        EXPECT_EQ(image()[0x89], stored) << "an untouched combo keeps the stored value";
    }
    Show();
    ASSERT_TRUE(testsupport::ChooseItem(frmSelcall->cmbSelcallTonePeriod, 1));
    frmSelcall->OKBtnClick();
    // The second item, 33ms, stores 33.
    EXPECT_EQ(image()[0x89], 33) << "a chosen item stores its value";

    // Choosing item 6 writes 6 into bits 7-4 and keeps the low nibble 5, giving 0x65.
    image()[0xAC] = 0x35;
    Show();
    EXPECT_EQ(frmSelcall->cmbSelcallToneset->currentText(), "ZVEI2");
    ASSERT_TRUE(testsupport::ChooseItem(frmSelcall->cmbSelcallToneset, 6));
    frmSelcall->OKBtnClick();
    EXPECT_EQ(image()[0xAC], 0x65);

    // A tone set the list does not know shows no item and is kept unless one is chosen.
    image()[0xAC] = 0x9A;
    // The high nibble 9 matches no item, so the combo shows index -1.
    Show();
    EXPECT_EQ(frmSelcall->cmbSelcallToneset->currentIndex(), -1);
    frmSelcall->OKBtnClick();
    EXPECT_EQ(image()[0xAC], 0x9A);
}

// 0x88 holds the predictive count in bits 7-4 and the non-predictive count in bits 3-0; 0x87 holds
// the number of tones shown on the display.
TEST_F(Selcall, ToneCountsKeepTheirOrderAndLabels) {
    image()[0x4B] = 0x01;
    image()[0x88] = 0x75; // 7 predictive, 5 non-predictive
    image()[0x87] = 4;
    Show();
    EXPECT_EQ(frmSelcall->lblTonePred->text(), "7");
    EXPECT_EQ(frmSelcall->lblToneNonPred->text(), "5");
    EXPECT_EQ(frmSelcall->lblTonesDisplay->text(), "4");

    // The counts the user's predictive count lowers are stored lowered.
    ASSERT_TRUE(testsupport::SlideTo(frmSelcall->hsbTonesPred, 3, By::Keys));
    // Lowering the predictive count to 3 pulls the non-predictive count (5) and the display count
    // (4) down to 3 with it.
    EXPECT_EQ(frmSelcall->hsbToneNonPred->value(), 3);
    EXPECT_EQ(frmSelcall->hsbTonesDisplay->value(), 3);
    EXPECT_EQ(frmSelcall->lblToneNonPred->text(), "3");
    // OK after a count change asks a question; the queued No lets the store go ahead without
    // opening the idents dialog.
    host.messageAnswers.enqueue(platform::IDNO);
    frmSelcall->OKBtnClick();
    // 0x33 is three predictive tones and three non-predictive tones.
    EXPECT_EQ(image()[0x88], 0x33);
    EXPECT_EQ(image()[0x87], 3);

    Show();
    // Right would raise the non-predictive count to 4, but it is held at the predictive count of
    // 3.
    QTest::keyClick(frmSelcall->hsbToneNonPred, Qt::Key_Right);
    EXPECT_EQ(frmSelcall->hsbToneNonPred->value(), 3) << "never above the predictive count";
    ASSERT_TRUE(testsupport::SlideTo(frmSelcall->hsbTonesPred, 8, By::Keys));
    // End tries to take the display bar to its maximum, which stays at 5 even though the
    // predictive count is now 8.
    QTest::keyClick(frmSelcall->hsbTonesDisplay, Qt::Key_End);
    EXPECT_EQ(frmSelcall->hsbTonesDisplay->value(), 5) << "never above 5";

    host.messageAnswers.enqueue(platform::IDNO);
    frmSelcall->OKBtnClick();
    // The non-predictive count stays at 3 when the predictive count rises, giving 0x83.
    EXPECT_EQ(image()[0x88], 0x83);
    EXPECT_EQ(image()[0x87], 5);

    // Stored counts that break the rules are brought into line when shown.
    image()[0x88] = 0x39;
    // 0x39 stores a non-predictive count of 9 above a predictive count of 3; 0xFF is far above the
    // display limit.
    image()[0x87] = 0xFF;
    Show();
    EXPECT_EQ(frmSelcall->hsbTonesPred->value(), 3);
    EXPECT_EQ(frmSelcall->hsbToneNonPred->value(), 3);
    EXPECT_EQ(frmSelcall->hsbTonesDisplay->value(), 3);
    // The clamping done while loading leaves ToneCountChanged at 0, so the next OK asks no
    // question.
    EXPECT_EQ(frmSelcall->ToneCountChanged, 0) << "showing is not a change";
}

// Lead-in delay (0x56) and PTT lead-in (0x85) are shown at 10ms per step, the pause (0x86) at 1ms
// per step, and beep duration (0x31) in seconds: 20 shows 200ms and 7 shows 70ms.
TEST_F(Selcall, TimeBarsLabelsAndStoredValues) {
    image()[0x4B] = 0x07; // receive, transmit, lead-in delay
    image()[0x56] = 20;
    image()[0x85] = 7;
    image()[0x86] = 120;
    image()[0x31] = 30;
    Show();
    EXPECT_EQ(frmSelcall->lblLeadInDelay->text(), "200ms");
    EXPECT_EQ(frmSelcall->lblPttLeadin->text(), "70ms");
    EXPECT_EQ(frmSelcall->lblPausePredNonPred->text(), "120ms");
    EXPECT_EQ(frmSelcall->lblBeepDurationValue->text(), "30s");
    // 150 steps at 10ms each show 1500ms.
    ASSERT_TRUE(testsupport::SlideTo(frmSelcall->hsbLeadInDelay, 150, By::Keys));
    EXPECT_EQ(frmSelcall->lblLeadInDelay->text(), "1500ms");
    QTest::keyClick(frmSelcall->hsbBeepDuration, Qt::Key_End);
    frmSelcall->OKBtnClick();
    EXPECT_EQ(image()[0x56], 150);
    EXPECT_EQ(image()[0x31], 60);
    // Bars that were not moved write back their bytes unchanged.
    EXPECT_EQ(image()[0x85], 7);
    EXPECT_EQ(image()[0x86], 120);

    // A stored time beyond its bar shows clamped, and OK keeps it until the bar moves.
    image()[0x56] = 250;
    // Each value lies beyond its bar's maximum: lead-in delay 200, beep 60, PTT lead-in 100 and
    // pause 250.
    image()[0x31] = 200;
    image()[0x85] = 101;
    image()[0x86] = 251;
    Show();
    EXPECT_EQ(frmSelcall->hsbLeadInDelay->value(), 200);
    EXPECT_EQ(frmSelcall->lblLeadInDelay->text(), "2000ms");
    EXPECT_EQ(frmSelcall->lblBeepDurationValue->text(), "60s");
    EXPECT_EQ(frmSelcall->lblPttLeadin->text(), "1000ms");
    EXPECT_EQ(frmSelcall->lblPausePredNonPred->text(), "250ms");
    frmSelcall->OKBtnClick();
    // Bytes(0x85, 2) reads the PTT lead-in and pause bytes together; both keep their out-of-range
    // values because neither bar moved.
    EXPECT_EQ(Bytes(0x85, 2), (std::vector<uint8_t>{101, 251}));
    EXPECT_EQ(image()[0x56], 250);
    EXPECT_EQ(image()[0x31], 200);
}

TEST_F(Selcall, EnablingFollowsReceiveTransmitAndPttAni) {
    image()[0x4B] = 0x01; // receive only
    image()[0x4C] = 0x20; // PTT ANI on leading edge
    // The pause box is the inverted one, so a clear bit 0 in 0x4E shows it ticked.
    image()[0x4E] = 0x00; // pause ticked
    Show();
    EXPECT_TRUE(frmSelcall->chkRingAlert->isEnabled());
    EXPECT_TRUE(frmSelcall->cmbRxGroup->isEnabled());
    EXPECT_FALSE(frmSelcall->cmbTxGroup->isEnabled());
    // The lead-in delay bar needs transmit and the lead-in delay box; receive alone leaves it off.
    EXPECT_FALSE(frmSelcall->hsbLeadInDelay->isEnabled());
    EXPECT_FALSE(frmSelcall->hsbPttLeadin->isEnabled());
    EXPECT_TRUE(frmSelcall->cmbSelcallToneset->isEnabled());
    EXPECT_TRUE(frmSelcall->hsbPausePredNonPred->isEnabled());

    // setChecked fires the box's signal, so the enabling rules run again without any click.
    frmSelcall->chkSelcallEncEnabled->setChecked(true);
    EXPECT_TRUE(frmSelcall->cmbTxGroup->isEnabled());
    EXPECT_TRUE(frmSelcall->hsbPttLeadin->isEnabled()) << "transmit with leading-edge ANI";
    EXPECT_FALSE(frmSelcall->hsbLeadInDelay->isEnabled()) << "lead-in delay unticked";
    frmSelcall->chkLeadInDelayEnabled->setChecked(true);
    EXPECT_TRUE(frmSelcall->hsbLeadInDelay->isEnabled());
    EXPECT_TRUE(frmSelcall->chkLeadInToneEnabled->isEnabled());
    // Index 2 is the trailing edge, and the PTT lead-in bar is enabled only with leading-edge ANI.
    frmSelcall->cmbPttAni->setCurrentIndex(2);
    EXPECT_FALSE(frmSelcall->hsbPttLeadin->isEnabled());

    // Unticking the pause box disables only its bar; the box itself stays enabled for re-ticking.
    frmSelcall->chkPausePredNonPred->setChecked(false);
    EXPECT_FALSE(frmSelcall->hsbPausePredNonPred->isEnabled());
    EXPECT_TRUE(frmSelcall->chkPausePredNonPred->isEnabled());

    // With both receive and transmit off, every selcall control is disabled, including the pause
    // box and the memory button.
    frmSelcall->chkSelcallDecEnabled->setChecked(false);
    frmSelcall->chkSelcallEncEnabled->setChecked(false);
    EXPECT_FALSE(frmSelcall->chkRingAlert->isEnabled());
    EXPECT_FALSE(frmSelcall->btnSelcallMem->isEnabled());
    EXPECT_FALSE(frmSelcall->hsbTonesPred->isEnabled());
    EXPECT_FALSE(frmSelcall->cmbSelcallToneset->isEnabled());
    EXPECT_FALSE(frmSelcall->hsbLeadInDelay->isEnabled());
    EXPECT_FALSE(frmSelcall->chkPausePredNonPred->isEnabled());
    // None of these changes raised a message box.
    EXPECT_TRUE(host.messages.isEmpty());
}

TEST_F(Selcall, PowerSaveBoxOnlyInformsAndNeverWhileShowing) {
    // Bit 3 of 0x46 is power save.
    image()[0x46] = 0x08; // power save on
    image()[0x4B] = 0x02; // transmit on, lead-in delay off
    Show();
    EXPECT_TRUE(host.messages.isEmpty()) << "not shown by the show sequence";

    // Ticking lead-in delay meets the rule, so no box is raised.
    frmSelcall->chkLeadInDelayEnabled->setChecked(true);
    EXPECT_TRUE(host.messages.isEmpty());
    // Unticking it while power save and transmit are on raises one information box.
    frmSelcall->chkLeadInDelayEnabled->setChecked(false);
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_EQ(host.messages[0].text, "Selcall lead in tone must\nbe used with power save mode.");
    EXPECT_EQ(host.messages[0].caption, "Power Save");
    EXPECT_EQ(host.messages[0].flags, platform::MB_OK | platform::MB_ICONINFORMATION);
    // The box only informs, so the tick stays removed.
    EXPECT_FALSE(frmSelcall->chkLeadInDelayEnabled->isChecked()) << "nothing is changed";

    // The enabling rules run it again while transmit is ticked.
    frmSelcall->cmbPttAni->setCurrentIndex(1);
    // A PTT ANI change reruns the enabling rules, which repeat the check while lead-in delay is
    // off, giving a second message.
    EXPECT_EQ(host.messages.size(), 2);
    // Cancel closes the dialog so that the next Show reloads with power save cleared.
    frmSelcall->CancelBtnClick();

    image()[0x46] = 0x00;
    Show();
    frmSelcall->chkLeadInDelayEnabled->setChecked(true);
    frmSelcall->chkLeadInDelayEnabled->setChecked(false);
    // With power save off, the same untick adds no message, so the count stays at 2.
    EXPECT_EQ(host.messages.size(), 2) << "power save off: no box";
}

TEST_F(Selcall, IdentsAreRelaidWhenThePredictiveCountChanges) {
    // Receive and transmit are both ticked so that the memory button is enabled.
    image()[0x4B] = 0x03;
    // Five predictive and three non-predictive tones.
    image()[0x88] = 0x53;
    // Each ident is 4 bytes; slots 1-39 are 9 bytes apart from 0xB9 and slots 40-99 are 9 bytes
    // apart from 0xB20, so slot 99 is at 0xB20 + 9 * 59.
    Set(0xB5, {0x12, 0x34, 0x5F, 0xFF});           // own ident
    Set(0xB9, {0xAB, 0xCD, 0xEF, 0x01});           // slot 1
    Set(0x218, {0x98, 0x76, 0x54, 0x32});          // LAST
    Set(0xB9 + 4, {0xC1, 0x42, 0x43, 0x44});       // slot 1's tag, Command flag set
    Set(0xB20, {0x11, 0x22, 0x33, 0x44});          // slot 40, in the second table
    Set(0xB20 + 9 * 59, {0x55, 0x66, 0x77, 0x88}); // slot 99
    Show();

    // Five to three is two tones fewer, one byte at two digits per byte.
    ASSERT_TRUE(testsupport::SlideTo(frmSelcall->hsbTonesPred, 3, By::Keys));
    AnswerIdents(true);
    // Opening the idents dialog applies the pending count change before the dialog shows.
    frmSelcall->btnSelcallMemClick();
    // The own ident box now takes exactly as many digits as the new predictive count.
    EXPECT_EQ(frmSelcallIdents->txtRadioIdent->maxLength(), 3);
    // The change is used up by the re-lay, so a later OK asks no question.
    EXPECT_EQ(frmSelcall->ToneCountChanged, 0);
    EXPECT_EQ(image()[0x88], 0x33) << "the new count is written at once";
    // Each ident rotates left one byte: 12 34 5F FF becomes 34 5F FF 12. The dropped byte moves to
    // the end instead of being lost, which lets growing back restore it.
    EXPECT_EQ(Bytes(0xB5, 4), (std::vector<uint8_t>{0x34, 0x5F, 0xFF, 0x12}));
    EXPECT_EQ(Bytes(0xB9, 4), (std::vector<uint8_t>{0xCD, 0xEF, 0x01, 0xAB}));
    EXPECT_EQ(Bytes(0x218, 4), (std::vector<uint8_t>{0x76, 0x54, 0x32, 0x98}));
    // Only the first four bytes of each slot are rotated; the tag bytes that follow keep their
    // flag.
    EXPECT_EQ(Bytes(0xB9 + 4, 4), (std::vector<uint8_t>{0xC1, 0x42, 0x43, 0x44})) << "tag kept";
    EXPECT_EQ(Bytes(0xB20, 4), (std::vector<uint8_t>{0x22, 0x33, 0x44, 0x11}))
        << "every memory keeps calling the same number";
    EXPECT_EQ(Bytes(0xB20 + 9 * 59, 4), (std::vector<uint8_t>{0x66, 0x77, 0x88, 0x55}));

    // The same count again: nothing to re-lay.
    AnswerIdents(true);
    // With the count unchanged since the last re-lay, opening the dialog rotates nothing.
    frmSelcall->btnSelcallMemClick();
    EXPECT_EQ(Bytes(0xB5, 4), (std::vector<uint8_t>{0x34, 0x5F, 0xFF, 0x12}));

    // Growing back restores the digits, even after an OK in the idents dialog.
    ASSERT_TRUE(testsupport::SlideTo(frmSelcall->hsbTonesPred, 5, By::Keys));
    AnswerIdents(true);
    frmSelcall->btnSelcallMemClick();
    EXPECT_EQ(Bytes(0xB5, 4), (std::vector<uint8_t>{0x12, 0x34, 0x5F, 0xFF}));
    EXPECT_EQ(Bytes(0x218, 4), (std::vector<uint8_t>{0x98, 0x76, 0x54, 0x32}));
    EXPECT_EQ(Bytes(0xB20 + 9 * 59, 4), (std::vector<uint8_t>{0x55, 0x66, 0x77, 0x88}));
    EXPECT_EQ(image()[0x88], 0x53);
    frmSelcall->OKBtnClick();
    // Opening the idents after the change takes away the need for the question at OK.
    EXPECT_TRUE(host.messages.isEmpty()) << "the idents were seen: no question";
}

namespace {

// Where the radio keeps its idents: the own ident, LAST, then slots 1-99.
std::vector<int> IdentAddresses() {
    // The own ident and LAST come first, then 99 slots; slot index 39 (slot 40) starts the second
    // table at 0xB20. That makes 101 addresses in all.
    std::vector<int> addresses{0xB5, 0x218};
    for (int slot = 0; slot < 99; ++slot)
        addresses.push_back(slot < 39 ? 0xB9 + 9 * slot : 0xB20 + 9 * (slot - 39));
    return addresses;
}

} // namespace

// A stored count the bar cannot show (9; the bar shows 8) is no change of the user's: the
// idents opened and OK'd stay as stored. The user's click on the bar's arrow (to 7, two
// tones fewer than stored) re-lays every ident two digits, one byte, to the left.
TEST_F(Selcall, OnlyACountTheUserSetReLaysTheIdents) {
    // Varied image contents let any stray write show up in the comparison against the snapshot.
    imagecheck::FillRandom(33);
    // OR keeps the other bits and ticks receive and transmit so that the memory button is enabled.
    image()[0x4B] |= 0x03;
    // The stored predictive count is 9, one more than the bar's maximum of 8; the non-predictive
    // count is 2.
    image()[0x88] = 0x92;
    const QByteArray stored = imagecheck::Snapshot();
    // The callbacks are registered before the click that opens each dialog, so each runs once its
    // dialog is active: first acts on the predictive bar, then the idents dialog is opened and
    // OK'd, then the selcall dialog is OK'd.
    const auto openIdentsAndOk = [](const std::function<void(QScrollBar*)>& first) {
        WhenActive(frmSelcall, [first] {
            first(frmSelcall->hsbTonesPred);
            WhenActive(frmSelcallIdents,
                       [] { QTest::mouseClick(frmSelcallIdents->OKBtn, Qt::LeftButton); });
            QTest::mouseClick(frmSelcall->btnSelcallMem, Qt::LeftButton);
            QTest::mouseClick(frmSelcall->OKBtn, Qt::LeftButton);
        });
        // This click opens the selcall dialog and so starts the whole sequence above.
        frmBelmar->EditButtonClick(frmBelmar->btnSelcall);
    };
    // The first pass leaves the bar where it loaded and only checks that 9 shows as 8.
    openIdentsAndOk([](QScrollBar* bar) { EXPECT_EQ(bar->value(), 8); });
    // Loading 9 as 8 is not the user's change, so the image must come back unchanged, with 0x88
    // still 0x92.
    EXPECT_EQ(imagecheck::Changes(stored, imagecheck::Snapshot()),
              std::vector<imagecheck::Change>{});

    openIdentsAndOk([](QScrollBar* bar) {
        // A click at x = 2, half way down the bar, lands on its left arrow and lowers the bar by
        // one step.
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(2, bar->height() / 2));
        EXPECT_EQ(bar->value(), 7);
    });
    QByteArray expected = stored;
    expected[0x88] = char(0x72); // 7 predictive, the non-predictive 2 as stored
    // A left rotation by one byte: bytes a b c d become b c d a at each ident address.
    for (int at : IdentAddresses())
        for (int i = 0; i < 4; ++i)
            expected[at + i] = stored[at + (i + 1) % 4];
    EXPECT_EQ(imagecheck::Changes(expected, imagecheck::Snapshot()),
              std::vector<imagecheck::Change>{});
    // The idents were opened after the change, so OK asks nothing.
    EXPECT_TRUE(host.messages.isEmpty());
}

TEST_F(Selcall, OkAfterACountChangeAsksAboutTheIdents) {
    image()[0x4B] = 0x03;
    image()[0x88] = 0x55;
    Set(0xB5, {0x12, 0x34, 0x5F, 0xFF});
    Show();
    // Any move of the bar counts as a change, even one that ends back where it started.
    ASSERT_TRUE(testsupport::SlideTo(frmSelcall->hsbTonesPred, 6, By::Keys));
    // Back: still a change.
    ASSERT_TRUE(testsupport::SlideTo(frmSelcall->hsbTonesPred, 5, By::Keys));
    // No answers the question and closes the dialog without opening the idents.
    host.messageAnswers.enqueue(platform::IDNO);
    frmSelcall->OKBtnClick();
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_EQ(host.messages[0].caption, "Ident length changed");
    EXPECT_EQ(host.messages[0].text, "The number of Selcall Tones has changed.\n"
                                     "You will need to check the Selcall idents.\n\n"
                                     "Would you like to edit them now?");
    EXPECT_EQ(host.messages[0].flags, platform::MB_YESNO | platform::MB_ICONQUESTION);
    EXPECT_FALSE(frmSelcall->isVisible());

    Show();
    // Five to three, then No: the new count is stored but the idents are not rotated.
    ASSERT_TRUE(testsupport::SlideTo(frmSelcall->hsbTonesPred, 3, By::Keys));
    host.messageAnswers.enqueue(platform::IDNO);
    frmSelcall->OKBtnClick();
    EXPECT_EQ(image()[0x88], 0x33) << "No stores the new count";
    EXPECT_EQ(Bytes(0xB5, 4), (std::vector<uint8_t>{0x12, 0x34, 0x5F, 0xFF})) << "not re-laid";

    Show();
    ASSERT_TRUE(testsupport::SlideTo(frmSelcall->hsbTonesPred, 5, By::Keys));
    // Yes opens the idents dialog from inside OK; the queued timer then runs within that dialog,
    // records that it is visible, and confirms it.
    host.messageAnswers.enqueue(platform::IDYES);
    bool identsShown = false;
    QTimer::singleShot(0, [&identsShown] {
        identsShown = frmSelcallIdents->isVisible();
        frmSelcallIdents->OKBtnClick();
    });
    frmSelcall->OKBtnClick();
    EXPECT_TRUE(identsShown);
    EXPECT_EQ(image()[0x88], 0x53);
    // Three to five rotates right by one byte: 12 34 5F FF becomes FF 12 34 5F.
    EXPECT_EQ(Bytes(0xB5, 4), (std::vector<uint8_t>{0xFF, 0x12, 0x34, 0x5F}));
}

TEST_F(Selcall, CancelPutsBackTheWholeImage) {
    // A changing pattern across the whole image, so that putting it back is checked at every byte.
    for (int i = 0; i < IMAGE_SIZE; ++i)
        image()[i] = uint8_t(i * 7 + 3);
    image()[0x4B] = 0x07;
    image()[0x88] = 0x53;
    const std::vector<uint8_t> before = Bytes(0, IMAGE_SIZE);
    Show();
    Click(frmSelcall->chkRingAlert);
    // Five to seven, so the idents dialog re-lays each ident before it opens.
    ASSERT_TRUE(testsupport::SlideTo(frmSelcall->hsbTonesPred, 7, By::Keys));
    // Re-lay, then change the own ident in the idents dialog and confirm it there.
    QTimer::singleShot(0, [] {
        // Seven digits, matching the new count, typed over the own ident.
        testsupport::TypeOver(frmSelcallIdents->txtRadioIdent, "1234567");
        frmSelcallIdents->OKBtnClick();
    });
    frmSelcall->btnSelcallMemClick();
    // The re-lay and the OK in the idents dialog have already written to the image, so Cancel has
    // real changes to undo.
    EXPECT_NE(Bytes(0, IMAGE_SIZE), before);
    frmSelcall->CancelBtnClick();
    EXPECT_EQ(Bytes(0, IMAGE_SIZE), before);

    Show(); // closing by the window's close box is a Cancel too
    ASSERT_TRUE(testsupport::SlideTo(frmSelcall->hsbLeadInDelay, 3, By::Keys));
    // OK makes the stored image the new baseline for the close that follows.
    frmSelcall->OKBtnClick();
    const std::vector<uint8_t> stored = Bytes(0, IMAGE_SIZE);
    Show();
    Click(frmSelcall->chkSlowBeeps);
    // close() acts as the window's close box; the box change is dropped and the image matches the
    // last OK.
    frmSelcall->close();
    EXPECT_EQ(Bytes(0, IMAGE_SIZE), stored);
}

TEST_F(Selcall, HelpPaneShowsTheLineOfEachControl) {
    Show();
    QTextEdit* pane = frmSelcall->HelpText;
    // Sending FocusIn directly shows the control's help without giving it real focus.
    const auto helpOf = [pane](QWidget* control) {
        QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(control, &focusIn);
        return pane->toPlainText();
    };
    EXPECT_EQ(helpOf(frmSelcall->OKBtn), "The OK button exits the screen and saves any changes.");
    EXPECT_EQ(helpOf(frmSelcall->lblTonesDisplay),
              "Set the number of tones to display on the screen in 'Call To' and 'Call From' "
              "modes. The rightmost digits of an ID are displayed.");
    EXPECT_EQ(helpOf(frmSelcall->lblBeepDurationValue), "Set the duration of Selcall Beep Alerts.");
    EXPECT_EQ(helpOf(frmSelcall->chkAlarmIndivCall),
              "Sets an alarm output if an individual call has been received.");
    // Controls that have no help line leave the pane empty.
    EXPECT_EQ(helpOf(frmSelcall->cmbTxGroup), "");
    EXPECT_EQ(helpOf(frmSelcall->hsbPttLeadin), "");
}
