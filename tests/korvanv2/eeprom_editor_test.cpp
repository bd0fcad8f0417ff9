// The raw EEPROM editor: cells and addresses, number bases and sizes, and when the
// program's image changes.

#include "Ee_edit.h"
#include "Eeprom.h"
#include "Korvanv2_fixture.h"
#include "Serial.h"
#include "platform/ScriptedHost.h"
#include "support/SecondGenRadio.h"
#include "support/Waits.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Editor tests without a radio: each image byte i holds i mod 256, so every cell shows the low
// byte of its own address.
class EepromEditor : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < eeprom.size; ++i)
            eeprom.SetByte(i, uint8_t(i));
        form.show();
    }
    void TearDown() override { form.hide(); }

    // Returns an empty string for cells that have no item, such as the blank column 1.
    QString Cell(int row, int column) const {
        const auto* item = form.sg_eeprom->item(row, column);
        return item ? item->text() : QString();
    }
    // Writes the item text directly, without going through a cell editor, just as a finished edit
    // would leave it.
    void Type(int row, int column, const QString& text) {
        form.sg_eeprom->item(row, column)->setText(text);
    }
    void Choose(QButtonGroup* group, int id) { group->button(id)->click(); }

    platform::ScriptedHost host;
    TfrmEEpromEdit form;
};

} // namespace

TEST_F(EepromEditor, GridShowsTheImageInEachBaseAndSize) {
    // In byte mode each row holds two bytes, so 8192 rows cover 16384 addresses: column 0 shows
    // the row's address (row 2 → 4), column 3 the even byte and column 4 the odd one (row 127 →
    // 254 and 255).
    ASSERT_EQ(form.sg_eeprom->rowCount(), 8192);
    EXPECT_EQ(Cell(2, 0), "4");
    EXPECT_EQ(Cell(2, 4), "5"); // row 3 of the grid, "Data (Hi)": address 5
    EXPECT_EQ(Cell(127, 3), "254");
    EXPECT_EQ(Cell(127, 4), "255");
    EXPECT_TRUE(Cell(0, 1).isEmpty());

    // Base 2 shows hex ("FF" for 255), base 0 binary with eight digits, and base 1, used further
    // down, decimal.
    Choose(form.rgBaseItems, 2);
    EXPECT_EQ(Cell(127, 4), "FF");
    Choose(form.rgBaseItems, 0);
    EXPECT_EQ(Cell(2, 4), "00000101");
    EXPECT_EQ(TfrmEEpromEdit::ParseBinary("101", 8), 5u);
    // The unknown character "x" is skipped, so the digits "11" read as binary 11, which is 3.
    EXPECT_EQ(TfrmEEpromEdit::ParseBinary("1x1", 8), 5u);
    EXPECT_EQ(TfrmEEpromEdit::FormatBinary(5, 0), "");

    // 4660 is 0x1234; in 16-bit mode row 8 is the word at address 0x10, shown in hex as "1234".
    eeprom.SetWord(0x10, 4660);
    form.hide();
    form.show(); // every opening copies the image in again
    Choose(form.rgDataSizeItems, 1);
    Choose(form.rgBaseItems, 2);
    EXPECT_EQ(form.sg_eeprom->columnCount(), 4);
    EXPECT_EQ(Cell(8, 3), "1234");
    EXPECT_EQ(form.sg_eeprom->horizontalHeaderItem(3)->text(), "Data (16-bit)");
}

