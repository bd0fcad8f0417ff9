// Reading and writing a simulated second-generation radio through the main window: the
// checks before a transfer, the size byte, cancel, a radio that stops, and the worker's
// progress and end messages.

#include "Korvanv2_fixture.h"
#include "Radio_rw.h"
#include "Serial.h"
#include "platform/RadioUpdate.h"
#include "support/ImageChanges.h"
#include "support/SecondGenRadio.h"
#include "support/Waits.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <functional>
#include <vector>

using testsupport::SecondGenRadio;

namespace {

// Each byte is i * 5 + seed, wrapping at 256; the size byte is 16, the value these tests use for a
// 16 KiB radio.
QByteArray RadioPattern(char seed) {
    QByteArray bytes(SecondGenRadio::IMAGE_SIZE, 0);
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 5 + seed);
    bytes[SecondGenRadio::SIZE_BYTE] = 16;
    bytes[BAND_BYTE] = 0x1C; // VHF, as the images FillImage makes
    return bytes;
}

// Records the transfer messages that reach the main window, and can act on them.
class UpdateRecorder : public QObject {
public:
    // The filter sits on the window itself, so it sees each update event before the window handles
    // it; it acts only while the test's local lives.
    explicit UpdateRecorder(QObject* window) { window->installEventFilter(this); }
    // wParam 0 is a progress message whose lParam is the block address, and wParam 1 is the end,
    // whose lParam is the result; a 16 KiB read gives (0, 0) up to (0, 16368), then (1, 0).
    std::vector<std::pair<long, long>> updates;
    // Called after each recorded update, so it can act mid-transfer, for instance by pressing
    // Cancel.
    std::function<void(long, long)> onUpdate;

    // Counts only progress messages, the entries whose wParam is 0.
    int progressCount() const {
        int n = 0;
        for (const auto& update : updates)
            n += update.first == 0;
        return n;
    }

protected:
    // Events that IsStaleTransferUpdate marks are skipped, so an earlier worker's messages are not
    // counted; returning false lets the window handle every event as usual.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == platform::RadioUpdateEvent::eventType() &&
            !IsStaleTransferUpdate(event)) {
            const auto* update = static_cast<platform::RadioUpdateEvent*>(event);
            updates.emplace_back(update->wParam, update->lParam);
            if (onUpdate)
                onUpdate(update->wParam, update->lParam);
        }
        return false;
    }
};

// The simulated radio is mapped to port 1 and loaded before the main window's show; the one
// message that show gives is cleared, so each test counts only its own.
class TransferRoad : public Korvanv2Fixture {
protected:
    void SetUp() override {
        Korvanv2Fixture::SetUp();
        ASSERT_TRUE(radio.isRunning());
        radio.mapToPort(1);
        radio.setImage(RadioPattern(3));
        frmBelmar->FormShow(); // no default file here: one message
        host.messages.clear();
        ASSERT_TRUE(serialPort->IsOpen());
    }

    // Counts block read and write command frames whose address, the last two data bytes read
    // little-endian, is below the limit: data ending 0x30 0x00 is address 48.
    int BlockRequestsBelow(int address) const {
        int n = 0;
        for (const auto& frame : radio.frames())
            if ((frame.command == SecondGenRadio::WRITE_BLOCK ||
                 frame.command == SecondGenRadio::READ_BLOCK) &&
                frame.sync == SecondGenRadio::SYNC_CMD && frame.data.size() >= 2 &&
                (uint8_t(frame.data[frame.data.size() - 2]) |
                 uint8_t(frame.data[frame.data.size() - 1]) << 8) < address)
                ++n;
        return n;
    }

    // SetUp requires its thread to be running before it is mapped to a port.
    SecondGenRadio radio;
};

} // namespace

