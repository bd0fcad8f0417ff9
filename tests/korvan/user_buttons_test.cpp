// User-defined buttons: function codes, recall lists, DTMF memories, scan mode bits, the
// enable rules, and the two live boxes that send byte 2 to the radio at once.

#include "Image_fixture.h"
#include "Key_functions.h"
#include "Ser_com.h"
#include "Up_down.h"
#include "User_btn.h"
#include "support/FirstGenRadio.h"
#include "support/Typing.h"
#include "support/Waits.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <cstring>

using imagecheck::Change;
using imagecheck::Changes;
using imagecheck::Snapshot;

namespace {

// Function-code bytes of the nine keys, in the order F1, F2, F3, F4, A, B, E, Call, MicA. This is
// the same order as the combos in ScanModeBitsFollowTheKeys, and key E's code at 0x82 pairs with
// its speed-dial byte 0x83 in EachControlChangesOnlyItsOwnBits.
constexpr int FunctionBytes[] = {0x8F, 0x90, 0x91, 0x92, 0x8D, 0x8E, 0x82, 0x50, 0x44};
// Speed-dial byte of each key, at the same index as its function byte. For example, 0x8D pairs
// with 0xAD, as the load test's F5 comments show.
constexpr int SpeedDialBytes[] = {0xAF, 0xB0, 0xB1, 0xB2, 0xAD, 0xAE, 0x83, 0xB3, 0x45};
// First byte of each of the four DTMF memories, 6 bytes apart. Memory 3, for instance, fills 0x9F
// through 0xA4 in DtmfMemoriesEncodeAndDecode.
constexpr int DtmfOffsets[] = {0x93, 0x99, 0x9F, 0xA5};

class UserButtonsTest : public ImageDialogFixture<TfrmUserButtons, frmUserButtons> {
protected:
    // Channel c (1..99) in use, named.
    void AddChannel(int c, const char* name) {
        // Records are 8 bytes apart, and bit 0 of byte 6 marks one in use; for c = 3 that byte is
        // 0x4DF + 16 + 6 = 0x4F5.
        image()[0x4DF + 8 * (c - 1) + 6] |= 0x01;
        // Names take 5 bytes each, zero-padded and with no terminator, so "REPEATER1" is cut to
        // "REPEA" as the recall list test expects.
        uint8_t* chars = image() + 745 + 5 * (c - 1);
        std::memset(chars, 0, 5);
        std::memcpy(chars, name, std::min<size_t>(5, std::strlen(name)));
    }
    void ClearChannels() {
        for (int c = 1; c <= 99; ++c)
            image()[0x4DF + 8 * (c - 1) + 6] &= 0xFE;
        // Channel 100 keeps its in-use flag in its own record at 0x221, as
        // ChannelHundredComesFromItsOwnRecord shows, so clearing 1..99 alone would leave it
        // listed.
        image()[0x221 + 6] &= 0xFE;
    }
    // Opens the list and takes the entry it shows, as a user would.
    static void PickShownEntry(QComboBox* combo) {
        // The entry is picked through the popup view and the Return key, the user path, rather
        // than by setting the index from code.
        combo->showPopup();
        QTest::keyClick(combo->view(), Qt::Key_Return);
    }
    // Bit 3 of 0x47 decides whether the recall lists carry the 40 CB entries.
    void EnableCb(bool on) { image()[0x47] = on ? image()[0x47] | 0x08 : image()[0x47] & ~0x08; }

