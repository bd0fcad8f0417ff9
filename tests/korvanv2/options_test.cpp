// Second program's radio options: loading, the held option bytes, the display byte written
// whole on OK, the contrast stored at each arrow click, and opening from the main window.

#include "Image_editor_fixture.h"
#include "Main.h"
#include "Options.h"
#include "Radio_options.h"
#include "Up_down.h"
#include "support/Typing.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

using eepromcheck::Change;
using eepromcheck::Changes;
using eepromcheck::Snapshot;
using testsupport::By;
using testsupport::Click;
using testsupport::SlideTo;

namespace {

// Set, Byte, Open, Ok and Cancel come from the fixture and act on the shared image and the global
// options form.
class OptionsV2 : public ImageEditorFixture<TfrmOptions, frmOptions> {};

// A display byte that the two lists show exactly: fields 0..2, other bits 0.
TEST_F(OptionsV2, LoadShowsTheImage) {
    // The TOT byte counts seconds: 30 shows 30 Seconds.
    Set(0x36, 30);
    Set(0x46, 0x85); // TOT, S-meter, dB linear
    Set(0x47, 0x84); // beeps, zone tag
    Set(0x48, 0x28); // clear scan, recall M1
    // 0xAA sets bits 1, 3, 5 and 7 and leaves bit 0, CTCSS, clear, so the box and bar that depend
    // on CTCSS load disabled.
    Set(0x49, 0xAA); // RPK, busy lockout, scan, hang-in; CTCSS off
    Set(0x4A, 0x20); // zone name
    Set(0x7C, 0xFF);
    // 0xFF at 0x7C is colour and level 3, shown as the last items, Orange and Bright; 0xEC at 0x7D
    // reads as the signed byte -20.
    Set(0x7D, 0xEC);
    // 127 shows 100%, and 255 shows 200% further down.
    Set(0x84, 127);
    Open();
    auto* f = frmOptions;
    for (QCheckBox* ticked :
         {f->chkTotEnabled, f->chkSMeterEnabled, f->chkSExtend, f->chkButtonBeeps,
          f->chkDisplayZoneTag, f->chkScanPdMem, f->chkChannelPdMem, f->chkCtcssRpkEnabled,
          f->chkBlEnabled, f->chkCtcssScan, f->chkCtcssHangIn, f->chkDisplayZoneName})
        EXPECT_TRUE(ticked->isChecked()) << ticked->text().toStdString();
    for (QCheckBox* clear : {f->chkQuietPdMem, f->chkSqlPdMem, f->chkCtcssEnabled,
                             f->chkCtcssSilentTail, f->chkCtcssNb})
        EXPECT_FALSE(clear->isChecked()) << clear->text().toStdString();
    EXPECT_FALSE(f->chkCtcssRpkEnabled->isEnabled());
    EXPECT_FALSE(f->hsbCtcssLevel->isEnabled());
    EXPECT_TRUE(f->chkSExtend->isEnabled());
    EXPECT_TRUE(f->hsbTot->isEnabled());
    EXPECT_EQ(f->lblTotValue->text(), "30 Seconds");
    EXPECT_EQ(f->lblCtcssLevelValue->text(), "100%");
    EXPECT_EQ(f->cbColour->currentText(), "Orange");
    EXPECT_EQ(f->cbLevel->currentText(), "Bright");
    EXPECT_EQ(f->editContrast->text(), "-20");
    EXPECT_EQ(f->chkCtcssSilentTail->text(), "CTCSS Carrier-only Tail");
    // The CTCSS scan box and the timers button are hidden for good, and the button is disabled as
    // well.
    EXPECT_FALSE(f->chkCtcssScan->isVisibleTo(f));
    EXPECT_FALSE(f->btnGroupChannelTimers->isVisibleTo(f));
    EXPECT_FALSE(f->btnGroupChannelTimers->isEnabled());
    EXPECT_TRUE(f->chkDisplayZoneTag->isVisibleTo(f));
    ASSERT_TRUE(SlideTo(f->hsbCtcssLevel, 255, By::Drag));
    EXPECT_EQ(f->lblCtcssLevelValue->text(), "200%");
    // Ticking CTCSS enables its level label; unticking TOT disables its label.
    f->chkCtcssEnabled->click();
    EXPECT_TRUE(f->lblCtcssLevelValue->isEnabled());
    f->chkTotEnabled->click();
    EXPECT_FALSE(f->lblTot->isEnabled());
    Cancel();
    // The level dragged to 255 and the ticked CTCSS are not stored, because of Cancel.
    EXPECT_EQ(Byte(0x84), 127) << "Cancel stores nothing";
    EXPECT_EQ(Byte(0x49), 0xAA);

    Set(0x36, 0);
    Open();
    // 0 at 0x36 shows as 1 Seconds, but OK writes 0 back because the bar was not moved.
    EXPECT_EQ(f->lblTotValue->text(), "1 Seconds");
    Ok();
    EXPECT_EQ(Byte(0x36), 0) << "kept until the bar is moved";
}

TEST_F(OptionsV2, UntouchedOkKeepsEveryByte) {
    // An untouched OK must leave every byte of five randomly filled images as it was.
    ExpectOkKeepsEveryByte({1u, 2u, 3u, 4u, 5u}, eepromcheck::FillRandom);
    // A contrast beyond the arrows' range stays while its box is untouched.
    Set(0x7D, 0x40);
    Open();
    // 64 is past the arrows' top of 20; it is shown as stored and kept on OK.
    EXPECT_EQ(frmOptions->editContrast->text(), "64");
    Ok();
    EXPECT_EQ(Byte(0x7D), 0x40);
}

TEST_F(OptionsV2, EachControlChangesOnlyItsOwnBits) {
    auto* f = frmOptions;
    // Each row names a box and the one image bit it owns.
    const struct {
        QCheckBox* box;
        int offset;
        int bit;
    } boxes[] = {
        {f->chkTotEnabled, 0x46, 0},      {f->chkSMeterEnabled, 0x46, 2},
        {f->chkSExtend, 0x46, 7},         {f->chkButtonBeeps, 0x47, 2},
        {f->chkDisplayZoneTag, 0x47, 7},  {f->chkScanPdMem, 0x48, 3},
        {f->chkQuietPdMem, 0x48, 4},      {f->chkChannelPdMem, 0x48, 5},
        {f->chkSqlPdMem, 0x48, 6},        {f->chkCtcssEnabled, 0x49, 0},
        {f->chkCtcssRpkEnabled, 0x49, 1}, {f->chkCtcssSilentTail, 0x49, 2},
        {f->chkBlEnabled, 0x49, 3},       {f->chkCtcssNb, 0x49, 4},
        {f->chkCtcssScan, 0x49, 5},       {f->chkCtcssHangIn, 0x49, 7},
        {f->chkDisplayZoneName, 0x4A, 5},
    };
    for (uint32_t seed : {6u, 7u}) {
        for (const auto& row : boxes) {
            eepromcheck::FillRandom(seed);
            // CTCSS is forced on so that the boxes depending on it are enabled and take the click.
            Set(0x49, Byte(0x49) | 0x01); // CTCSS on: its boxes take clicks
            const QByteArray before = Snapshot();
            Open();
            Click(row.box);
            Ok();
            // A box hidden for good takes no click and keeps its bit.
            const std::vector<Change> expected =
                row.box->isVisibleTo(f) ? std::vector<Change>{{row.offset, uint8_t(1u << row.bit)}}
                                        : std::vector<Change>{};
            // A change records the offset and the XOR of the old and new byte, so one clicked box
            // gives exactly its bit: the RPK box gives {0x49, 0x02}.
            EXPECT_EQ(Changes(before, Snapshot()), expected)
                << row.box->text().toStdString() << ", seed " << seed;
        }
    }

    eepromcheck::FillRandom(8);
    Set(0x36, 200);
    Set(0x84, 100);
    // TOT and CTCSS are forced on so that both bars are enabled.
    Set(0x46, Byte(0x46) | 0x01); // the bars take moves with TOT and CTCSS on
    Set(0x49, Byte(0x49) | 0x01);
    const QByteArray before = Snapshot();
    Open();
    ASSERT_TRUE(SlideTo(f->hsbTot, 45, By::Drag));
    ASSERT_TRUE(SlideTo(f->hsbCtcssLevel, 127, By::Drag));
    Ok();
    // Only the two bars' bytes change, 200 to 45 and 100 to 127, each given as an XOR mask.
    EXPECT_EQ(Changes(before, Snapshot()),
              (std::vector<Change>{{0x36, 200 ^ 45}, {0x84, 100 ^ 127}}));
}

TEST_F(OptionsV2, OptionBytesGoBackAsHeldWhenTheDialogOpened) {
    eepromcheck::FillRandom(9);
    const std::vector<uint8_t> opened{Byte(0x46), Byte(0x47), Byte(0x48), Byte(0x49), Byte(0x4A)};
    Open();
    // The option bytes are inverted while the form is open; OK writes back what the form took at
    // opening, so these five bytes go out whole from its state.
    for (int offset = 0x46; offset <= 0x4A; ++offset)
        Set(offset, uint8_t(~Byte(offset)));
    Ok();
    for (int offset = 0x46; offset <= 0x4A; ++offset)
        EXPECT_EQ(Byte(offset), opened[size_t(offset - 0x46)]) << std::hex << offset;
}

TEST_F(OptionsV2, DisplayByteIsWrittenWholeOnOkOnly) {
    for (int colour = 0; colour < 4; ++colour)
        for (int level = 0; level < 4; ++level) {
            // Colour goes in the high nibble and level in the low: colour 1 with level 2 gives
            // 0x12.
            const uint8_t byte = radio_options::composeDisplayByte(colour, level);
            EXPECT_EQ(byte, (colour << 4) | level);
            // OR-ing 0xCC sets bits 2 and 3 of each nibble, and the items still follow bits 0 and
            // 1 alone, with 3 shown as item 2: colour 3 with level 1 is 0xFD and gives items 2 and
            // 1.
            EXPECT_EQ(radio_options::colourItem(uint8_t(byte | 0xCC)), std::min(colour, 2));
            EXPECT_EQ(radio_options::levelItem(uint8_t(byte | 0xCC)), std::min(level, 2));
        }

    Set(0x7C, 0xFF);
    Open();
    Ok();
    EXPECT_EQ(Byte(0x7C), 0xFF) << "shown as Orange, Bright and kept while untouched";
    Open();
    // Up then Down leaves Orange shown but counts as a choice, so OK writes the byte whole as
    // shown: Orange 2 and Bright 2 give 0x22.
    QTest::keyClick(frmOptions->cbColour, Qt::Key_Up); // Green, and back to Orange
    QTest::keyClick(frmOptions->cbColour, Qt::Key_Down);
    Ok();
    EXPECT_EQ(Byte(0x7C), 0x22) << "chosen, it is stored as shown";

    // The items run Red, Green, Orange, so Down from Red is Green; the choice waits for OK, and
    // Cancel drops it.
    Set(0x7C, 0x01); // Red, Dim
    Open();
    QTest::keyClick(frmOptions->cbColour, Qt::Key_Down); // Green
    EXPECT_EQ(frmOptions->cbColour->currentText(), "Green");
    EXPECT_EQ(Byte(0x7C), 0x01) << "the image gets it on OK";
    EXPECT_TRUE(host.messages.isEmpty()) << "no radio: nothing said";
    Cancel();
    EXPECT_EQ(Byte(0x7C), 0x01);

    Open();
    QTest::keyClick(frmOptions->cbColour, Qt::Key_Down);
    // Down from Dim gives Bright, so Green 1 and Bright 2 store 0x12.
    QTest::keyClick(frmOptions->cbLevel, Qt::Key_Down); // Bright
    Ok();
    EXPECT_EQ(Byte(0x7C), 0x12);
}

TEST_F(OptionsV2, ContrastIsStoredAtEachArrowClick) {
    Set(0x7D, 0xEC);
    Open();
    EXPECT_EQ(frmOptions->editContrast->text(), "-20");
    // Each arrow click writes the byte at once: -20 up to -19 is 0xED, and Cancel does not restore
    // it.
    QTest::mouseClick(frmOptions->udContrast->buttons()->upButton(), Qt::LeftButton);
    EXPECT_EQ(Byte(0x7D), 0xED) << "stored at once";
    Cancel();
    EXPECT_EQ(Byte(0x7D), 0xED) << "Cancel does not take it back";

    Set(0x7D, 0x14);
    Open();
    // 0x14 is 20, the arrows' top, so a further step leaves the byte as it is.
    frmOptions->udContrast->step(+1); // already at 20
    EXPECT_EQ(Byte(0x7D), 0x14);
    frmOptions->editContrast->selectAll();
    QTest::keyClicks(frmOptions->editContrast, "-7");
    // Return in the box stores the typed -7 as 0xF9 and keeps the form open.
    QTest::keyClick(frmOptions->editContrast, Qt::Key_Return);
    EXPECT_TRUE(frmOptions->isVisible()) << "Enter in the box closes nothing";
    EXPECT_EQ(Byte(0x7D), uint8_t(-7)) << "a typed number goes in as an arrow click's";
    frmOptions->udContrast->step(-1);
    EXPECT_EQ(Byte(0x7D), uint8_t(-8));
    // The box takes no number past the arrows' range: it never shows what OK would not keep.
    testsupport::TypeOver(frmOptions->editContrast, QStringLiteral("33"));
    // The second 3 would make 33, past the range, so the box refuses it and shows 3, which OK
    // stores.
    EXPECT_EQ(frmOptions->editContrast->text(), "3");
    Ok();
    EXPECT_EQ(Byte(0x7D), 3);

    // Beyond the range only the stored value shows, and typed again it is kept.
    Set(0x7D, 0x40);
    Open();
    // Retyping the out-of-range 64 that the box already shows is accepted, and OK keeps 0x40.
    testsupport::TypeOver(frmOptions->editContrast, QStringLiteral("64"));
    EXPECT_EQ(frmOptions->editContrast->text(), "64");
    Ok();
    EXPECT_EQ(Byte(0x7D), 0x40);
}

TEST_F(OptionsV2, HelpPaneAndMainWindowEntry) {
    Open();
    // Focus or hover puts the widget's help in the pane.
    Focus(frmOptions->chkCtcssRpkEnabled);
    EXPECT_EQ(frmOptions->HelpText->toPlainText(),
              "Enable Reverse Phase Key at the end of a transmission.");
    Hover(frmOptions->lblCtcssLevelValue);
    EXPECT_TRUE(frmOptions->HelpText->toPlainText().startsWith("CTCSS level as a % of nominal."));
    Focus(frmOptions->chkCtcssSilentTail);
    EXPECT_EQ(frmOptions->HelpText->toPlainText(),
              "Briefly transmit carrier only after PTT is released when CTCSS is active.");
    Focus(frmOptions->CancelBtn);
    // These widgets have no help of their own, so focusing them leaves Cancel's text in place.
    for (QWidget* unbound : std::initializer_list<QWidget*>{
             frmOptions->chkBlEnabled, frmOptions->cbColour, frmOptions->chkDisplayZoneName})
        Focus(unbound);
    EXPECT_EQ(frmOptions->HelpText->toPlainText(),
              "The Cancel button exits the screen and discards any changes.");
    Cancel();

    // The main window's button opens it modally; Escape closes it as Cancel.
    Set(0x46, 0x00);
    bool shownModal = false;
    // The shot runs inside the modal loop that the main window's button starts; it checks that the
    // form is the active modal widget, ticks TOT, then presses Escape.
    QTimer::singleShot(0, frmOptions, [&shownModal] {
        shownModal = QApplication::activeModalWidget() == frmOptions;
        frmOptions->chkTotEnabled->click();
        QTest::keyClick(frmOptions, Qt::Key_Escape);
    });
    frmBelmar->btnOptions->click();
    EXPECT_TRUE(shownModal);
    EXPECT_FALSE(frmOptions->isVisible());
    // Escape gives mrCancel, and the ticked TOT bit is not stored.
    EXPECT_EQ(frmOptions->result(), Form::mrCancel);
    EXPECT_EQ(Byte(0x46), 0x00);
}

} // namespace