TEST_F(TransferRoad, ReadOfA16KiBRadioTakesEveryByteAtTheChosenRate) {
    // The transfer runs at the chosen rate, and the link goes back to 9600 afterwards.
    frmBelmar->maxBdRate = 57600;
    UpdateRecorder recorder(frmBelmar);
    frmBelmar->btnReadRadioClick();
    EXPECT_TRUE(host.messages.isEmpty()) << host.messages.value(0).text.toStdString();
    EXPECT_EQ(Image(), radio.image());
    EXPECT_EQ(frmBelmar->StatusText(0), "Current radio data loaded.");
    EXPECT_EQ(frmBelmar->lblVersion->text(), "v2.02a");
    EXPECT_STREQ(frmBelmar->RadioVersion, "Korvan v2.02a");
    EXPECT_EQ(frmBelmar->RadioReadCount, 1);
    EXPECT_FALSE(frmReadWrite->isVisible());
    EXPECT_EQ(radio.count(SecondGenRadio::SET_BAUD), 1);
    EXPECT_EQ(radio.count(SecondGenRadio::CONNECT), 1);
    EXPECT_EQ(radio.count(SecondGenRadio::DISCONNECT), 1);
    EXPECT_EQ(serialPort->BaudRate(), 9600);
    // 16384 bytes in 16-byte blocks make 1024 progress messages, the last at 1023 * 16 = 16368.
    ASSERT_EQ(recorder.progressCount(), 1024);
    EXPECT_EQ(recorder.updates.front(), std::make_pair(0L, 0L));
    EXPECT_EQ(recorder.updates[1023], std::make_pair(0L, 16368L));
    EXPECT_EQ(recorder.updates.back(), std::make_pair(1L, 0L));
}

TEST_F(TransferRoad, ASizeByteOtherThan16GivesAn8KiBRead) {
    // 8, 0xFF and 12 all differ from 16, so each read takes 8192 / 16 = 512 blocks and erases the
    // upper half to 0xFF.
    for (int sizeByte : {8, 0xFF, 12}) {
        FillImage(uint8_t(sizeByte));
        radio.clearFrames();
        radio.setByte(SecondGenRadio::SIZE_BYTE, uint8_t(sizeByte));
        frmBelmar->btnReadRadioClick();
        ASSERT_TRUE(host.messages.isEmpty());
        EXPECT_EQ(radio.count(SecondGenRadio::READ_BLOCK), 512) << sizeByte;
        EXPECT_EQ(Image().left(8192), radio.image().left(8192));
        EXPECT_EQ(Image().mid(8192), QByteArray(8192, char(0xFF))) << "the upper half is erased";
    }
    // Each completed read adds one to the count, three in all.
    EXPECT_EQ(frmBelmar->RadioReadCount, 3);
}

TEST_F(TransferRoad, ModelAndFirmwareAreCheckedBeforeAnyTransfer) {
    FillImage(9);
    const QByteArray before = Image();
    // A wrong model and firmware below v2.00 are refused by read and write alike, before any
    // connect or byte read; the messages come in click order and the image is untouched.
    radio.setVersion("Belmar V2.10");
    frmBelmar->btnReadRadioClick();
    radio.setVersion("Korvan V1.50c");
    frmBelmar->btnReadRadioClick();
    frmBelmar->btnWriteRadioClick();
    radio.setVersion("Belmar V2.10");
    frmBelmar->btnWriteRadioClick();
    ASSERT_EQ(host.messages.size(), 4);
    EXPECT_EQ(host.messages[0].text, "Radio type is incorrect.\nCannot read from Belmar");
    EXPECT_EQ(host.messages[0].caption, "Read Error");
    const QString oldFirmware = "Current firmware detected: Korvan V1.50c.\n"
                                "To use this programmer, radio must have firmware v2.00 or higher.";
    EXPECT_EQ(host.messages[1].text, oldFirmware);
    EXPECT_EQ(host.messages[1].caption, "Version Check Error");
    EXPECT_EQ(host.messages[2].text, oldFirmware);
    EXPECT_EQ(host.messages[3].text, "Radio type is incorrect.\nCannot write to Belmar");
    EXPECT_EQ(host.messages[3].caption, "Write Error");
    EXPECT_EQ(radio.count(SecondGenRadio::CONNECT), 0);
    EXPECT_EQ(radio.count(SecondGenRadio::READ_BYTE), 0);
    EXPECT_EQ(Image(), before);
}