    // A random image whose fields hold what the dialog can show, so OK writes them back
    // unchanged: valid codes, a scan mode that follows the keys, a listed scan speed,
    // well-formed DTMF memories.
    static void FillConsistent(uint32_t seed) {
        // The random bytes are then trimmed to codes the lists can show: 0..41 for functions and
        // 0..39 for speed-dial entries.
        imagecheck::FillRandom(seed);
        for (int i = 0; i < 9; ++i) {
            image()[FunctionBytes[i]] %= 42;
            image()[SpeedDialBytes[i]] %= 40;
        }
        // With the call key on Scan (5) and every other key on 3, no key toggles OS/GS mode. The
        // group-scan bits 0x06 written below then agree with the keys, so OK has no reason to
        // rewrite 0x4A.
        image()[0x50] = 5; // call key scans
        image()[0x8F] = 3; // no mode toggle
        image()[0x90] = 3;
        image()[0x91] = 3;
        image()[0x92] = 3;
        image()[0x8D] = 3;
        image()[0x8E] = 3;
        image()[0x82] = 3;
        image()[0x44] = 3;
        image()[0x4A] = (image()[0x4A] & 0xF8) | 0x06; // group scan
        // 10 is a speed the list stores; 0 is not, as the load test shows.
        image()[0x54] = 10;
        // Maps any random byte onto the 1..10 range the rate box accepts; 0x37, for example, gives
        // 1 + 55 % 10 = 6.
        image()[0x55] = 1 + image()[0x55] % 10;
        // Per the load and DTMF tests these bytes read as "12*#p": digits as nibbles, A for *, B
        // for #, C for p, then F as the end mark.
        const uint8_t dtmf[] = {0x12, 0xAB, 0xCF};
        for (int offset : DtmfOffsets)
            std::memcpy(image() + offset, dtmf, sizeof dtmf);
    }
};

TEST_F(UserButtonsTest, FunctionNamesByCode) {
    EXPECT_EQ(TfrmUserButtons::FunctionName(0), "Disabled");
    EXPECT_EQ(TfrmUserButtons::FunctionName(6), "OS/GS mode toggle");
    EXPECT_EQ(TfrmUserButtons::FunctionName(17), "Recall channel M4 & speed dial Selcall Memory");
    // The expectation reads 22 + 4*2 + 3 = 33 as recall M3 with DTMF M4, so from code 22 each
    // recall memory takes four codes, one per DTMF memory. By the same layout, 27 = 22 + 4 + 1 is
    // M2 with DTMF M2, as used below.
    EXPECT_EQ(TfrmUserButtons::FunctionName(22 + 4 * 2 + 3),
              "Recall channel M3 & speed dial DTMF M4");
    EXPECT_EQ(TfrmUserButtons::FunctionName(41), "S-Meter (toggle)");
    // Negative codes, 42 and 255 (asked through an instance) name Disabled rather than failing.
    EXPECT_EQ(TfrmUserButtons::FunctionName(-1), "Disabled");
    EXPECT_EQ(TfrmUserButtons::FunctionName(42), "Disabled");
    EXPECT_EQ(frmUserButtons->FunctionName(255), "Disabled");
    // The key lists hold the 42 codes 0..41, so an item's index is its code, and item 38 is Call.
    ASSERT_EQ(frmUserButtons->cmbButtonMicA->count(), 42);
    EXPECT_EQ(frmUserButtons->cmbButtonMicA->itemText(38), "Call");
}

TEST_F(UserButtonsTest, LoadShowsCodesAndOutOfRangeCodes) {
    FillConsistent(1);
    image()[0x8F] = 40;  // F1: monitor toggle
    image()[0x8D] = 13;  // F5: speed dial selcall
    image()[0xAD] = 7;   // F5 speed dial M8
    // 42 and 200 lie outside 0..41: the call list still shows Disabled while F2 shows no item. OK
    // must store neither as a change.
    image()[0x50] = 42;  // call: out of range
    image()[0x90] = 200; // F2: out of range
    // Bit k of 0x34 drives off-hook box k; 0xA5 sets k = 0, 2, 5 and 7.
    image()[0x34] = 0xA5;
    // A speed of 0 is not in the list. It loads as Fast at index 2, but the image keeps 0 unless
    // the user picks a speed.
    image()[0x54] = 0;
    // Setting bit 2 of 0x4A selects GS mode, the same bit storeWith and FillConsistent use for
    // group scan.
    image()[0x4A] |= 0x04;
    image()[0x55] = 4;
    Open();
    EXPECT_EQ(frmUserButtons->cmbButtonF1->currentText(), "Monitor (toggle)");
    EXPECT_EQ(frmUserButtons->cmbButtonCall->currentText(), "Disabled");
    EXPECT_EQ(frmUserButtons->cmbButtonF2->currentIndex(), -1);
    EXPECT_EQ(frmUserButtons->cmbSelcallBtnA->currentText(), "M8");
    EXPECT_TRUE(frmUserButtons->cmbSelcallBtnA->isEnabled());
    EXPECT_FALSE(frmUserButtons->cmbSelcallBtnF1->isEnabled());
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(frmUserButtons->chkOffHook[k]->isChecked(), bool(0xA5 & (1 << k))) << k;
    EXPECT_EQ(frmUserButtons->cmbScanSpeed->currentIndex(), 2) << "0 loads as Fast";
    EXPECT_TRUE(frmUserButtons->rbGsMode->isChecked());
    EXPECT_EQ(frmUserButtons->editPriChkRate->text(), "4");
    EXPECT_EQ(frmUserButtons->txtDtmfMem1->text(), "12*#p");
    Ok();
    EXPECT_EQ(image()[0x50], 42) << "codes no item shows are kept";
    EXPECT_EQ(image()[0x90], 200);
    EXPECT_EQ(image()[0x54], 0) << "a speed no item stores is kept while untouched";

    // Moved away and back to the "Disabled" it shows, the call key stores that code.
    image()[0x50] = 0xEE;
    // 0xEE is out of range too. Down then Up lands back on Disabled, but it counts as a user
    // choice, so OK writes keyfn::Disabled over the 0xEE.
    Open();
    QComboBox* call = frmUserButtons->cmbButtonCall;
    EXPECT_EQ(call->currentText(), "Disabled");
    QTest::keyClick(call, Qt::Key_Down);
    QTest::keyClick(call, Qt::Key_Up);
    EXPECT_EQ(call->currentText(), "Disabled");
    Ok();
    EXPECT_EQ(image()[0x50], keyfn::Disabled);
}

TEST_F(UserButtonsTest, OkWithoutChangesKeepsEveryByte) {
    // Runs the no-change check for each of the six seeds over a fully random image, where many
    // codes fall outside what the lists show.
    ExpectOkKeepsEveryByte({2u, 3u, 4u, 18u, 19u, 20u}, imagecheck::FillRandom);
}

TEST_F(UserButtonsTest, EachControlChangesOnlyItsOwnBits) {
    // Each row names a box and the single bit it owns. The enabler is a key code that makes a
    // normally greyed box clickable.
    struct Row {
        QCheckBox* box;
        int offset;
        int bit;
        int enabler = -1; // a function that enables a box the keys leave greyed
    };
    std::vector<Row> rows = {
        {frmUserButtons->chkMonitorOpenSql, 0x47, 6, keyfn::Monitor},
        {frmUserButtons->chkQuietMemMod, 0x48, 0, keyfn::Quiet},
        {frmUserButtons->chkScanMemMod, 0x48, 1},
        {frmUserButtons->chkRecallChMod, 0x48, 2, keyfn::RecallM1},
        {frmUserButtons->chkCallButtonEnabled, 0x4D, 5},
        {frmUserButtons->chkAlarmInput, 0x4E, 5},
        {frmUserButtons->chkGsTxOnHold, 0x4E, 6},
        {frmUserButtons->chkF1F4RsImm, 0x4F, 5},
    };
    // The eight off-hook boxes own bits 0..7 of 0x34.
    for (int k = 0; k < 8; ++k)
        rows.push_back({frmUserButtons->chkOffHook[k], 0x34, k});
    for (const Row& row : rows) {
        // The seed comes from the bit position, so each row gets its own image; for the monitor
        // box it is 0x47*8 + 6 = 574.
        FillConsistent(uint32_t(row.offset * 8 + row.bit));
        const QByteArray before = Snapshot();
        Open();
        // A greyed box is clicked while F1's function enables it, and stored greyed again.
        QComboBox* f1 = frmUserButtons->cmbButtonF1;
        // F1's loaded code is remembered so it can be put back afterwards. Putting it back must
        // grey an enabled box again while keeping the state the click gave it.
        const int f1Code = f1->currentIndex();
        if (row.enabler >= 0) {
            ASSERT_TRUE(testsupport::ChooseItem(f1, row.enabler));
        }
        ASSERT_TRUE(row.box->isEnabled()) << row.box->text().toStdString();
        testsupport::Click(row.box);
        ASSERT_TRUE(testsupport::ChooseItem(f1, f1Code));
        // Boxes with an enabler end up greyed once F1 returns to its code, yet their click must
        // still be stored.
        EXPECT_EQ(row.box->isEnabled(), row.enabler < 0);
        Ok();
        // The one difference allowed in the whole image is the single bit the box toggled.
        EXPECT_EQ(Changes(before, Snapshot()),
                  (std::vector<Change>{{row.offset, uint8_t(1u << row.bit)}}))
            << row.box->text().toStdString();
    }

    FillConsistent(5);
    // Rate 1 and speed-dial byte 0 make the up arrow and the two picks each change one known byte.
    image()[0x55] = 1;
    image()[0x83] = 0;
    QByteArray before = Snapshot();
    Open();
    // Code 13 on key E is stored at 0x82, and its speed-dial pick 39 at 0x83.
    ASSERT_TRUE(testsupport::ChooseItem(frmUserButtons->cmbButtonE, 13));
    ASSERT_TRUE(testsupport::ChooseItem(frmUserButtons->cmbSelcallBtnE, 39));
    QTest::mouseClick(frmUserButtons->udPriChkRate->buttons()->upButton(), Qt::LeftButton);
    Ok();
    const auto changes = Changes(before, Snapshot());
    // Three bytes change: the rate at 0x55, from 1 to 2 by the up arrow, plus the two bytes of key
    // E.
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].offset, 0x55);
    EXPECT_EQ(image()[0x82], 13);
    EXPECT_EQ(image()[0x83], 39);

    // A rate typed into the box counts; the box takes only 1..10, and left empty it shows
    // the rate that stands.
    FillConsistent(17);
    Open();
    QLineEdit* rate = frmUserButtons->editPriChkRate;
    // A typed rate counts without the up-down arrows being touched.
    testsupport::TypeOver(rate, "7");
    Ok();
    EXPECT_EQ(image()[0x55], 7);
    Open();
    frmUserButtons->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frmUserButtons));
    rate->setFocus();
    // The box takes only 1..10, so the second 9 of "99" is refused and "0" is refused outright,
    // leaving the box empty.
    testsupport::TypeOver(rate, "99");
    EXPECT_EQ(rate->text(), "9");
    testsupport::TypeOver(rate, "0");
    EXPECT_EQ(rate->text(), "");
    // Leaving the box empty puts back the rate that stands, 7, instead of storing nothing.
    QTest::keyClick(rate, Qt::Key_Tab);
    EXPECT_EQ(rate->text(), "7");
    Ok();
    EXPECT_EQ(image()[0x55], 7);
    // Escape while the box is empty: the next opening shows the stored rate again.
    Open();
    rate->setFocus();
    testsupport::TypeOver(rate, "");
    // Escape closes the dialog like Cancel while the box is still empty; reopening must load 7
    // from the image again.
    QTest::keyClick(rate, Qt::Key_Escape);
    ASSERT_FALSE(frmUserButtons->isVisible());
    Open();
    EXPECT_EQ(rate->text(), "7");
    Cancel();

    // A stored rate outside 1..10 shows as it is; the focus passing through the box, by
    // Tab or by a click before OK, changes neither what it shows nor what is stored.
    for (const int stored : {0, 11, 200}) {
        // 0, 11 and 200 lie outside 1..10. Loading must show them verbatim, and neither Tab nor a
        // click followed by OK may turn them into a value the box would accept.
        FillConsistent(uint32_t(30 + stored));
        image()[0x55] = uint8_t(stored);
        const QByteArray unchanged = Snapshot();
        Open();
        frmUserButtons->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frmUserButtons));
        ASSERT_TRUE(testsupport::TabThrough(rate)) << stored;
        EXPECT_EQ(rate->text(), QString::number(stored));
        Ok();
        EXPECT_EQ(Snapshot(), unchanged) << stored;
        Open();
        frmUserButtons->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frmUserButtons));
        // A click into the box and then straight onto OK is the second way the focus can leave it.
        QTest::mouseClick(rate, Qt::LeftButton);
        EXPECT_TRUE(rate->hasFocus());
        QTest::mouseClick(frmUserButtons->OKBtn, Qt::LeftButton);
        EXPECT_FALSE(frmUserButtons->isVisible());
        EXPECT_EQ(Snapshot(), unchanged) << stored;
    }

    // A list the program empties and sets back shows as it was loaded: the code bytes stay.
    FillConsistent(6);
    const QByteArray listed = Snapshot();
    Open();
    // Clearing the index to -1 and setting it back is done from code, not by the user, so it must
    // not make OK rewrite the code bytes.
    for (QComboBox* list : {frmUserButtons->cmbButtonF3, frmUserButtons->cmbSelcallBtnF3}) {
        const int shown = list->currentIndex();
        list->setCurrentIndex(-1);
        list->setCurrentIndex(shown);
    }
    Ok();
    EXPECT_EQ(Snapshot(), listed);
}

