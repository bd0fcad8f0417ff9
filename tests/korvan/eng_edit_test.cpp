// The engineering settings dialog: its image fields, value labels, the EEPROM list and the
// live location exchange with a simulated radio.

#include "Eng_edit.h"
#include "Main.h"
#include "Tuning_fixture.h"
#include "support/Typing.h"
#include "support/Waits.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using testsupport::By;
using testsupport::FirstGenRadio;

namespace {

constexpr int WAIT_MS = testsupport::WAIT_LIMIT_MS;

// The main window's RadioData, which the dialog reads when shown and writes on OK.
uint8_t* Image() {
    return frmBelmar->RadioData;
}

} // namespace

class EngineeringTest : public TuningFixture {
protected:
    // Hiding the dialog keeps one test's visible state from reaching the next.
    void TearDown() override {
        frmEngineering->hide();
        TuningFixture::TearDown();
    }
    // Waits for the location exchange to end (the 500 ms timer re-enables the page).
    static bool ExchangeEnded() {
        // qWaitFor returns false if the read button is not re-enabled within WAIT_MS, which the
        // tests turn into an assertion failure.
        return QTest::qWaitFor([] { return frmEngineering->btnReadLocation->isEnabled(); },
                               WAIT_MS);
    }
};

TEST_F(EngineeringTest, OkStoresItsFieldsAndKeepsOtherBits) {
    Image()[40] = 0x8F;
    Image()[55] = 25;
    Image()[56] = 100;
    Image()[70] = 0xF5; // bit 1 clear, bit 3 clear
    Image()[71] = 0x00;
    Image()[74] = 0x3F;
    Image()[1245] = 0xB0; // 1712: 21.4 MHz
    Image()[1246] = 0x06;
    Image()[62] = 0x00;
    Image()[63] = 0x80; // 32768: 409.6 MHz
    frmEngineering->show();
    EXPECT_EQ(frmEngineering->txtIfOffset->text(), "21.4000");
    EXPECT_EQ(frmEngineering->txtPLLRef->text(), "409.6000");
    EXPECT_EQ(frmEngineering->lblPowerDownDelayValue->text(), "2.5 Seconds");
    EXPECT_EQ(frmEngineering->lblTxDelayValue->text(), "100 mSec");
    EXPECT_TRUE(frmEngineering->chkRadioTypeBit7->isChecked());
    EXPECT_FALSE(frmEngineering->chkRadioTypeBit4->isChecked());
    EXPECT_EQ(frmEngineering->RadioType, 0x8F);

    frmEngineering->txtIfOffset->setText("21.400");
    frmEngineering->txtPLLRef->setText("12.8");
    testsupport::Tick(frmEngineering->chkTempComp, true);
    testsupport::Tick(frmEngineering->chkHighSpeedPcb, true);
    ASSERT_TRUE(testsupport::SlideTo(frmEngineering->hsbTxDelay, 7, By::Drag));
    frmEngineering->OKBtnClick();
    EXPECT_EQ(frmEngineering->result(), QDialog::Accepted);
    // Byte 40 is rebuilt from the type boxes: with only bit 7 ticked, 0x8F comes back as 0x80.
    EXPECT_EQ(Image()[40], 0x80);
    EXPECT_EQ(Image()[1245], 0xB0);
    EXPECT_EQ(Image()[1246], 0x06);
    // 12.8 MHz / 0.0125 MHz = 1024, stored low byte first in 62 and 63; "21.400" keeps 1712, so
    // 1245 and 1246 do not change.
    EXPECT_EQ(Image()[62] | Image()[63] << 8, 1024);
    EXPECT_EQ(Image()[55], 25);
    // The Tx delay bar dragged to 7 stores 7 in byte 56, while the untouched power-down delay
    // keeps its 25.
    EXPECT_EQ(Image()[56], 7);
    // The two ticked boxes set bit 1 in bytes 70 and 71, and every other bit of both bytes is
    // kept.
    EXPECT_EQ(Image()[70], 0xF7);
    EXPECT_EQ(Image()[71], 0x02);
    EXPECT_EQ(Image()[74], 0x3F);

    frmEngineering->show();
    EXPECT_EQ(frmEngineering->txtIfOffset->text(), "21.4000");
}