TEST_F(TransferRoad, WriteSendsBytes48UpAndAsksFirst) {
    FillImage(4);
    eeprom.SetByte(EEPROM::SIZE_BYTE, 16); // made for this radio's size
    const QByteArray ours = Image();
    const QByteArray radioBefore = radio.image();
    // The first ask is answered with Cancel, so no block goes out.
    host.messageAnswers.enqueue(platform::IDCANCEL);
    frmBelmar->btnWriteRadioClick();
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_EQ(host.messages[0].text,
              "Radio has not been read.\nAll current radio data will be lost.");
    EXPECT_EQ(host.messages[0].caption, "Write to radio?");
    // The same flags value recurs at every ask below.
    EXPECT_EQ(host.messages[0].flags, 49);
    EXPECT_EQ(radio.count(SecondGenRadio::WRITE_BLOCK), 0);

    UpdateRecorder recorder(frmBelmar);
    // No answer is queued for this ask, and the write goes ahead.
    frmBelmar->btnWriteRadioClick();
    ASSERT_EQ(host.messages.size(), 2);
    EXPECT_EQ(radio.image().left(CALIBRATION_SIZE), radioBefore.left(CALIBRATION_SIZE));
    // The radio keeps its own first CALIBRATION_SIZE bytes and the rest is ours, (16384 - 48) / 16
    // = 1021 blocks from address 48.
    EXPECT_EQ(radio.image().mid(CALIBRATION_SIZE), ours.mid(CALIBRATION_SIZE));
    EXPECT_EQ(BlockRequestsBelow(CALIBRATION_SIZE), 0) << "the calibration block never goes";
    EXPECT_EQ(radio.count(SecondGenRadio::WRITE_BLOCK), 1021);
    EXPECT_EQ(recorder.progressCount(), 1021);
    EXPECT_EQ(recorder.updates.front().second, 48);
    // A finished write counts the radio as read, so the next ask drops "Radio has not been read."
    EXPECT_EQ(frmBelmar->RadioReadCount, 1);
    EXPECT_EQ(Image(), ours);

    frmBelmar->btnWriteRadioClick();
    EXPECT_EQ(host.messages[2].text, "All current radio data will be lost.");
}