TEST_F(UserButtonsTest, ScanModeBitsFollowTheKeys) {
    // The mode bits change only when the keys or the mode buttons give another mode.
    auto storeWith = [this](std::initializer_list<int> codes, bool groupScan, int callKey = 3) {
        // storeWith loads the given call key and the mode bits 0xF8 | group | 0x03, picks the
        // codes and presses OK. It returns the stored 0x4A, whose low three bits show whether the
        // mode was kept or recomputed.
        FillConsistent(7);
        image()[0x50] = uint8_t(callKey);
        // The low bits 0x03 match neither value written below for a mode with a Scan key (0x06 or
        // 0x02), so a result still ending in 0x03 or 0x07 shows the bits were not recomputed.
        image()[0x4A] = 0xF8 | (groupScan ? 0x04 : 0x00) | 0x03;
        Open();
        QComboBox* keys[] = {frmUserButtons->cmbButtonF1,  frmUserButtons->cmbButtonF2,
                             frmUserButtons->cmbButtonF3,  frmUserButtons->cmbButtonF4,
                             frmUserButtons->cmbButtonA,   frmUserButtons->cmbButtonB,
                             frmUserButtons->cmbButtonE,   frmUserButtons->cmbButtonCall,
                             frmUserButtons->cmbButtonMicA};
        // The user picks only the functions that differ; the others default to 0.
        for (int i = 0; i < 9; ++i) {
            // Keys past the given list get 0, so the call key's loaded code is replaced by 0
            // unless nine codes are given.
            const int code = i < int(codes.size()) ? codes.begin()[i] : 0;
            EXPECT_TRUE(testsupport::ChooseItem(keys[i], code));
        }
        Ok();
        return image()[0x4A];
    };
    // The Scan on the call key (5) is removed: the group bit clears and the low bits 0x03 stay,
    // giving 0xFB.
    EXPECT_EQ(storeWith({1, 2}, true, 5), 0xFB) << "no Scan key any more: open scan";
    // Every key keeps the 3 it loaded with, so 0xFF comes back untouched.
    EXPECT_EQ(storeWith({3, 3, 3, 3, 3, 3, 3, 3, 3}, true), 0xFF) << "no key changed: bits kept";
    EXPECT_EQ(storeWith({1, 2}, true), 0xFF)
        << "keys changed, still no Scan key: the same mode, bits kept";
    // The low three bits become 000 when Scan and the OS/GS toggle (6) are both on keys, even
    // though open scan was loaded.
    EXPECT_EQ(storeWith({5, 5, 6}, false), 0xF8) << "Scan and a mode toggle";
    // With Scan alone the low bits become 0x06 for group scan or 0x02 for open scan, under the
    // kept 0xF8.
    EXPECT_EQ(storeWith({5}, true), 0xFE) << "Scan, group scan chosen";
    EXPECT_EQ(storeWith({5}, false), 0xFA) << "Scan, open scan chosen";

    FillConsistent(8);
    Open();
    ASSERT_TRUE(testsupport::ChooseItem(frmUserButtons->cmbButtonCall, 5));
    testsupport::Click(frmUserButtons->rbOsMode);
    ASSERT_TRUE(testsupport::ChooseItem(frmUserButtons->cmbScanSpeed, 0));
    Ok();
    // Scan on the call key with OS chosen stores 0x02, and speed list index 0 stores 20.
    EXPECT_EQ(image()[0x4A] & 0x07, 0x02);
    EXPECT_EQ(image()[0x54], 20);
}

