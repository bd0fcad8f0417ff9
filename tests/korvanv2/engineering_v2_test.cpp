// Engineering settings of the second program: what it shows from the image and what OK
// and Cancel leave there.

#include "Eeprom.h"
#include "Eeprom_dialog_fixture.h"
#include "Eng_edit.h"
#include "platform/ScriptedHost.h"
#include "support/Typing.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <vector>

namespace {

using eepromcheck::Snapshot;
using testsupport::By;
using testsupport::Click;
using testsupport::SlideTo;
using testsupport::Tick;
using testsupport::TypeOver;

// Each test starts from a shown form over an image whose every byte is known: a fill pattern
// first, then the bytes the engineering fields read.
class EngineeringV2 : public ::testing::Test {
protected:
    void SetUp() override {
        // i * 7 + 3 wraps at 256, so neighbouring bytes differ and a write to an offset the form
        // should leave alone is likely to show up in a snapshot comparison.
        for (int i = 0; i < eeprom.size; ++i)
            eeprom.SetByte(i, uint8_t(i * 7 + 3));
        eeprom.SetByte(40, 0x8F);
        eeprom.SetByte(55, 25);
        eeprom.SetByte(56, 100);
        eeprom.SetByte(59, 37);
        eeprom.SetByte(70, 0xF5); // bit 1 clear, bit 3 clear
        eeprom.SetByte(71, 0x00);
        eeprom.SetByte(77, 0x5A);
        eeprom.SetByte(79, 0x08);
        // A frequency word counts 1/80 MHz: 1712 / 80 = 21.4 and 32768 / 80 = 409.6, shown with
        // four decimals; typed 12.8 goes back as 12.8 * 80 = 1024.
        eeprom.SetWord(556, 1712);  // 21.4 MHz
        eeprom.SetWord(558, 32768); // 409.6 MHz
        form.show();
    }
    void TearDown() override { form.hide(); }

    // Declared before the form, so it is constructed first and destroyed last.
    platform::ScriptedHost host;
    TfrmEngineering form;
};

} // namespace

TEST_F(EngineeringV2, ShowsTheImage) {
    EXPECT_EQ(form.txtIfOffset->text(), "21.4000");
    EXPECT_EQ(form.editPLLRef->text(), "409.6000");
    // Byte 55 counts tenths of a second (25 is 2.5) and byte 56 counts milliseconds.
    EXPECT_EQ(form.powerDownDelay.label->text(), "2.5 Seconds");
    EXPECT_EQ(form.txDelay.label->text(), "100 mSec");
    // The hold-on bar takes byte 59 divided by 5 with the remainder dropped; moved, OK stores the
    // bar times 5, so 8 gives 40.
    EXPECT_EQ(form.hsbPSHoldOnTime->value(), 7); // 37 / 5
    EXPECT_EQ(form.powerSave.holdOn.label->text(), "7 Seconds");
    // Byte 40 is 0x8F: bit 7 set ticks the first box, and bit 4 clear leaves VCO Range clear.
    EXPECT_TRUE(form.chkRadioTypeBit7->isChecked());
    EXPECT_FALSE(form.chkRadioTypeBit4->isChecked());
    EXPECT_EQ(form.windowTitle(), "Engineering Setup");
    const auto* typeGroup = qobject_cast<QGroupBox*>(form.chkRadioTypeBit7->parentWidget());
    ASSERT_NE(typeGroup, nullptr);
    EXPECT_EQ(typeGroup->title(), "RadioType");
    EXPECT_EQ(form.chkRadioTypeBit4->text(), "VCO Range");
    // Bit 3 (0x08) of byte 79 ticks it; unticked, OK clears that bit and the byte becomes 0x00.
    EXPECT_TRUE(form.chkCtcssOnEmergency->isChecked());
    EXPECT_FALSE(form.chkEnablePowerSave->isChecked());
    EXPECT_FALSE(form.hsbPSOffTime->isEnabled());
    Click(form.chkEnablePowerSave);
    EXPECT_FALSE(form.hsbPSOffTime->isEnabled()) << "its group is hidden for good";
    form.hsbPSOffTime->setValue(5);
    // The off-time bar shows ten milliseconds per step.
    EXPECT_EQ(form.powerSave.off.label->text(), "50 mSec");
}

TEST_F(EngineeringV2, OkStoresOnlyItsFields) {
    const auto before = Snapshot();
    form.OKBtnClick();
    // OK's result is 1, as Cancel's is 2.
    EXPECT_EQ(form.result(), 1);
    // Untouched, OK changes nothing: not the radio type's low bits, not a hold-on time
    // between the bar's steps.
    EXPECT_EQ(eepromcheck::Changes(before, Snapshot()), std::vector<eepromcheck::Change>{});

    form.show();
    Click(form.chkTempComp);
    Click(form.chk_vantel);
    Tick(form.chkCtcssOnEmergency, false);
    Tick(form.chkRadioTypeBit4, true);
    ASSERT_TRUE(SlideTo(form.hsbTxDelay, 200, By::Drag));
    TypeOver(form.txtIfOffset, "21.4");
    TypeOver(form.editPLLRef, "12.8");
    form.OKBtnClick();
    // The temperature box sets bit 1 of 0xF5, the box below it sets bit 1 of byte 71, and the
    // unticked emergency box clears bit 3 of byte 79.
    EXPECT_EQ(eeprom.GetByte(70), 0xF7);
    EXPECT_EQ(eeprom.GetByte(71), 0x02);
    EXPECT_EQ(eeprom.GetByte(79), 0x00);
    // 0x8F with bit 4 set would be 0x9F; once the radio type is changed, its low nibble goes to 0.
    EXPECT_EQ(eeprom.GetByte(40), 0x90) << "a radio type the user changed has its low bits 0";
    EXPECT_EQ(eeprom.GetByte(56), 200);
    EXPECT_EQ(eeprom.GetWord(556), 1712);
    EXPECT_EQ(eeprom.GetWord(558), 1024);
    // Byte 59 keeps 37 although the bar shows 7 (35), because that bar was not moved.
    EXPECT_EQ(eeprom.GetByte(59), 37);
    EXPECT_EQ(eeprom.GetByte(77), 0x5A);

    form.show();
    Tick(form.chkEnablePowerSave, true);
    ASSERT_TRUE(SlideTo(form.hsbPSHoldOnTime, 8, By::Drag));
    form.OKBtnClick();
    EXPECT_EQ(eeprom.GetByte(59), 40);
}

TEST_F(EngineeringV2, BadFrequencyStoresNothingAndCancelKeepsTheImage) {
    const auto before = Snapshot();
    Click(form.chkTempComp);
    TypeOver(form.editPLLRef, "12.8.1");
    form.OKBtnClick();
    // The malformed frequency is reported as one host exception and the form stays open; the
    // ticked box is not stored either, so every field is checked before any is written.
    EXPECT_EQ(host.exceptions.size(), 1);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(Snapshot(), before);
    // 900 is refused as well, with a second exception.
    TypeOver(form.editPLLRef, "900");
    form.OKBtnClick();
    EXPECT_EQ(host.exceptions.size(), 2);
    EXPECT_EQ(Snapshot(), before);
    form.CancelBtn->click();
    // Cancel gives 2 and the image is unchanged, even after two refused OKs.
    EXPECT_EQ(form.result(), 2);
    EXPECT_EQ(Snapshot(), before);
}