// The size byte, like the calibration block, is the radio's own: a file made for the other
// size is written only as far as the radio's memory goes (a file made for 8 KiB holds nothing
// above, so the radio's upper half is erased), the radio keeps its size, and the user hears so
// before anything is written; likewise of a file made for the other band, whose channels the
// radio would read in its own. A second write shows that the first left the size alone:
// otherwise it would run past an 8 KiB radio's end and fold onto its calibration. A radio of
// 8 KiB keeps no bit 8 of a group member: one above 255 goes out as an empty slot (0), never
// as the channel its low byte names.
TEST_F(TransferRoad, AFileOfTheOtherSizeOrBandIsNamedAndLeavesTheRadiosOwnBytesAlone) {
    struct Case {
        const char* name;
        int radioSize;
        uint8_t fileSizeByte;
        uint8_t radioBandByte;
        const char* warning;
        const char* ch77Members; // the low bytes of its first five members on the radio
    };
    const Case cases[] = {
        {"16 KiB file to an 8 KiB radio", EEPROM::SMALL_SIZE, 16, 0x1C,
         "The data was made for a radio of 16384 bytes; this radio has 8192.\n"
         "Bytes 8192 to 16383 will not be written, and the radio keeps its own size.\n"
         "Group CH77 lists CH316, which a radio of 8192 bytes cannot hold.\n"
         "Group CH77 lists CH331, which a radio of 8192 bytes cannot hold.\n"
         "Each will be written as an empty slot.\n",
         "\0\xF8\xFA\0\x0E"},
        {"8 KiB file with old bytes above 8191 to a 16 KiB radio", EEPROM::SIZE, 8, 0x1C,
         "The data was made for a radio of 8192 bytes; this radio has 16384.\n"
         "Bytes 8192 to 16383 will be erased, and the radio keeps its own size.\n",
         "\x3C\xF8\xFA\x4B\x0E"},
        {"VHF file to a UHF radio", EEPROM::SIZE, 16, 0x9C,
         "The data was made for a VHF radio; this radio is UHF.\n"
         "The radio keeps its own calibration block, so the channels will not be on the "
         "frequencies the data shows.\n",
         "\x3C\xF8\xFA\x4B\x0E"},
    };
    // Records of 15 bytes from 692, flags bits 0 and 1 a group, bytes 2..9 the low bytes of its
    // members; bit k of byte 2 of a channel's 4 bytes from 11132 is bit 8 of member k + 1,
    // unless byte 3 (the zone) is erased, as here for every channel but CH77. CH77 lists CH316,
    // CH248, CH250, CH331 and CH14.
    const int ch77 = 692 + 15 * 76, ch77Tag = 11132 + 4 * 76;
    // Flags 0x03 mark a group, and its members' low bytes are 60, 248, 250, 75 and 14; CH77 is
    // index 76, so its record is at 692 + 1140 = 1832 and its tag at 11132 + 304 = 11436.
    const uint8_t ch77Record[] = {0x03, 0, 60, 248, 250, 75, 14, 0, 0, 0};
    for (const Case& c : cases) {
        radio.setImage(RadioPattern(3));
        radio.setSize(c.radioSize);
        radio.setByte(BAND_BYTE, c.radioBandByte);
        const QByteArray radioBefore = radio.image();
        testsupport::FillFromSeed(eeprom.data, EEPROM::SIZE, 5);
        // Byte 3 of each of the 500 four-byte tags from 11132 is erased, turning every tag off;
        // CH77's zone is set to 0 below, so its tag counts.
        for (int zone = 11132 + 3; zone < 11132 + 2000; zone += 4)
            eeprom.SetByte(zone, 0xFF);
        eeprom.WriteBlock(ch77, ch77Record, 10);
        // 0x09 sets bits 0 and 3, bit 8 of members 1 and 4: 60 + 256 = 316 and 75 + 256 = 331.
        eeprom.SetByte(ch77Tag + 2, 0x09);
        eeprom.SetByte(ch77Tag + 3, 0);
        eeprom.SetByte(BAND_BYTE, 0x1C);
        eeprom.SetByte(EEPROM::SIZE_BYTE, c.fileSizeByte);
        const QByteArray ours = Image();
        // The radio is counted as read, so the ask carries only the case's warning and the plain
        // last line.
        frmBelmar->RadioReadCount = 1;
        host.messages.clear();
        radio.clearFrames();
        host.messageAnswers.enqueue(platform::IDCANCEL);
        frmBelmar->btnWriteRadioClick();
        ASSERT_EQ(host.messages.size(), 1) << c.name;
        EXPECT_EQ(host.messages[0].text,
                  QString::fromLatin1(c.warning) + "All current radio data will be lost.")
            << c.name;
        EXPECT_EQ(host.messages[0].caption, "Write to radio?");
        EXPECT_EQ(host.messages[0].flags, 49);
        EXPECT_EQ(radio.count(SecondGenRadio::WRITE_BLOCK), 0) << c.name << ": the user stopped";

        // Each write sends (size - 48) / 16 blocks, 509 for 8 KiB and 1021 for 16 KiB; twice that
        // shows the first write left the radio's size byte, so the second also stops at the
        // radio's end.
        frmBelmar->btnWriteRadioClick();
        frmBelmar->btnWriteRadioClick();
        EXPECT_EQ(radio.count(SecondGenRadio::WRITE_BLOCK), 2 * (c.radioSize - 48) / 16) << c.name;
        // The radio should hold our bytes up to its size, with its own calibration and size byte;
        // for a file made for 8 KiB, bytes from 8192 up are erased to 0xFF, and CH77's members are
        // as the case gives them.
        QByteArray expected = ours.left(c.radioSize);
        expected.replace(0, CALIBRATION_SIZE, radioBefore.left(CALIBRATION_SIZE));
        expected[EEPROM::SIZE_BYTE] = radioBefore[EEPROM::SIZE_BYTE];
        const int fileSize = EEPROM::SizeFromByte(c.fileSizeByte);
        expected.replace(fileSize, c.radioSize - fileSize,
                         QByteArray(c.radioSize - fileSize, char(0xFF)));
        expected.replace(ch77 + 2, 5, QByteArray(c.ch77Members, 5));
        EXPECT_EQ(radio.image().left(c.radioSize), expected) << c.name;
        // The write leaves the user's image as it was.
        EXPECT_EQ(Image(), ours) << c.name << ": the user's image stays as it was";
    }
}

