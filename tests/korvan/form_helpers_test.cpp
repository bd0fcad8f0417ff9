/*
 * Checks the form helpers on their own, without a dialog: frequency text parsed to whole hertz and
 * printed back, integer conversion that reports its error through the scripted host, ImageFields
 * tying controls to masked bits of a byte image, HelpPane showing a control's lines on focus or
 * hover, and key filters on line edits. ImageFields is used in load-then-store order. Load shows
 * the image and records what was shown. Store writes back only the fields the user moved, or those
 * whose shown value differs from what was loaded. The scripted host collects reported exceptions
 * and messages so the tests can read them.
 */
#include "Help_pane.h"
#include "Image_fields.h"
#include "Key_filter.h"
#include "Text_format.h"
#include "platform/Convert.h"
#include "platform/ScriptedHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

TEST(TextFormat, TypedMegahertzBecomeExactHertz) {
    // Six decimals are hertz: 477.00625 MHz is 477 006 250 Hz, and a missing integer part, as in
    // ".5", counts as zero.
    EXPECT_EQ(text::ParseFrequency("477.00625"), 477006250u);
    EXPECT_EQ(text::ParseFrequency("150.004"), 150004000u);
    EXPECT_EQ(text::ParseFrequency(" 450 "), 450000000u);
    EXPECT_EQ(text::ParseFrequency(".5"), 500000u);
    EXPECT_EQ(text::ParseFrequency("150.0000019"), 150000001u) << "truncated, not rounded";
    // 4294.967295 MHz is 4 294 967 295 Hz, the largest uint32_t, so one hertz more throws in the
    // loop below.
    EXPECT_EQ(text::ParseFrequency("4294.967295"), 4294967295u);
    // Each of these must throw: empty input or a bare point, a sign, a second point, an inner
    // space, hex and exponent forms, and values past the uint32_t range (12345 MHz is already too
    // large).
    for (const char* bad :
         {"", ".", " . ", "abc", "1.2.3", "-5", "4294.967296", "12345", "0x10", "1e2", "0 1"})
        EXPECT_THROW(text::ParseFrequency(bad), platform::EConvertError) << bad;
    // The limit is on the value: leading zeros are digits of the same number.
    EXPECT_EQ(text::ParseFrequency("00477.0125"), 477012500u);
    EXPECT_EQ(text::ParseFrequency("0000000000000004294.967295"), 4294967295u);
    EXPECT_EQ(text::ParseFrequency("0"), 0u);
    EXPECT_EQ(text::ParseFrequency("000.000"), 0u);
    // A value too large for any integer type is refused rather than wrapped.
    EXPECT_THROW(text::ParseFrequency("99999999999999999999999"), platform::EConvertError);
    // A caller's own upper limit.
    EXPECT_EQ(text::ParseFrequency("0550", 550000000), 550000000u);
    // The caller's limit is inclusive: exactly 550 MHz passes, and one hertz above it throws.
    EXPECT_THROW(text::ParseFrequency("550.000001", 550000000), platform::EConvertError);
    EXPECT_EQ(text::FrequencyText(477006250), "477.00625");
    // Printing pads the megahertz to three digits and shows five decimals, so zero prints as
    // 000.00000.
    EXPECT_EQ(text::FrequencyText(0), "000.00000");
    EXPECT_EQ(text::HexByte(0x0A), "0A");
}

TEST(TextFormat, TypedWholeNumberOrItsConversionErrorShown) {
    platform::ScriptedHost host;
    // The starting 7 shows whether a call wrote the value: spaces around the number are accepted
    // and -12 is written, while the failed call below must not touch it.
    int value = 7;
    EXPECT_TRUE(text::TryStrToInt(" -12 ", value));
    EXPECT_EQ(value, -12);
    EXPECT_FALSE(text::TryStrToInt("12x", value));
    EXPECT_EQ(value, -12) << "left alone";
    // The failure goes to the host's exception list with the typed text quoted, and nothing goes
    // to its message list.
    ASSERT_EQ(host.exceptions.size(), 1);
    EXPECT_EQ(host.exceptions[0], "'12x' is not a valid integer value");
    EXPECT_TRUE(host.messages.isEmpty());
}