TEST_F(EngineeringTest, OkRefusesAFrequencyThatIsNotAWord) {
    Image()[40] = 0x8F;
    frmEngineering->show();
    // Text that is not a number, empty text, and values outside a 16-bit word (900 MHz would be
    // 72000 steps, past 65535, and -1 is negative) must leave the image unchanged and the dialog
    // open.
    for (const char* typed : {"abc", "", "900", "-1"}) {
        const QByteArray before(reinterpret_cast<const char*>(Image()), IMAGE_SIZE);
        frmEngineering->setResult(QDialog::Rejected);
        frmEngineering->txtPLLRef->setText(typed);
        testsupport::Tick(frmEngineering->chkRadioTypeBit4, true);
        frmEngineering->OKBtnClick();
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(Image()), IMAGE_SIZE), before) << typed;
        EXPECT_TRUE(frmEngineering->isVisible()) << typed;
    }
    // Each refusal adds one entry to host.exceptions, the first naming the text that failed.
    EXPECT_EQ(host.exceptions.size(), 4);
    EXPECT_TRUE(host.exceptions.first().contains("abc"));
    frmEngineering->txtPLLRef->setText("00819.1875");
    frmEngineering->txtIfOffset->setText("0021.4000");
    frmEngineering->OKBtnClick();
    // 819.1875 MHz is 65535 × 0.0125, the largest word.
    EXPECT_EQ(Image()[62] | Image()[63] << 8, 65535) << "leading zeros keep the value";
    EXPECT_EQ(Image()[1245] | Image()[1246] << 8, 1712);
    // Bit 4 from the loop's ticks joins bit 7, turning 0x8F into 0x90.
    EXPECT_EQ(Image()[40], 0x90);
}

TEST_F(EngineeringTest, PowerSaveBarsShowTheirValuesOnly) {
    // Bit 3 of byte 70 turns power save on, so its bars start enabled.
    Image()[70] = 0x08;
    frmEngineering->show();
    EXPECT_TRUE(frmEngineering->chkEnablePowerSave->isChecked());
    EXPECT_TRUE(frmEngineering->hsbPSOffTime->isEnabled());
    EXPECT_EQ(frmEngineering->hsbPSHoldOnTime->maximum(), 50);
    EXPECT_EQ(frmEngineering->hsbPSVcoUpTime->maximum(), 255);
    frmEngineering->hsbPSHoldOnTime->setValue(3);
    frmEngineering->hsbPSOffTime->setValue(5);
    frmEngineering->hsbPSPllUpTime->setValue(12);
    EXPECT_EQ(frmEngineering->lblPSHoldOnTimeValue->text(), "3 Seconds");
    // The off time counts 10 ms steps (5 shows 50 mSec), while hold-on counts seconds and PLL-up
    // counts milliseconds.
    EXPECT_EQ(frmEngineering->lblPSOffTimeValue->text(), "50 mSec");
    EXPECT_EQ(frmEngineering->lblPSPllUpTimeValue->text(), "12 mSec");

    const QByteArray before(reinterpret_cast<const char*>(Image()), IMAGE_SIZE);
    testsupport::Tick(frmEngineering->chkEnablePowerSave, false);
    EXPECT_FALSE(frmEngineering->hsbPSOffTime->isEnabled());
    EXPECT_FALSE(frmEngineering->lblPSOffTimeValue->isEnabled());
    frmEngineering->OKBtnClick();
    QByteArray expected = before;
    expected[70] = 0x00;
    // Unticking clears byte 70 to zero, both frequency words are expected as zero, and nothing
    // else in the image may change.
    expected[1245] = expected[1246] = expected[62] = expected[63] = 0;
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(Image()), IMAGE_SIZE), expected);

    // The aux busy boxes are hidden for good: "active high" stays disabled though "enabled"
    // is ticked.
    frmEngineering->chkAuxBusyEnable->setChecked(false);
    EXPECT_FALSE(frmEngineering->chkAuxBusyHigh->isEnabled());
    frmEngineering->chkAuxBusyEnable->setChecked(true);
    EXPECT_FALSE(frmEngineering->chkAuxBusyHigh->isEnabled());
    EXPECT_FALSE(frmEngineering->chkAuxBusyEnable->isVisibleTo(frmEngineering));
}

TEST_F(EngineeringTest, EepromListShowsTheWholeImage) {
    Image()[0] = 0x0A;
    Image()[4095] = 0xC3;
    frmEngineering->show();
    QTableWidget* list = frmEngineering->eeprom_list;
    // One row per image byte, 0 to 4095, with location, hex and decimal columns.
    ASSERT_EQ(list->rowCount(), 4096);
    EXPECT_EQ(list->horizontalHeaderItem(1)->text(), "Hex value");
    EXPECT_EQ(list->item(4095, 0)->text(), "4095");
    EXPECT_EQ(list->item(4095, 1)->text(), "C3");
    EXPECT_EQ(list->item(4095, 2)->text(), "195");
    // The location and data boxes start on row 0 and follow the current cell.
    EXPECT_EQ(frmEngineering->txtLocation->text(), "0");
    EXPECT_EQ(frmEngineering->txtDataHex->text(), "0A");
    EXPECT_EQ(frmEngineering->txtData->text(), "10");
    list->setCurrentCell(4095, 2);
    EXPECT_EQ(frmEngineering->txtLocation->text(), "4095");
    EXPECT_EQ(frmEngineering->txtData->text(), "195");

    frmEngineering->txtData->clear();
    // The data box takes digits only, so the letter and the minus sign are dropped.
    QTest::keyClicks(frmEngineering->txtData, "1a-27");
    EXPECT_EQ(frmEngineering->txtData->text(), "127");
}