TEST_F(TransferRoad, ARadioThatStopsMidReadLeavesTheImageAsItWas) {
    FillImage(6);
    eeprom.SetByte(BAND_BYTE, 0x00);
    // The label is set from the image's band byte, as after a file load, so the check below sees
    // it kept after the failed read.
    frmBelmar->ShowRadioType(); // as a loaded file shows it
    const QByteArray before = Image();
    frmBelmar->maxBdRate = 38400;
    SecondGenRadio::Faults faults;
    // The simulated radio stops answering after 10 blocks.
    faults.stopAfterBlocks = 10;
    radio.setFaults(faults);
    frmBelmar->btnReadRadioClick();
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_EQ(host.messages[0].text, "Error reading from radio.");
    EXPECT_EQ(host.messages[0].caption, "Error.");
    EXPECT_EQ(Image(), before);
    EXPECT_EQ(frmBelmar->lblRadioType->text(), "Korvan VHF");
    EXPECT_EQ(frmBelmar->RadioReadCount, 0);
    EXPECT_EQ(serialPort->BaudRate(), 9600) << "the port goes back for the next request";
    // The disconnect can come after the read returns, so the test waits for it.
    EXPECT_TRUE(radio.waitForFrames(SecondGenRadio::DISCONNECT, 1, testsupport::WAIT_LIMIT_MS));
    EXPECT_FALSE(frmReadWrite->isVisible());
}

TEST_F(TransferRoad, CancelKeepsTheDialogUntilTheWorkerEndsAndGivesTheImageBack) {
    FillImage(8);
    const QByteArray before = Image();
    radio.setPacing(true);
    UpdateRecorder recorder(frmBelmar);
    bool stillShown = false;
    // At the second progress message Cancel is pressed, and the dialog's visibility is noted right
    // after.
    recorder.onUpdate = [&](long wParam, long) {
        if (wParam == 0 && recorder.progressCount() == 2) {
            frmReadWrite->btnCancel->click();
            stillShown = frmReadWrite->isVisible();
        }
    };
    frmBelmar->btnReadRadioClick();
    EXPECT_TRUE(stillShown) << "Cancel only asks the worker to stop";
    // The end message carries TRANSFER_CANCELLED.
    EXPECT_EQ(recorder.updates.back(), std::make_pair(1L, long(TRANSFER_CANCELLED)));
    // Progress already posted still arrives after the click; the worker stops at its next block.
    EXPECT_LT(recorder.progressCount(), EEPROM::SMALL_SIZE / 16) << "stopped before the end";
    // A cancelled read keeps nothing partial: the image, status and read count stay as they were,
    // and nothing is said.
    EXPECT_EQ(Image(), before);
    EXPECT_EQ(frmBelmar->StatusText(0), "");
    EXPECT_EQ(frmBelmar->RadioReadCount, 0);
    EXPECT_TRUE(host.messages.isEmpty());
    EXPECT_TRUE(radio.waitForFrames(SecondGenRadio::DISCONNECT, 1, testsupport::WAIT_LIMIT_MS));
    // TransferStarted false means no worker remains.
    EXPECT_FALSE(TransferStarted()) << "the worker was joined";
}