TEST_F(UserButtonsTest, EnableRulesFollowTheKeys) {
    FillConsistent(9);
    for (int byte : FunctionBytes)
        image()[byte] = 0;
    // Code 40 on the 0x8D key leaves the monitor box greyed, while the same code on F1 enables it
    // below.
    image()[0x8D] = 40; // F5: monitor toggle does not count
    Open();
    EXPECT_FALSE(frmUserButtons->chkMonitorOpenSql->isEnabled());
    EXPECT_FALSE(frmUserButtons->cmbScanSpeed->isEnabled());
    EXPECT_FALSE(frmUserButtons->rbOsMode->isEnabled());
    EXPECT_FALSE(frmUserButtons->chkQuietMemMod->isEnabled());
    EXPECT_FALSE(frmUserButtons->cmbRecallM2->isEnabled());
    EXPECT_FALSE(frmUserButtons->txtDtmfMem1->isEnabled());
    // Memories 3 and 4 stay enabled with no key using them, unlike memories 1 and 2.
    EXPECT_TRUE(frmUserButtons->txtDtmfMem3->isEnabled()) << "memories 3 and 4 stay enabled";
    EXPECT_TRUE(frmUserButtons->txtDtmfMem4->isEnabled());

    frmUserButtons->cmbButtonF1->setCurrentIndex(40);
    EXPECT_TRUE(frmUserButtons->chkMonitorOpenSql->isEnabled());
    frmUserButtons->cmbButtonF1->setCurrentIndex(0);
    // Code 2 on key B enables the monitor box as well.
    frmUserButtons->cmbButtonB->setCurrentIndex(2); // Monitor, on any key
    EXPECT_TRUE(frmUserButtons->chkMonitorOpenSql->isEnabled());

    // Code 27 enables recall M2 and DTMF M2 only. The recall-change box still needs another code,
    // which 10 on F3 supplies.
    frmUserButtons->cmbButtonF2->setCurrentIndex(27); // recall M2 & DTMF M2
    EXPECT_TRUE(frmUserButtons->cmbRecallM2->isEnabled());
    EXPECT_TRUE(frmUserButtons->lblRecallM2->isEnabled());
    EXPECT_FALSE(frmUserButtons->cmbRecallM1->isEnabled());
    EXPECT_TRUE(frmUserButtons->txtDtmfMem2->isEnabled());
    EXPECT_FALSE(frmUserButtons->txtDtmfMem1->isEnabled());
    EXPECT_FALSE(frmUserButtons->chkRecallChMod->isEnabled());
    frmUserButtons->cmbButtonF3->setCurrentIndex(10);
    EXPECT_TRUE(frmUserButtons->chkRecallChMod->isEnabled());
    // These queries agree with the enable state: RecallChannelInUse gives true for 2 and false for
    // 5, and DtmfMemoryInUse(0) gives false.
    EXPECT_TRUE(frmUserButtons->RecallChannelInUse(2));
    EXPECT_FALSE(frmUserButtons->RecallChannelInUse(5));
    EXPECT_FALSE(frmUserButtons->DtmfMemoryInUse(0));

    frmUserButtons->cmbButtonF4->setCurrentIndex(5); // Scan
    // With Scan on F4, the speed list and mode buttons enable; the priority-check rate enables
    // only in GS mode.
    frmUserButtons->rbOsMode->setChecked(true);
    EXPECT_TRUE(frmUserButtons->cmbScanSpeed->isEnabled());
    EXPECT_TRUE(frmUserButtons->rbGsMode->isEnabled());
    EXPECT_FALSE(frmUserButtons->udPriChkRate->isEnabled());
    frmUserButtons->rbGsMode->setChecked(true);
    EXPECT_TRUE(frmUserButtons->udPriChkRate->isEnabled());
    EXPECT_TRUE(frmUserButtons->chkGsTxOnHold->isEnabled());
    frmUserButtons->rbOsMode->setChecked(true);
    // Once a key carries the OS/GS toggle (6), the mode buttons grey out and the rate enables even
    // with OS checked.
    frmUserButtons->cmbButtonE->setCurrentIndex(6); // OS/GS toggle
    EXPECT_FALSE(frmUserButtons->rbGsMode->isEnabled());
    EXPECT_TRUE(frmUserButtons->udPriChkRate->isEnabled());
    EXPECT_TRUE(frmUserButtons->OsGsKeyUsed);
    EXPECT_TRUE(frmUserButtons->ScanKeyUsed);
    // Code 8 on MicA enables the quiet-mode box.
    frmUserButtons->cmbButtonMicA->setCurrentIndex(8);
    EXPECT_TRUE(frmUserButtons->chkQuietMemMod->isEnabled());
    Cancel();
}