TEST_F(EepromEditor, EditsReachTheImageOnlyOnOk) {
    Type(2, 4, "77");
    form.sg_eeprom->setCurrentCell(2, 4);
    Choose(form.rgBaseItems, 2); // a view change keeps the edit and the cell
    // The decimal 77 typed earlier is 0x4D, so the edit survives the change of base.
    EXPECT_EQ(Cell(2, 4), "4D");
    EXPECT_EQ(form.sg_eeprom->currentRow(), 2);
    EXPECT_EQ(form.sg_eeprom->currentColumn(), 4);
    Choose(form.rgDataSizeItems, 1);
    // The 16-bit grid has four columns, so the current column moves from 4 to 3.
    EXPECT_EQ(form.sg_eeprom->currentColumn(), 3); // the last column of the narrower grid
    EXPECT_EQ(eeprom.GetByte(5), 5);

    form.btnCancel->click();
    // Cancel returns 2 and OK returns 1; only OK copies the grid into the image.
    EXPECT_EQ(form.result(), 2);
    EXPECT_EQ(eeprom.GetByte(5), 5);

    form.show();
    form.btnEraseClick();
    EXPECT_EQ(Cell(0, 3), "FFFF");
    form.btnCancel->click();
    EXPECT_EQ(eeprom.GetByte(0), 0); // erasing the buffer leaves the image alone

    form.show();
    // The 16-bit hex view stays in place across reopening, so row 4 is the word at address 8; byte
    // 10, the next word, is untouched.
    Type(4, 3, "ABCD");
    form.btnOKClick();
    EXPECT_EQ(form.result(), 1);
    EXPECT_EQ(eeprom.GetWord(8), 0xABCD);
    EXPECT_EQ(eeprom.GetByte(10), 10);
}

TEST_F(EepromEditor, CellsThatHoldNoValueAreRefused) {
    Choose(form.rgBaseItems, 2);
    Type(3, 3, "G1");
    form.btnOKClick();
    // The bad hex cell raises one exception, keeps the form open with row 3 current, and leaves
    // byte 6 unchanged.
    ASSERT_EQ(host.exceptions.size(), 1);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.sg_eeprom->currentRow(), 3);
    EXPECT_EQ(eeprom.GetByte(6), 6);

    // The cell is first given a valid hex value before the base is switched.
    Type(3, 3, "06");
    Choose(form.rgBaseItems, 1);
    Type(3, 3, "300"); // too big for a byte: never cut to its low bits
    form.btnOKClick();
    EXPECT_EQ(host.exceptions.size(), 2);
    Type(3, 3, "-1");
    form.btnOKClick();
    EXPECT_EQ(host.exceptions.size(), 3);
    // Unlike hex, decimal text that is not a number is accepted as 0, raises no exception and is
    // written.
    Type(3, 3, "seven"); // decimal text that is no number reads 0
    form.btnOKClick();
    EXPECT_EQ(host.exceptions.size(), 3);
    EXPECT_EQ(eeprom.GetByte(6), 0);
}

TEST_F(EepromEditor, SingleLocationNeedsADataCell) {
    // Column 1 holds no data, so both single-location actions only show a message and write
    // nothing to the memo.
    form.sg_eeprom->setCurrentCell(3, 1);
    form.btnReadAddrClick();
    form.btnWriteAddrClick();
    ASSERT_EQ(host.messages.size(), 2);
    EXPECT_EQ(host.messages[0].text, "Please select data location to read");
    EXPECT_EQ(host.messages[0].caption, "Read EEPROM");
    EXPECT_EQ(host.messages[1].text, "Please select data location to write");
    EXPECT_EQ(host.messages[1].caption, "Write EEPROM");
    EXPECT_TRUE(form.memoEE->toPlainText().isEmpty());
}

// With a radio.