// A read that leaves the image as it was leaves the labels as they were of it too, and the
// radio on the line counts as never read, so the next write warns.
TEST_F(TransferRoad, AReadThatKeepsTheImageKeepsItsLabelsAndTheNextWriteWarns) {
    struct Case {
        const char* name;
        std::function<void(SecondGenRadio&, UpdateRecorder&)> arrange;
        const char* message; // of the read
    };
    const Case cases[] = {
        {"radio stops",
         [](SecondGenRadio& r, UpdateRecorder&) {
             SecondGenRadio::Faults faults;
             faults.stopAfterBlocks = 10;
             r.setFaults(faults);
         },
         "Error reading from radio."},
        {"cancelled",
         [](SecondGenRadio& r, UpdateRecorder& recorder) {
             r.setPacing(true);
             recorder.onUpdate = [&recorder](long wParam, long) {
                 if (wParam == 0 && recorder.progressCount() == 2)
                     frmReadWrite->btnCancel->click();
             };
         },
         nullptr},
        {"another model", [](SecondGenRadio& r, UpdateRecorder&) { r.setVersion("Belmar V2.10"); },
         "Radio type is incorrect.\nCannot read from Belmar"},
    };
    for (const Case& c : cases) {
        FillImage(6);
        eeprom.SetByte(BAND_BYTE, 0x00);
        eeprom.SetByte(EEPROM::SIZE_BYTE, 16); // made for this radio's size
        const QByteArray before = Image();
        // The labels and read count are set as if this image had come from a read of the radio.
        frmBelmar->lblRadioType->setText(QStringLiteral("Korvan VHF"));
        frmBelmar->lblVersion->setText(QStringLiteral("v2.01b"));
        frmBelmar->RadioReadCount = 1;
        host.messages.clear();
        radio.clearFrames();
        UpdateRecorder recorder(frmBelmar);
        // Each case sets up its failure on the radio or the recorder.
        c.arrange(radio, recorder);
        frmBelmar->btnReadRadioClick();
        // The cancelled case gives no message, and the other two give one each.
        ASSERT_EQ(host.messages.size(), c.message ? 1 : 0) << c.name;
        EXPECT_EQ(host.messages.value(0).text, QString::fromLatin1(c.message)) << c.name;
        EXPECT_EQ(Image(), before) << c.name;
        EXPECT_EQ(frmBelmar->lblRadioType->text(), "Korvan VHF") << c.name;
        EXPECT_EQ(frmBelmar->lblVersion->text(), "v2.01b") << c.name << ": the kept image's";
        ASSERT_FALSE(frmReadWrite->isVisible());

        // The hook, faults, pacing and version are reset so that the write below reaches its ask.
        recorder.onUpdate = nullptr;
        radio.setFaults({});
        radio.setPacing(false);
        radio.setVersion("Korvan v2.02a");
        // The wrong-model case never connects, so only the other cases wait for a disconnect
        // before the write.
        if (radio.count(SecondGenRadio::CONNECT) > 0) {
            EXPECT_TRUE(radio.waitForFrames(SecondGenRadio::DISCONNECT, 1, 10000)) << c.name;
        }
        host.messages.clear();
        host.messageAnswers.enqueue(platform::IDCANCEL);
        frmBelmar->btnWriteRadioClick();
        ASSERT_EQ(host.messages.size(), 1) << c.name;
        // The failed read left the radio counted as unread, so the write warns.
        EXPECT_EQ(host.messages[0].text,
                  "Radio has not been read.\nAll current radio data will be lost.")
            << c.name;
    }
}