TEST_F(UserButtonsTest, RecallListsShowChannelsAndCbChannels) {
    FillConsistent(10);
    ClearChannels();
    AddChannel(3, "BASE");
    AddChannel(7, "REPEATER1");
    EnableCb(true);
    // Stored values are the channel minus one, or 99 plus the CB number: 6 is channel 7, 104 is CB
    // 5, 4 is channel 5 (not in use), and 140 would be CB 41.
    image()[0x59] = 6;   // channel 7
    image()[0x5A] = 104; // CB 5
    image()[0x5B] = 4;   // channel 5, not in use
    image()[0x5C] = 140; // names nothing
    const QByteArray before = Snapshot();
    Open();
    QComboBox* m1 = frmUserButtons->cmbRecallM1;
    // Only channels in use are listed, two here, followed by 40 CB entries while bit 3 of 0x47 is
    // set.
    ASSERT_EQ(m1->count(), 2 + 40);
    EXPECT_EQ(m1->itemText(0), "03 BASE");
    EXPECT_EQ(m1->itemText(1), "07 REPEA");
    EXPECT_EQ(m1->itemText(2), "CB 01");
    EXPECT_EQ(m1->itemText(41), "CB 40");
    EXPECT_EQ(m1->currentText(), "07 REPEA");
    EXPECT_EQ(frmUserButtons->cmbRecallM2->currentText(), "CB 05");
    for (QComboBox* nothing : {frmUserButtons->cmbRecallM3, frmUserButtons->cmbRecallM4}) {
        EXPECT_EQ(nothing->currentIndex(), -1) << "a value naming no entry shows none";
        EXPECT_EQ(nothing->currentText(), "");
    }
    Ok();
    // Values that matched no entry are kept rather than cleared.
    EXPECT_EQ(Changes(before, Snapshot()), std::vector<Change>{})
        << "untouched memories keep their values, even those naming nothing";

    EnableCb(false);
    // 120 would be CB 21, which is not listed once CB is off.
    image()[0x5A] = 120;
    image()[0x8F] = 10; // F1 recalls M2
    Open();
    EXPECT_EQ(m1->count(), 2);
    EXPECT_EQ(frmUserButtons->cmbRecallM2->currentText(), "") << "CB entries are not listed";
    // An empty M1 text is refused at OK with one message, and 0x59 keeps 6.
    frmUserButtons->cmbRecallM1->setEditText("");
    frmUserButtons->cmbRecallM2->setCurrentIndex(0);
    Ok();
    EXPECT_EQ(host.messages.size(), 1) << "an emptied box names no channel";
    EXPECT_EQ(image()[0x59], 6);
    // The dialog is still open after the refusal. A second OK stores "3" as 2, and M2's first
    // entry, "03 BASE", also as 2.
    frmUserButtons->cmbRecallM1->setEditText("3");
    Ok();
    EXPECT_EQ(image()[0x59], 2);
    EXPECT_EQ(image()[0x5A], 2);
}