namespace {

using testsupport::SecondGenRadio;

// Radio tests: the image holds i × 3 and the simulated radio i × 5 + 1, so each check can tell
// which side a byte came from.
class EepromEditorRadio : public Korvanv2Fixture {
protected:
    void SetUp() override {
        Korvanv2Fixture::SetUp();
        ASSERT_TRUE(radio.isRunning());
        radio.mapToPort(1);
        frmBelmar->FormShow();
        host.messages.clear();
        ASSERT_TRUE(serialPort->IsOpen());
        for (int i = 0; i < EEPROM::SIZE; ++i) {
            eeprom.SetByte(i, uint8_t(i * 3));
            radio.setByte(i, uint8_t(i * 5 + 1));
        }
        // The image's size byte says 16, matching the radio's full size until a test shrinks it.
        eeprom.SetByte(EEPROM::SIZE_BYTE, 16); // made for this radio's size
        radio.setSize(EEPROM::SIZE);
        frmEEpromEdit->show();
    }
    void TearDown() override {
        frmEEpromEdit->hide();
        Korvanv2Fixture::TearDown();
    }
    static QString Cell(int row, int column) {
        return frmEEpromEdit->sg_eeprom->item(row, column)->text();
    }
    static QString Memo() { return frmEEpromEdit->memoEE->toPlainText(); }

    SecondGenRadio radio;
};

// Each member above CH255 that the image's groups list, by the layout (records of 15 bytes
// from 692; ext bits at 11134 + 4i, void when the zone byte after them is erased): {address of
// its low byte, the line that names it}.
std::vector<std::pair<int, QString>> MembersAbove255(const QByteArray& image) {
    std::vector<std::pair<int, QString>> found;
    for (int i = 0; i < 500; ++i) {
        const int record = 692 + 15 * i, tag = 11132 + 4 * i;
        const int ext = uint8_t(image[tag + 3]) == 0xFF ? 0 : uint8_t(image[tag + 2]);
        for (int k = 0; (image[record] & 3) == 3 && k < 8; ++k)
            if (ext >> k & 1)
                found.emplace_back(
                    record + 2 + k,
                    QString("Group CH%1 lists CH%2, which a radio of 8192 bytes cannot hold.\n")
                        .arg(i + 1)
                        .arg(256 + uint8_t(image[record + 2 + k])));
    }
    return found;
}

} // namespace

TEST_F(EepromEditorRadio, SingleLocationsReadAndWriteOnlyTheirBytes) {
    frmEEpromEdit->sg_eeprom->setCurrentCell(10, 4); // address 21
    frmEEpromEdit->btnReadAddrClick();
    EXPECT_EQ(Memo(), "Reading EEPROM ... OK");
    // Address 21 reads 21 × 5 + 1 = 106 from the radio into the grid only; the image keeps 63.
    EXPECT_EQ(Cell(10, 4), QString::number(uint8_t(21 * 5 + 1)));
    EXPECT_EQ(eeprom.GetByte(21), uint8_t(21 * 3)) << "single reads stay in the editor";

    frmEEpromEdit->sg_eeprom->item(10, 3)->setText("7");
    frmEEpromEdit->sg_eeprom->setCurrentCell(10, 3); // address 20
    frmEEpromEdit->btnWriteAddrClick();
    EXPECT_EQ(Memo(), "Writing EEPROM ... OK");
    EXPECT_EQ(radio.byteAt(20), 7);
    EXPECT_EQ(radio.byteAt(21), uint8_t(21 * 5 + 1));
    // Writing address 20 sends exactly one byte write and leaves address 21 as it was.
    EXPECT_EQ(radio.count(SecondGenRadio::WRITE_BYTE), 1);

    frmEEpromEdit->rgDataSizeItems->button(1)->click();
    frmEEpromEdit->sg_eeprom->setCurrentCell(20, 3); // word at 40
    frmEEpromEdit->btnReadAddrClick();
    // The word at 40 is little-endian: low byte 201 (40 × 5 + 1), high byte 206 (41 × 5 + 1),
    // giving 52937.
    EXPECT_EQ(Cell(20, 3), QString::number(uint8_t(40 * 5 + 1) | uint8_t(41 * 5 + 1) << 8));

    // A radio of 8 KiB folds addresses from 8192 onto its lower half: they are refused.
    radio.setSize(EEPROM::SMALL_SIZE);
    const QByteArray small = radio.image();
    // Row 4160 in 16-bit mode is address 8320, past the 8192 bytes of the smaller radio.
    frmEEpromEdit->sg_eeprom->setCurrentCell(4160, 3); // word at 8320, the size byte's fold
    frmEEpromEdit->btnWriteAddrClick();
    frmEEpromEdit->sg_eeprom->setCurrentCell(4098, 3); // word at 8196
    frmEEpromEdit->btnReadAddrClick();
    ASSERT_EQ(host.messages.size(), 2);
    EXPECT_EQ(host.messages[0].text,
              "Location 8320 is past the end of the radio's memory (8192 bytes)");
    EXPECT_EQ(host.messages[0].caption, "Write EEPROM");
    EXPECT_EQ(host.messages[1].caption, "Read EEPROM");
    EXPECT_EQ(Memo(), "Reading EEPROM ... Fail");
    EXPECT_EQ(radio.image(), small);
    // Both refused transfers leave the radio unchanged, and the write count stays at the single
    // write from above.
    EXPECT_EQ(radio.count(SecondGenRadio::WRITE_BYTE), 1);

    SecondGenRadio::Faults silent;
    silent.silent = true;
    radio.setFaults(silent);
    frmEEpromEdit->sg_eeprom->item(20, 3)->setText("4660");
    frmEEpromEdit->btnReadAddrClick();
    EXPECT_EQ(Memo(), "Reading EEPROM ... Fail");
    // A silent radio gives no answer, so the read fails and the cell keeps the 4660 typed into it.
    EXPECT_EQ(Cell(20, 3), "4660") << "a failed read leaves the buffer as it was";
    frmEEpromEdit->btnWriteAddrClick();
    EXPECT_EQ(Memo(), "Writing EEPROM ... Fail");
}