TEST_F(TransferRoad, WorkerCancelledAtOnceMovesNoBlockAndEmptyRangesConnectAndEnd) {
    UpdateRecorder recorder(frmBelmar);
    // The cancel is raised before the worker moves a block, and the worker ends with
    // TRANSFER_CANCELLED.
    StartReadThread(0, 8192);
    CancelTransfer();
    EXPECT_EQ(WaitTransfer(), TRANSFER_CANCELLED);
    // Posted updates are delivered here so the recorder sees them.
    QCoreApplication::sendPostedEvents(frmBelmar);
    EXPECT_EQ(radio.count(SecondGenRadio::READ_BLOCK), 0);
    EXPECT_TRUE(radio.waitForFrames(SecondGenRadio::DISCONNECT, 1, testsupport::WAIT_LIMIT_MS));
    EXPECT_FALSE(cancelEvent.isSet()) << "the worker clears what it saw";

    radio.clearFrames();
    // An empty range, 64 to 64, still connects and disconnects and ends as done.
    StartWriteThread(64, 64);
    EXPECT_EQ(WaitTransfer(), TRANSFER_DONE);
    EXPECT_EQ(radio.count(SecondGenRadio::CONNECT), 1);
    EXPECT_EQ(radio.count(SecondGenRadio::WRITE_BLOCK), 0);
    EXPECT_TRUE(radio.waitForFrames(SecondGenRadio::DISCONNECT, 1, testsupport::WAIT_LIMIT_MS));

    // A range that is not whole blocks moves whole blocks until it is passed.
    StartReadThread(0, 40);
    // A 40-byte range takes blocks at 0, 16 and 32, so 48 bytes arrive; the last four updates are
    // those three progress messages and the end.
    EXPECT_EQ(WaitTransfer(), TRANSFER_DONE);
    EXPECT_EQ(Image().left(48), radio.image().left(48));
    QCoreApplication::sendPostedEvents(frmBelmar);
    ASSERT_GE(recorder.updates.size(), 3u);
    const auto lastThree =
        std::vector<std::pair<long, long>>(recorder.updates.end() - 4, recorder.updates.end());
    EXPECT_EQ(lastThree, (std::vector<std::pair<long, long>>{{0, 0}, {0, 16}, {0, 32}, {1, 0}}));
}

TEST_F(TransferRoad, RequestsOfTheWindowWhileAWorkerRunsTakeTurnsWithIt) {
    // While the worker reads 4096 bytes, each of the window's 20 meter reads returns 0 with the
    // radio's 77 and 12, and the worker still finishes.
    radio.setMeter(77, 12);
    StartReadThread(0, 4096);
    int answered = 0;
    for (int i = 0; i < 20; ++i) {
        uint8_t rssi = 0, noise = 0;
        if (RadioMeterRead(rssi, noise) == 0 && rssi == 77 && noise == 12)
            ++answered;
    }
    EXPECT_EQ(answered, 20);
    EXPECT_EQ(WaitTransfer(), TRANSFER_DONE);
    EXPECT_EQ(Image().left(4096), radio.image().left(4096));
}

TEST_F(TransferRoad, EndsOfAnEarlierWorkerAreIgnored) {
    // The first worker's radio answers nothing, so that worker fails.
    radio.setFaults([] {
        SecondGenRadio::Faults silent;
        silent.silent = true;
        return silent;
    }());
    StartReadThread(0, 16); // fails: no answer
    WaitTransfer();
    radio.setFaults({});
    StartReadThread(0, 16); // its end is the one that counts
    WaitTransfer();
    frmReadWrite->WriteMode = 0;
    // Both workers' end messages are delivered now; only the second is acted on, so no error is
    // shown and the status reports a completed read.
    QCoreApplication::sendPostedEvents(frmBelmar);
    EXPECT_TRUE(host.messages.isEmpty()) << "the first worker's failure was stale";
    EXPECT_EQ(frmBelmar->StatusText(0), "Current radio data loaded.");
}

TEST_F(TransferRoad, ClosingTheWindowDuringATransferStopsTheWorkerFirst) {
    radio.setPacing(true);
    StartReadThread(0, 16384);
    // The test waits until the paced read has moved its first block.
    ASSERT_TRUE(radio.waitForFrames(SecondGenRadio::READ_BLOCK, 1, testsupport::WAIT_LIMIT_MS));
    // Closing joins the worker and closes the port, leaving serialPort null with fewer than 10
    // blocks read.
    frmBelmar->FormClose();
    EXPECT_FALSE(TransferStarted());
    EXPECT_EQ(serialPort, nullptr);
    EXPECT_LT(radio.count(SecondGenRadio::READ_BLOCK), 10);
}