// What the user does to a control, as keys: a space clicks a box, Down chooses the next
// item, End moves a bar to its end.
TEST(ImageFields, StoreWritesOnlyWhatTheUserChangedAndOnlyTheListedBits) {
    QCheckBox plain, inverted;
    QComboBox mapped, indexed;
    mapped.addItems({"a", "b", "c", "d"});
    indexed.addItems({"0", "1", "2"});
    QScrollBar bar;
    bar.setRange(0, 15);
    ImageFields fields;
    // Each binding names a control, a byte offset and a mask, and the field value is the masked
    // bits shifted down to the mask's lowest bit. The true argument flips the box. The combo map
    // turns an item index into a field value ({0,1,3,2}: item 2 stores 3), and comboIndex uses the
    // item index itself.
    fields.check(&plain, 1, 0x80);
    fields.check(&inverted, 1, 0x01, true);
    fields.combo(&mapped, 2, 0x30, {0, 1, 3, 2});
    fields.comboIndex(&indexed, 3, 0x06);
    fields.number(&bar, 4, 0xF0);

    // Loading: byte 1, 0x81, has bit 7 set (plain ticked) and bit 0 set (inverted shown unticked).
    // In byte 2, 0xFF & 0x30 is field 3, which is item 2 in the map. In byte 3, 0xFF & 0x06 is
    // field 3, past the three items. In byte 4, 0x5A & 0xF0 is 5.
    uint8_t image[5] = {0xAA, 0x81, 0xFF, 0xFF, 0x5A};
    fields.load(image);
    EXPECT_TRUE(plain.isChecked());
    EXPECT_FALSE(inverted.isChecked());
    EXPECT_EQ(mapped.currentIndex(), 2) << "field 3 is item 2";
    EXPECT_EQ(indexed.currentIndex(), -1) << "field 3 has no item";
    EXPECT_EQ(bar.value(), 5);

    const uint8_t before[5] = {0xAA, 0x81, 0xFF, 0xFF, 0x5A};
    // Changes made by the program that end on the loaded values count as no user change, so store
    // must leave every byte as it was.
    plain.setChecked(false);
    plain.setChecked(true);
    mapped.setCurrentIndex(0);
    mapped.setCurrentIndex(2);
    bar.setValue(1);
    bar.setValue(5);
    fields.store(image);
    EXPECT_EQ(0, memcmp(image, before, 5)) << "shown as loaded again, by no act of the user's";

    for (QWidget* box : {static_cast<QWidget*>(&plain), static_cast<QWidget*>(&inverted)})
        QTest::keyClick(box, Qt::Key_Space);
    // Set by the program so that the user's Down that follows moves from item 2 to item 3.
    mapped.setCurrentIndex(2);
    QTest::keyClick(&mapped, Qt::Key_Down);
    QTest::keyClick(&indexed, Qt::Key_Down);
    QTest::keyClick(&indexed, Qt::Key_Down);
    QTest::keyClick(&bar, Qt::Key_End);
    // Storing what the keys changed: byte 2 gets item 3's field 2, (0xFF & ~0x30) | 0x20 = 0xEF.
    // Byte 3 gets item 1 after two Downs from no item, (0xFF & ~0x06) | 0x02 = 0xFB. Byte 4 gets
    // 15, (0x5A & 0x0F) | 0xF0 = 0xFA.
    fields.store(image);
    EXPECT_EQ(image[0], 0xAA);
    EXPECT_EQ(image[1], 0x00) << "plain clicked off, inverted ticked";
    EXPECT_EQ(image[2], 0xEF);
    EXPECT_EQ(image[3], 0xFB);
    EXPECT_EQ(image[4], 0xFA);
}

TEST(ImageFields, StoredNumberPastTheBarStaysUntilTheUserMovesIt) {
    QScrollBar bar;
    bar.setRange(0, 10);
    ImageFields fields;
    fields.number(&bar, 0, 0xFF);
    // 200 is past the bar's maximum of 10, so load shows the clamped 10 while the image keeps 200.
    uint8_t image[1] = {200};
    fields.load(image);
    EXPECT_EQ(bar.value(), 10);
    bar.setValue(3);
    bar.setValue(10);
    fields.store(image);
    EXPECT_EQ(image[0], 200) << "the program's own move, back to what it showed";
    bar.setValue(3);
    fields.store(image);
    EXPECT_EQ(image[0], 3) << "a bar that shows another value, by any road, stores it";
    image[0] = 200;
    fields.load(image);
    QTest::keyClick(&bar, Qt::Key_Home);
    QTest::keyClick(&bar, Qt::Key_End);
    fields.store(image);
    EXPECT_EQ(image[0], 10) << "moved away and back: the bar's value";
    // Reloading from the image, which now holds 10, clears the recorded user move. With the bar
    // still at the loaded 10, store leaves alone the 7 written after it.
    fields.load(image);
    image[0] = 7;
    fields.store(image);
    EXPECT_EQ(image[0], 7) << "loading forgets the user's moves";
}

TEST(HelpPane, FocusAndMouseShowTheControlsLines) {
    QWidget form;
    auto* pane = new QTextEdit(&form);
    auto* known = new QPushButton("Known", &form);
    auto* silent = new QPushButton("Silent", &form);
    HelpPane help(pane);
    help.bind(known, {"First line.", "Second line."});
    // A control bound with no lines clears the pane instead of keeping the text shown before.
    help.bind(silent, {});
    help.FocusHelp(known);
    EXPECT_EQ(pane->toPlainText(), "First line.\nSecond line.");
    help.MouseHelp(silent);
    EXPECT_EQ(pane->toPlainText(), "");
    // A plain Enter event on the control counts as hovering and shows the same lines as focus
    // does.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(known, &enter);
    EXPECT_EQ(pane->toPlainText(), "First line.\nSecond line.");
    EXPECT_TRUE(pane->isReadOnly());
}

TEST(KeyFilter, OnlyAllowedCharactersAreTyped) {
    QLineEdit digits, hex;
    // Decimal lets through digits and the point only, so the letter and the minus are dropped. The
    // true argument on the hex edit turns typed letters to upper case.
    keys::allowOnly(&digits, keys::Decimal);
    keys::allowOnly(&hex, keys::Hex, true);
    QTest::keyClicks(&digits, "1a2.5-x");
    EXPECT_EQ(digits.text(), "12.5");
    QTest::keyClick(&digits, Qt::Key_Backspace);
    EXPECT_EQ(digits.text(), "12.");
    QTest::keyClicks(&hex, "0fzA9");
    EXPECT_EQ(hex.text(), "0FA9");
    // what the program set stays through a backspace, typing and an undo; only keys are judged
    hex.setText("1EG2");
    QTest::keyClick(&hex, Qt::Key_End);
    // Backspace is not filtered, and the G set by the program survives it.
    QTest::keyClick(&hex, Qt::Key_Backspace);
    EXPECT_EQ(hex.text(), "1EG");
    QTest::keyClick(&hex, Qt::Key_Home);
    // At the start of the text, g is refused and c goes in as C.
    QTest::keyClicks(&hex, "gc");
    EXPECT_EQ(hex.text(), "C1EG");
    // Two undos step back over the typed C and then over the backspace, ending at the text the
    // program set.
    QTest::keyClick(&hex, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&hex, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(hex.text(), "1EG2");
}