// A typed recall text is stored only when the list could show it: a channel number 1..100,
// alone or before its name, or CB 01..CB 40 when the radio has CB channels. Anything else
// is refused at OK with the stored value kept and the dialog open.
TEST_F(UserButtonsTest, TypedRecallTextsStoreTheirChannelOrAreRefused) {
    const QString channels = "Enter a channel number from 1 to 100";
    // Expected values follow the rule above: channel n as n - 1, channel 100 as 99, and CB n as 99
    // + n, so CB 12 gives 111 and CB 40 gives 139.
    const struct {
        const char* typed;
        bool cb;
        int stored; // -1: refused
    } cases[] = {
        {"5", true, 4},       {"12 anything", true, 11}, {"07 R7", true, 6},  {"100", true, 99},
        {"CB 12", true, 111}, {"CB 40", true, 139},      {"CB 00", true, -1}, {"CB 41", true, -1},
        {"CB5", true, -1},    {"CBxx", true, -1},        {"xx", true, -1},    {"0", true, -1},
        {"101", true, -1},    {"CB 05", false, -1},
    };
    FillConsistent(11);
    ClearChannels();
    AddChannel(50, "FIFTY"); // listed: a typed 5 completes to nothing
    image()[0x8F] = 9;       // F1 recalls M1
    for (const auto& c : cases) {
        EnableCb(c.cb);
        // 77 is a marker that a refused text must leave in place.
        image()[0x59] = 77;
        host.messages.clear();
        Open();
        testsupport::TypeOver(frmUserButtons->cmbRecallM1->lineEdit(),
                              QString::fromLatin1(c.typed));
        Ok();
        if (c.stored >= 0) {
            EXPECT_TRUE(host.messages.isEmpty()) << c.typed;
            EXPECT_EQ(image()[0x59], c.stored) << c.typed;
            continue;
        }
        ASSERT_EQ(host.messages.size(), 1) << c.typed;
        // The message quotes the typed text and adds the CB range only when the radio has CB
        // channels.
        EXPECT_EQ(host.messages[0].text,
                  QStringLiteral("Channel Pri/M1: \"%1\" is not a recall channel.\n%2%3.")
                      .arg(QString::fromLatin1(c.typed), channels,
                           c.cb ? QStringLiteral(" or CB 01 to CB 40") : QString()));
        EXPECT_EQ(host.messages[0].flags, 48);
        EXPECT_TRUE(frmUserButtons->isVisible()) << c.typed;
        EXPECT_EQ(image()[0x59], 77) << c.typed;
        Cancel();
    }
}