TEST_F(EepromEditorRadio, ReadAllReplacesTheImageOnlyWhenItEndsWell) {
    const QByteArray before = Image();
    SecondGenRadio::Faults faults;
    // The transfer breaks off after 20 blocks; the image is then put back, and the grid still
    // shows image byte 1, which is 3.
    faults.stopAfterBlocks = 20;
    radio.setFaults(faults);
    frmEEpromEdit->btnReadAllClick();
    EXPECT_EQ(Memo(), "Reading EEPROM...Fail");
    EXPECT_EQ(Image(), before) << "a failed read gives the image back";
    EXPECT_EQ(Cell(0, 4), "3");

    radio.setFaults({});
    frmEEpromEdit->btnReadAllClick();
    EXPECT_EQ(Memo(), "Reading EEPROM...OK");
    EXPECT_EQ(Image(), radio.image());
    // After a full read both the image and the grid hold the radio's bytes: address 1 shows 6.
    EXPECT_EQ(Cell(0, 4), QString::number(uint8_t(1 * 5 + 1)));
}

TEST_F(EepromEditorRadio, WriteAllSendsTheWholeGridCalibrationBlockIncluded) {
    frmEEpromEdit->sg_eeprom->item(0, 3)->setText("99");
    frmEEpromEdit->btnWriteAllClick();
    EXPECT_EQ(Memo(), "Writing EEPROM...OK");
    // Write All copies the edited grid into the program's image as well as sending it to the
    // radio.
    EXPECT_EQ(eeprom.GetByte(0), 99);
    EXPECT_EQ(radio.image(), Image());
    frmEEpromEdit->btnResetClick();
    EXPECT_EQ(Memo(), "RESET radio... OK");
    // After a reset, the simulated radio must see two disconnect frames within the test wait
    // limit.
    EXPECT_TRUE(radio.waitForFrames(SecondGenRadio::DISCONNECT, 2, testsupport::WAIT_LIMIT_MS));
}