TEST_F(EngineeringTest, LocationWriteIsCheckedSentAndStored) {
    frmEngineering->show();
    frmEngineering->txtLocation->setText("300");
    frmEngineering->txtData->setText("256");
    // 256 is past a byte, so the write stops at a message before any frame goes out.
    frmEngineering->btnWriteLocationClick();
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_EQ(host.messages[0].text, "Decimal data must be\nbetween 0 - 255.");
    EXPECT_EQ(host.messages[0].caption, "Invalid data!");
    EXPECT_EQ(host.messages[0].flags, 48);

    // Each out-of-range location is tried for both write and read, giving six more messages, seven
    // in all.
    for (const char* location : {"4096", "-1", "99999"}) {
        frmEngineering->txtLocation->setText(location);
        frmEngineering->txtData->setText("1");
        frmEngineering->btnWriteLocationClick();
        frmEngineering->btnReadLocationClick();
    }
    ASSERT_EQ(host.messages.size(), 7);
    EXPECT_EQ(host.messages[1].caption, "Invalid location!");
    EXPECT_EQ(host.messages[1].text, "Location must be\nbetween 0 - 4095.");
    frmEngineering->txtLocation->setText("x1");
    // Text that is not a number raises an exception instead of a message; after Pump no frame has
    // reached the radio and the page stays enabled.
    frmEngineering->btnReadLocationClick();
    EXPECT_EQ(host.exceptions.size(), 1);
    Pump(200);
    EXPECT_TRUE(radio.frames().isEmpty());
    EXPECT_TRUE(frmEngineering->btnReadLocation->isEnabled());

    frmEngineering->txtLocation->setText("300");
    frmEngineering->txtData->setText("255");
    // A valid write updates the image at once and disables the list while connect, write and
    // disconnect go out; the row shows FF once the exchange ends.
    frmEngineering->btnWriteLocationClick();
    EXPECT_EQ(Image()[300], 255);
    EXPECT_FALSE(frmEngineering->eeprom_list->isEnabled());
    ASSERT_TRUE(ExchangeEnded());
    EXPECT_EQ(host.messages.size(), 7);
    EXPECT_EQ(radio.byteAt(300), 255);
    EXPECT_EQ(radio.count(CMD_CONNECT), 1);
    EXPECT_EQ(radio.count(CMD_WRITE_LOCATION), 1);
    EXPECT_TRUE(radio.waitForFrames(CMD_DISCONNECT, 1, WAIT_MS));
    EXPECT_EQ(frmEngineering->eeprom_list->item(300, 1)->text(), "FF");
    EXPECT_TRUE(frmEngineering->eeprom_list->isEnabled());
}

TEST_F(EngineeringTest, LocationReadShowsTheReplyOrReportsNoResponse) {
    radio.setByte(100, 0x5A);
    frmEngineering->show();
    frmEngineering->txtLocation->setText("100");
    frmEngineering->btnReadLocationClick();
    // The data box stays empty until the reply arrives.
    EXPECT_TRUE(frmEngineering->txtData->text().isEmpty());
    ASSERT_TRUE(ExchangeEnded());
    EXPECT_TRUE(host.messages.isEmpty());
    EXPECT_EQ(frmEngineering->txtData->text(), "90");
    EXPECT_EQ(frmEngineering->txtDataHex->text(), "5A");
    // The reply is stored in the image and the list as well as shown, 0x5A being 90.
    EXPECT_EQ(Image()[100], 0x5A);
    EXPECT_EQ(frmEngineering->eeprom_list->item(100, 2)->text(), "90");

    FirstGenRadio::Faults silent;
    silent.silent = true;
    // A silent radio makes the read time out, ending with the No Response message, an empty data
    // box, the page enabled again and WaitingReply back at 0.
    radio.setFaults(silent);
    frmEngineering->txtLocation->setText("101");
    frmEngineering->btnReadLocationClick();
    ASSERT_TRUE(ExchangeEnded());
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_EQ(host.messages[0].text, "Radio did not respond.\nCheck leads and try again.");
    EXPECT_EQ(host.messages[0].caption, "No Response...");
    EXPECT_EQ(host.messages[0].flags, 48);
    EXPECT_TRUE(frmEngineering->txtData->text().isEmpty());
    EXPECT_TRUE(frmEngineering->txtLocation->isEnabled());
    EXPECT_EQ(frmEngineering->WaitingReply, 0);
}