TEST_F(UserButtonsTest, ChannelHundredComesFromItsOwnRecord) {
    FillConsistent(12);
    ClearChannels();
    EnableCb(false);
    // 0x7FD is 0x4DF + 8*99 + 6, where a hundredth record would sit by the 1..99 stride. Setting
    // it must not list channel 100.
    image()[0x7FD] |= 0x01; // past channel 99's record: never taken as a flag
    image()[0x59] = 99;
    image()[0x5A] = 120;
    image()[0x8F] = 27; // F1 recalls M2
    Open();
    // No channel is in use and CB is off, so the list is empty and the stored 99 survives OK.
    EXPECT_EQ(frmUserButtons->cmbRecallM1->count(), 0);
    Ok();
    EXPECT_EQ(image()[0x59], 99);

    image()[0x221 + 6] |= 0x01; // channel 100's record in use
    Open();
    ASSERT_EQ(frmUserButtons->cmbRecallM1->count(), 1);
    EXPECT_EQ(frmUserButtons->cmbRecallM1->currentText(), "100 CH100");
    // Picking the only entry and typing "100" both store 99, channel 100's value.
    PickShownEntry(frmUserButtons->cmbRecallM2);
    frmUserButtons->cmbRecallM3->setEditText("100");
    Ok();
    EXPECT_EQ(image()[0x59], 99);
    EXPECT_EQ(image()[0x5A], 99);
    EXPECT_EQ(image()[0x5B], 99);
}