// A radio of 8 KiB mirrors addresses from 8192 onto its lower half: a whole-image transfer
// covers only what the radio's size byte says, and a write leaves that byte as it is. Nor
// does it keep bit 8 of a group member: the question names the first ten members above 255,
// and each goes out as an empty slot (0), while the program's image keeps them.
TEST_F(EepromEditorRadio, WholeImageTransfersCoverOnlyTheRadiosSize) {
    radio.setSize(EEPROM::SMALL_SIZE);
    // The queued cancel answers the confirmation question, so no block is sent.
    host.messageAnswers.enqueue(platform::IDCANCEL);
    frmEEpromEdit->btnWriteAllClick();
    const QByteArray sent = Image();
    const auto unheld = MembersAbove255(sent);
    ASSERT_GT(unheld.size(), 10u);
    QString named;
    for (size_t i = 0; i < 10; ++i)
        named += unheld[i].second;
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_EQ(host.messages[0].text,
              "The data was made for a radio of 16384 bytes; this radio has 8192.\n"
              "Bytes 8192 to 16383 will not be written, and the radio keeps its own size.\n" +
                  named +
                  QString("In all, the groups list %1 members that a radio of 8192 bytes cannot "
                          "hold.\n")
                      .arg(unheld.size()) +
                  "Each will be written as an empty slot.\n"
                  "The data was made for a VHF radio; this radio is UHF.\n"
                  "The radio's own calibration block will be replaced by the data's.");
    EXPECT_EQ(host.messages[0].caption, "Write to radio?");
    EXPECT_EQ(host.messages[0].flags, 49);
    EXPECT_EQ(Memo(), "Writing EEPROM...Fail");
    EXPECT_EQ(radio.count(SecondGenRadio::WRITE_BLOCK), 0) << "the user stopped";

    frmEEpromEdit->btnWriteAllClick();
    EXPECT_EQ(Memo(), "Writing EEPROM...OK");
    // Only the radio's 8192 bytes go out, in 16-byte blocks: 512 of them.
    EXPECT_EQ(radio.count(SecondGenRadio::WRITE_BLOCK), EEPROM::SMALL_SIZE / 16);
    QByteArray written = sent.left(EEPROM::SMALL_SIZE);
    // The radio keeps its own size byte, 8192 >> 10 = 8, and each member above 255 arrives as 0.
    written[EEPROM::SIZE_BYTE] = char(EEPROM::SMALL_SIZE >> 10);
    for (const auto& member : unheld)
        written[member.first] = 0;
    EXPECT_EQ(radio.image().left(EEPROM::SMALL_SIZE), written)
        << "the calibration block keeps the grid's own bytes, the size byte the radio's";
    EXPECT_EQ(eeprom.GetByte(EEPROM::SIZE_BYTE), 16);
    EXPECT_EQ(Image(), sent) << "the program's image keeps its members";

    radio.setByte(EEPROM::SIZE_BYTE, 12);
    frmEEpromEdit->btnReadAllClick();
    EXPECT_EQ(Memo(), "Reading EEPROM...OK");
    // With the radio's size byte at 12, the read still covers only 8192 bytes, and the image's
    // upper half becomes 0xFF.
    EXPECT_EQ(radio.count(SecondGenRadio::READ_BLOCK), EEPROM::SMALL_SIZE / 16);
    EXPECT_EQ(Image().left(EEPROM::SMALL_SIZE), radio.image().left(EEPROM::SMALL_SIZE));
    EXPECT_EQ(Image().mid(EEPROM::SMALL_SIZE), QByteArray(EEPROM::SMALL_SIZE, char(0xFF)))
        << "the upper half holds nothing of another radio";

    SecondGenRadio::Faults silent;
    silent.silent = true;
    radio.setFaults(silent);
    radio.clearFrames();
    frmEEpromEdit->btnWriteAllClick();
    EXPECT_EQ(Memo(), "Writing EEPROM...Fail");
    // With the radio silent, no size can be read, so no block is written.
    EXPECT_EQ(radio.count(SecondGenRadio::WRITE_BLOCK), 0) << "no size, no transfer";
}