TEST_F(UserButtonsTest, DtmfMemoriesEncodeAndDecode) {
    FillConsistent(13);
    // An erased memory, all 0xFF, shows as empty text.
    const uint8_t erased[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    std::memcpy(image() + 0x93, erased, 6);
    // 0x1D holds nibble 1 and then D, which ends the text after "1".
    const uint8_t early[6] = {0x1D, 0x23, 0x45, 0x67, 0x89, 0x01};
    std::memcpy(image() + 0x99, early, 6);
    image()[0x8F] = 18; // F1 dials DTMF memory 1
    image()[0x90] = 27; // F2 recalls M2 and dials DTMF memory 2
    Open();
    EXPECT_EQ(frmUserButtons->txtDtmfMem1->text(), "");
    EXPECT_EQ(frmUserButtons->txtDtmfMem2->text(), "1") << "13 ends the text";

    const QByteArray before = Snapshot();
    // Memory 1 needs three bytes, with the end mark in the low nibble of 0xCF, so 0x96 after them
    // is untouched.
    testsupport::TypeOver(frmUserButtons->txtDtmfMem1, "12*#p");
    testsupport::TypeOver(frmUserButtons->txtDtmfMem2, "");
    // Twelve tones fill all six bytes, leaving no room for an F mark.
    testsupport::TypeOver(frmUserButtons->txtDtmfMem3, "0123456789*#");
    // x is not a tone, so encoding stops after "12" with 0xF0 and leaves the later bytes as they
    // were.
    testsupport::TypeOver(frmUserButtons->txtDtmfMem4, "12x45"); // memory 4 takes any key
    Ok();
    const uint8_t* b = image();
    EXPECT_EQ(b[0x93], 0x12);
    EXPECT_EQ(b[0x94], 0xAB);
    EXPECT_EQ(b[0x95], 0xCF);
    EXPECT_EQ(b[0x96], uint8_t(before[0x96]));
    EXPECT_EQ(b[0x99], 0xF0) << "an emptied memory";
    EXPECT_EQ(b[0x9A], uint8_t(before[0x9A]));
    EXPECT_EQ(b[0x9F], 0x01);
    EXPECT_EQ(b[0xA0], 0x23);
    EXPECT_EQ(b[0xA4], 0xAB) << "twelve digits, no end mark";
    EXPECT_EQ(b[0xA5], 0x12);
    EXPECT_EQ(b[0xA6], 0xF0) << "an unknown character becomes the end mark";
    EXPECT_EQ(b[0xA7], uint8_t(before[0xA7])) << "bytes after the end mark keep their contents";
}

TEST_F(UserButtonsTest, DtmfKeyFilter) {
    FillConsistent(14);
    // Code 18 on every key enables memory 1 so it can receive key clicks.
    for (int byte : FunctionBytes)
        image()[byte] = 18; // speed dial DTMF M1: memory 1 enabled
    Open();
    frmUserButtons->txtDtmfMem1->clear();
    // "a" is dropped and "P" is stored as "p".
    QTest::keyClicks(frmUserButtons->txtDtmfMem1, "1aP*#p9");
    EXPECT_EQ(frmUserButtons->txtDtmfMem1->text(), "1p*#p9");
    QTest::keyClick(frmUserButtons->txtDtmfMem1, Qt::Key_Backspace);
    EXPECT_EQ(frmUserButtons->txtDtmfMem1->text(), "1p*#p");
    frmUserButtons->txtDtmfMem4->clear();
    QTest::keyClicks(frmUserButtons->txtDtmfMem4, "1aP");
    EXPECT_EQ(frmUserButtons->txtDtmfMem4->text(), "1aP") << "memory 4 takes any key";
    frmUserButtons->txtDtmfMem3->clear();
    // Sixteen digits typed into memory 3 stop at twelve, what six bytes hold.
    QTest::keyClicks(frmUserButtons->txtDtmfMem3, "1234567890123456");
    EXPECT_EQ(frmUserButtons->txtDtmfMem3->text(), "123456789012");
    Cancel();
}

TEST_F(UserButtonsTest, CancelRestoresTheWholeImage) {
    FillConsistent(15);
    const QByteArray before = Snapshot();
    Open();
    // Edits to a key, a DTMF memory, an off-hook box and a recall text must all be undone by
    // Cancel.
    frmUserButtons->cmbButtonF1->setCurrentIndex(5);
    frmUserButtons->txtDtmfMem4->setText("999");
    frmUserButtons->chkOffHook[3]->toggle();
    frmUserButtons->cmbRecallM1->setEditText("CB 01");
    Cancel();
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(UserButtonsTest, LiveBoxesSendByteTwoAtOnce) {
    testsupport::FirstGenRadio radio;
    radio.mapToPort(9);
    ASSERT_TRUE(frmSerial->OpenPort(9));
    FillConsistent(16);
    // Image and radio agree on 0xF0 in byte 2, so each write shows up as a change on both sides.
    image()[2] = 0xF0;
    radio.setByte(2, 0xF0);
    Open();
    EXPECT_FALSE(frmUserButtons->chkLowPwr->isChecked());
    // The wait gives any queued write time to arrive before the frames are counted.
    QTest::qWait(100);
    EXPECT_EQ(radio.count(CMD_WRITE_BYTE), 0) << "opening sends nothing";

    // The low-power box owns bit 0 of byte 2: the image becomes 0xF1, and one write-byte frame for
    // address 2 carries it.
    frmUserButtons->chkLowPwr->click();
    EXPECT_EQ(image()[2], 0xF1);
    ASSERT_TRUE(radio.waitForFrames(CMD_WRITE_BYTE, 1, testsupport::WAIT_LIMIT_MS));
    const testsupport::RadioFrame frame = radio.frames().last();
    EXPECT_EQ(frame.command, CMD_WRITE_BYTE);
    EXPECT_EQ(frame.address(), 2);
    EXPECT_EQ(uint8_t(frame.data[0]), 0xF1);

    frmUserButtons->chkLowPwr->setChecked(true); // no change: nothing to send
    // The squelch box owns bit 1, giving 0xF3 in both the image and the second frame.
    frmUserButtons->chkSquelch->click();
    ASSERT_TRUE(radio.waitForFrames(CMD_WRITE_BYTE, 2, testsupport::WAIT_LIMIT_MS));
    EXPECT_EQ(uint8_t(radio.frames().last().data[0]), 0xF3);
    EXPECT_EQ(image()[2], 0xF3);
    QTest::qWait(100);
    EXPECT_EQ(radio.count(CMD_WRITE_BYTE), 2);

    // Cancel puts the image back; what the radio was sent stays there.
    Cancel();
    // Cancel restores 0xF0 in the image but sends nothing, so the radio keeps 0xF3. The reopened
    // box then follows the image and shows unchecked.
    EXPECT_EQ(image()[2], 0xF0);
    EXPECT_EQ(radio.byteAt(2), 0xF3);
    Open();
    EXPECT_FALSE(frmUserButtons->chkLowPwr->isChecked());
    QTest::qWait(100);
    EXPECT_EQ(radio.count(CMD_WRITE_BYTE), 2);
    Cancel();
    frmSerial->ClosePort();
}

TEST_F(UserButtonsTest, HelpPaneShowsTheControlsLines) {
    Open();
    Focus(frmUserButtons->txtDtmfMem4);
    EXPECT_EQ(frmUserButtons->HelpText->toPlainText(),
              "Enter the DTMF string to be sent. Up to 12 tones (0-9,* and #) can be sent, use P "
              "for a pause of one tone period.\nOn Ombrel use * to speed dial DTMF 3, # to speed "
              "dial DTMF 4.");
    Focus(frmUserButtons->cmbSelcallBtnCall);
    EXPECT_EQ(frmUserButtons->HelpText->toPlainText(), "Select the Selcall memory to speed dial.");
    Focus(frmUserButtons->chkLowPwr); // no help: the pane stays
    EXPECT_EQ(frmUserButtons->HelpText->toPlainText(), "Select the Selcall memory to speed dial.");
    // Focusing this label empties the pane, unlike the low-power box above, which leaves the
    // previous text in place.
    Focus(frmUserButtons->lblPriCheck);
    EXPECT_EQ(frmUserButtons->HelpText->toPlainText(), "");
    Focus(frmUserButtons->chkF1F4RsImm);
    EXPECT_EQ(frmUserButtons->HelpText->toPlainText(),
              "Keys configured for functions Recall Channel Memory, Recall Channel Memory + Dial "
              "Selcall Memory, Speed Dial DTMF Memory, or Recall Channel Memory + Dial DTMF "
              "Memory respond immediately to a keypress.");
    Cancel();
}

} // namespace
