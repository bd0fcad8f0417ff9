/*
 * Runs the hardware edit dialog. On show it loads the hardware settings from the shared eeprom
 * image, and OK stores them back after a check. The flash baud-rate choice is kept in the main
 * window's maxBdRate, and two buttons open radio alignment, either from the radio or from a
 * calibration file. A firmware upgrade picks an S-record file and borrows the open serial port
 * from its threads. It then steps a state machine through sync, baud, version, ID, erase, blank
 * check, program and verify until it completes, fails or hears no radio, and hands the port back.
 * While a run is going, flashing blocks closing and the other controls are disabled.
 */
#include "Adv_edit.h"

#include "Cal_table.h"
#include "Eeprom.h"
#include "Flashrom.h"
#include "Help_pane.h"
#include "Main.h"
#include "Radio_rw.h"
#include "Serial.h"
#include "Tune_radio.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QThread>
#include <QVBoxLayout>

TfrmAdvanced* frmAdvanced = nullptr;

namespace {

// Byte access to the shared eeprom image by offset, handed to LoadHardware and StoreHardware so
// they work on the image rather than on the controls.
uint8_t ReadImage(int offset) {
    return eeprom.GetByte(offset);
}

void WriteImage(int offset, uint8_t value) {
    eeprom.SetByte(offset, value);
}

FirmwareStages::Texts FirmwareTexts() {
    FirmwareStages::Texts texts;
    texts.instructions =
        QStringLiteral("Use this function to upgrade the Radio operating software.\n"
                       "\n"
                       "- Switch off the radio. \n"
                       "- Connect the Fennick Serial Cable to the microphone socket.\n"
                       "- Put radio into Flash Update mode (refer to manual).\n"
                       "- Switch on radio. Press the 'Upgrade' button to continue.\n"
                       " ");
    texts.rateCaption = QStringLiteral("Flash baud rate");
    // Eight stage labels, in the same order the upgrade runs its stages.
    texts.reset = {QStringLiteral("File Load."), QStringLiteral("Connect."),
                   QStringLiteral("Version"),    QStringLiteral("ID Check."),
                   QStringLiteral("Erase."),     QStringLiteral("Blank Check."),
                   QStringLiteral("Program."),   QStringLiteral("Verify.")};
    texts.upgradeHelp = QStringLiteral("Upgrade the radio firmware.");
    return texts;
}

} // namespace

TfrmAdvanced::TfrmAdvanced(QWidget* parent) : Form(parent) {
    BuildForm();
    FormCreate();
}

void TfrmAdvanced::BuildForm() {
    setWindowTitle(QStringLiteral("Hardware Edit Screen"));
    pageEngOptions = new QTabWidget;
    BuildHardwareTabs(pageEngOptions);
    BuildFirmwareTab(pageEngOptions, FirmwareTexts(), {tabTune, tabSquelch, tabMisc});
    BuildFirmwareOptions();

    OKBtn = forms::button(QStringLiteral("OK"));
    CancelBtn = forms::button(QStringLiteral("Cancel"));
    HelpText = new QTextEdit;
    HelpText->setReadOnly(true);
    HelpText->setFixedHeight(48);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(HelpText, 1);
    bottom->addWidget(OKBtn, 0, Qt::AlignBottom);
    bottom->addWidget(CancelBtn, 0, Qt::AlignBottom);
    auto* form = new QVBoxLayout(this);
    form->addWidget(pageEngOptions);
    form->addLayout(bottom);

    OpenDialog1.title = QStringLiteral("Read Calibration File");
    OpenDialog1.filter = QStringLiteral("Calibration Files (*.cal)|*.cal"
                                        "|Radio Files (*.mem,*.cal)|*.mem;*.cal"
                                        "|All Files (*.*)|*.*");
    SaveDialog1 = cal::SaveDialogRequest(cal::Generation::Second);

    forms::onClick(OKBtn, this, &TfrmAdvanced::OKBtnClick);
    forms::onClick(CancelBtn, this, &TfrmAdvanced::CancelBtnClick);
    forms::onCommand(rdgrpMaxBdRateItems, &QButtonGroup::idClicked, this,
                     &TfrmAdvanced::rdgrpMaxBdRateClick);
    forms::onClick(btnNext, this, &TfrmAdvanced::btnNextClick);
    forms::onClick(btnReadCalRadio, this, &TfrmAdvanced::btnReadCalRadioClick);
    forms::onClick(btnReadCalFile, this, &TfrmAdvanced::btnReadCalFileClick);
    BindHelp();
}

void TfrmAdvanced::BuildFirmwareOptions() {
    chkBlankCheck = new QCheckBox(QStringLiteral("Blank Check"), tabFirmware);
    chkVerify = new QCheckBox(QStringLiteral("Verify"), tabFirmware);
    AddFirmwareOption(chkBlankCheck);
    AddFirmwareOption(chkVerify);
}

void TfrmAdvanced::BindHelp() {
    help = new HelpPane(HelpText);
    help->bindOkCancel(OKBtn, CancelBtn);
    BindHardwareHelp(*help, QStringLiteral("Set Squelch level for the radio to use. Can be "
                                           "changed at the radio by holding the F6 key while "
                                           "switching the radio on."));
    BindFirmwareHelp(*help);
}

void TfrmAdvanced::FormCreate() {
    pageEngOptions->setCurrentWidget(tabSquelch);
}

// The rate choice follows maxBdRate, which the main window reads from the settings.
void TfrmAdvanced::FormShow() {
    LoadHardware(ReadImage);
    // A stored rate that is not in the table gives a negative index, which falls back to the first
    // table entry.
    SetMaxBdRateIndex(std::max(0, BaudRateIndex(frmBelmar->maxBdRate)));
    ResetFirmwareStages();
    // The firmware stage controls stay disabled until btnNextClick has a loaded file.
    EnableFirmwareControls(false);
    pageEngOptions->setCurrentWidget(tabSquelch);
    HelpText->clear();
}

void TfrmAdvanced::hsbPSHoldOnTimeChange(QScrollBar* bar) {
    ShowMuteValue(bar);
}

// Every field is checked before anything is stored: a period the image cannot hold keeps
// the dialog open with nothing changed.
void TfrmAdvanced::OKBtnClick() {
    if (!CheckDtmfPeriod(true))
        return;
    StoreHardware(ReadImage, WriteImage);
    done(mrOk);
}

void TfrmAdvanced::CancelBtnClick() {
    done(mrCancel);
}

// Escape and the close box close as Cancel does, except while a run holds the port.
void TfrmAdvanced::reject() {
    if (!flashing)
        CancelBtnClick();
}

void TfrmAdvanced::rdgrpMaxBdRateClick() {
    const int index = MaxBdRateIndex();
    // Nothing changes when no rate button is checked. Otherwise the chosen rate is written to the
    // main window, so it outlives this dialog.
    if (index >= 0)
        frmBelmar->maxBdRate = BaudRateTable[index];
}

// The run's stages set their own progress ranges; a reset gives back the percentage.
void TfrmAdvanced::ResetFirmwareStages() {
    // ResetStages may leave the bar on the range a stage last used (erase polls or pages), so the
    // range is put back to 0..100.
    ResetStages();
    progressAddress->setRange(0, 100);
}

void TfrmAdvanced::EnableFirmwareControls(bool on) {
    EnableStageControls(on);
}

bool TfrmAdvanced::LoadSRecordFile(const QString& fileName) {
    return LoadFirmwareFile(fileName, FirmwareImage, false);
}

// ---- Firmware upgrade ----

void TfrmAdvanced::btnNextClick() {
    ResetFirmwareStages();
    EnableFirmwareControls(true);
    QString chosen;
    // A cancelled file dialog or a file that does not load leaves the stage controls disabled,
    // with no port borrowed.
    if (!ChooseFirmwareFile(chosen) || !LoadSRecordFile(chosen)) {
        EnableFirmwareControls(false);
        return;
    }
    repaint();
    btnNext->setEnabled(false);
    // BorrowPort has already shown its own error, so only the button is restored for another try.
    if (!BorrowPort()) {
        btnNext->setEnabled(true);
        return;
    }
    SetRunControls(true);
    // The flash link is closed before the port is handed back, so the serial threads never restart
    // or reopen the port while the link still holds its handle.
    const int result = RunFlashUpdate();
    FlashClose();
    GiveBackPort(result);
    // Clicks and keys held back during the run reach disabled controls, never a new run.
    QCoreApplication::processEvents();
    SetRunControls(false);
    btnNext->setEnabled(true);
}

bool TfrmAdvanced::ChooseFirmwareFile(QString& chosen) {
    // Copies the main window's open request and overrides its title, filter and flags. The file
    // name is cleared so no earlier choice is preselected.
    platform::FileDialogRequest request = frmBelmar->OpenDialog;
    request.title = QStringLiteral("Open Firmware File...");
    request.filter = QStringLiteral("Motorola S file (*.mot)|*.mot");
    request.hideReadOnly = true;
    request.fileMustExist = true;
    request.fileName.clear();
    return platform::host().openFileDialog(request, chosen);
}

// The flash link takes the open port while the serial threads are stopped. A port that
// dropped, or never opened, is opened first; one the link cannot take is given back.
bool TfrmAdvanced::BorrowPort() {
    if (serialPort && !serialPort->EnsurePortOpen())
        frmBelmar->OpenComPort(frmBelmar->ComPort);
    platform::SerialDevice* handle = serialPort ? serialPort->GetHandle() : nullptr;
    if (handle) {
        serialPort->Stop();
        // The serial threads are stopped before FlashOpen so they do not share the device with the
        // link. If the link refuses the handle, they are started again.
        if (FlashOpen(handle))
            return true;
        serialPort->Start();
    }
    // Reached both when there is no handle and when FlashOpen refuses it.
    SetStage(stConnected, lamp::Red, QStringLiteral("Failed to Initialise."));
    lblReturnData->setText(QStringLiteral("Flash Update Error."));
    platform::host().messageBox(QStringLiteral("Unable to open COM") +
                                    QString::number(frmBelmar->ComPort) +
                                    QStringLiteral(" for the flash update.\n") +
                                    QStringLiteral("Check the selected com port.\n"),
                                QStringLiteral("Flash Error"), platform::MB_ICONEXCLAMATION);
    return false;
}

// After a run the port's threads start again; after a sync that heard nothing the port is
// closed and opened afresh.
void TfrmAdvanced::GiveBackPort(int result) {
    // RunFlashUpdate returns 1 for every run that reached the radio, whether it succeeded or a
    // stage failed. Only the silent-sync result 0 closes and reopens the port.
    if (result == 1) {
        serialPort->Start();
        return;
    }
    serialPort->Close();
    frmBelmar->OpenComPort(frmBelmar->ComPort);
}

// While a run holds the port, nothing else on the screen may start.
void TfrmAdvanced::SetRunControls(bool running) {
    // reject reads flashing to ignore Escape and the close box during a run.
    flashing = running;
    for (QWidget* control : std::initializer_list<QWidget*>{OKBtn, CancelBtn, rdgrpMaxBdRate,
                                                            chkBlankCheck, chkVerify})
        control->setEnabled(!running);
}

void TfrmAdvanced::KeepPainted() {
    // User input is held back rather than dropped, so clicks made mid-run are delivered by the
    // later unfiltered processEvents in btnNextClick while the controls are still disabled.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmAdvanced::Pause(int ms) {
    // Sleeps in slices of at most 10 ms, and at least 1 ms, with a paint pass between them.
    // Pause(25) sleeps 10, 10, then 5 ms.
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        KeepPainted();
        QThread::msleep(std::min<qint64>(10, std::max<qint64>(1, deadline.remainingTime())));
    }
}

// Calls FlashStep until the state is complete, error or no-radio. It returns 0 only for no-radio,
// which shows no error box. An error shows the flashMessage that Failed stored.
int TfrmAdvanced::RunFlashUpdate() {
    flashMessage.clear();
    FlashPurge();
    lblReturnData->clear();
    FlashState state = fsFile;
    while (state != fsError && state != fsComplete && state != fsNoRadio) {
        state = FlashStep(state);
        KeepPainted();
    }
    if (state == fsNoRadio)
        return 0;
    if (state == fsError) {
        platform::host().messageBox(flashMessage, QStringLiteral("Flash Error"),
                                    platform::MB_ICONEXCLAMATION);
        lblReturnData->setText(QStringLiteral("Flash Update Error."));
        // The bar is emptied so a failed run does not look finished.
        progressAddress->setValue(0);
    } else {
        lblReturnData->setText(QStringLiteral("Flash Update Complete."));
    }
    return 1;
}

TfrmAdvanced::FlashState TfrmAdvanced::FlashStep(FlashState state) {
    switch (state) {
    case fsFile:
        // The file was loaded before the run began, so this state only lights the file lamp.
        SetStage(stFile, lamp::Green, QStringLiteral("File Loaded."));
        return fsSync;
    case fsSync:
        return SyncStep();
    case fsBaud:
        return BaudStep();
    case fsVersion:
        return VersionStep();
    case fsId:
        return IdStep();
    case fsErase:
        return EraseStep();
    case fsBlank:
        return BlankStep();
    case fsProgram:
        return ProgramStep();
    case fsVerify:
        return VerifyStep();
    // The final states return unchanged; RunFlashUpdate's loop stops before passing them here.
    default:
        return state;
    }
}

// A failed stage keeps its red lamp and label and ends with the "Flash Error" box.
TfrmAdvanced::FlashState TfrmAdvanced::Failed(Stage stage, const QString& label,
                                              const QString& message) {
    SetStage(stage, lamp::Red, label);
    flashMessage = message;
    return fsError;
}

TfrmAdvanced::FlashState TfrmAdvanced::SyncStep() {
    // Sync always starts at 9600 baud; BaudStep moves to the chosen rate only after the radio has
    // answered.
    FlashSetRate(9600);
    const int synced = FlashSync();
    if (synced == 1) {
        SetStage(stConnected, lamp::Green, QStringLiteral("Initialised."));
        return fsBaud;
    }
    Failed(stConnected, QStringLiteral("Failed to Initialise."),
           QStringLiteral("Unable to connect to radio for flash update.\n"
                          "Check radio is in Flash Update mode.\n"
                          "Check leads and selected com port.\n"));
    // Failed is used here only for its red lamp and message. A line that heard nothing becomes
    // fsNoRadio, which RunFlashUpdate ends without the error box.
    return synced == FLASH_READ_NOTHING ? fsNoRadio : fsError;
}

TfrmAdvanced::FlashState TfrmAdvanced::BaudStep() {
    // With no rate button checked, the first table entry is used. The radio must accept the new
    // baud, and the local port must then report exactly that rate.
    const int rate = BaudRateTable[std::max(0, MaxBdRateIndex())];
    if (FlashSetBaud(rate) != 1 || FlashSetRate(rate) != rate)
        return Failed(stConnected, QStringLiteral("Failed Set Baud Rate."),
                      QStringLiteral("Unable to connect to radio at ") + QString::number(rate) +
                          QStringLiteral(" baud.\n") + QStringLiteral("Try a lower baudrate.\n"));
    int status = 0;
    // The status result is not checked. The purge then empties the link before the version query
    // at the new rate.
    FlashReadStatus(status);
    FlashPurge();
    SetStage(stConnected, lamp::Green, QStringLiteral("Connected."));
    return fsVersion;
}

TfrmAdvanced::FlashState TfrmAdvanced::VersionStep() {
    // One extra zeroed byte keeps the buffer terminated. The label takes exactly VERSION_LENGTH
    // bytes.
    char version[boot::VERSION_LENGTH + 1] = {};
    if (FlashGetVersion(version) != 1)
        return Failed(stVersion, QStringLiteral("-"),
                      QStringLiteral("Unable to read Flash Programmer version in radio."));
    SetStage(stVersion, lamp::Green, QString::fromLatin1(version, boot::VERSION_LENGTH));
    return fsId;
}

bool TfrmAdvanced::IdMatches(const boot::IdCode& id) {
    // Status is cleared first so a verified bit from the previous candidate cannot be read. The
    // ID-verified flags sit in the high byte of the status word.
    FlashClearStatus();
    FlashIdCheck(id);
    int status = 0;
    return FlashReadStatus(status) == 1 &&
           ((status >> 8) & boot::SRD1_ID_VERIFIED) == boot::SRD1_ID_VERIFIED;
}

// The ID the firmware file carries in its vectors, then the ID of a part without one.
TfrmAdvanced::FlashState TfrmAdvanced::IdStep() {
    // The second candidate is tried only when the first is refused. Failing both ends the run
    // before anything is erased.
    if (!IdMatches(boot::IdCodeCandidate(0, FirmwareImage)) &&
        !IdMatches(boot::IdCodeCandidate(1, FirmwareImage)))
        return Failed(stID, QStringLiteral("ID Not Matched."),
                      QStringLiteral("The radio did not accept the ID of this firmware file.\n"
                                     "Nothing was changed in the radio."));
    SetStage(stID, lamp::Green, QStringLiteral("ID Matched."));
    return fsErase;
}

TfrmAdvanced::FlashState TfrmAdvanced::EraseStep() {
    SetStage(stErase, lamp::Yellow, QStringLiteral("Erasing..."));
    repaint();
    FlashClearStatus();
    FlashEraseAll();
    // The bar counts polls. The status is polled up to ERASE_POLLS times, ERASE_POLL_MS apart,
    // until the ready bit shows.
    progressAddress->setRange(0, ERASE_POLLS);
    progressAddress->setValue(0);
    int waits = 0;
    int status = 0;
    while (waits < ERASE_POLLS && !(FlashReadStatus(status) == 1 && (status & boot::SRD_READY))) {
        Pause(ERASE_POLL_MS);
        progressAddress->setValue(++waits);
    }
    // Time-out is judged by the count alone. The status is then read once more so the erase-error
    // bit can be checked.
    const bool ready = waits < ERASE_POLLS;
    if (!ready || FlashReadStatus(status) != 1 || (status & boot::SRD_ERASE_ERROR))
        return Failed(stErase, QStringLiteral("Erase Fail."),
                      QStringLiteral("Unable to erase the radio's flash memory.\n"
                                     "Upgrade the radio again before it is used."));
    FillProgress();
    SetStage(stErase, lamp::Green, QStringLiteral("Erased."));
    return fsBlank;
}

void TfrmAdvanced::StartProgress(Stage stage, const QString& label, int maximum) {
    SetStage(stage, lamp::Yellow, label);
    progressAddress->setRange(0, maximum);
    progressAddress->setValue(0);
}

void TfrmAdvanced::StepProgress() {
    progressAddress->setValue(progressAddress->value() + 1);
    KeepPainted();
}

TfrmAdvanced::FlashState TfrmAdvanced::BlankStep() {
    // Unticked, the page reads are skipped but the blank lamp still turns green, and the run goes
    // on to program.
    if (!chkBlankCheck->isChecked()) {
        ledBlank->setBrushColor(lamp::Green);
        return fsProgram;
    }
    StartProgress(stBlank, QStringLiteral("Blank check..."), boot::PAGE_COUNT);
    FlashClearStatus();
    int status = 0;
    FlashReadStatus(status);
    uint8_t page[boot::PAGE_SIZE];
    for (int p = 0; p < boot::PAGE_COUNT; ++p) {
        // Page p is read at FLASH_BASE + p × PAGE_SIZE. A read that fails counts the same as a
        // page that is not blank.
        if (FlashPageRead(srecord::FLASH_BASE + uint32_t(p * boot::PAGE_SIZE), page) != 1 ||
            !boot::PageIsBlank(page))
            return Failed(stBlank, QStringLiteral("Blank check fail."),
                          QStringLiteral("The radio's flash memory is not blank after the "
                                         "erase.\nUpgrade the radio again before it is used."));
        StepProgress();
    }
    SetStage(stBlank, lamp::Green, QStringLiteral("Blank."));
    return fsProgram;
}

TfrmAdvanced::FlashState TfrmAdvanced::ProgramStep() {
    StartProgress(stWrite, QStringLiteral("Programming..."), boot::PAGE_COUNT);
    for (int p = 0; p < boot::PAGE_COUNT; ++p) {
        // FirmwareImage is laid out as PAGE_COUNT whole pages from FLASH_BASE, so page p of the
        // image goes to the same offset in flash.
        const uint8_t* page = FirmwareImage + p * boot::PAGE_SIZE;
        if (FlashProgramPage(srecord::FLASH_BASE + uint32_t(p * boot::PAGE_SIZE), page) != 1)
            return Failed(stWrite, QStringLiteral("Program Fail."),
                          QStringLiteral("Unable to program the radio's flash memory.\n"
                                         "Upgrade the radio again before it is used."));
        StepProgress();
    }
    SetStage(stWrite, lamp::Green, QStringLiteral("Programmed."));
    return fsVerify;
}

TfrmAdvanced::FlashState TfrmAdvanced::VerifyStep() {
    // Unticked, the read-back is skipped, the lamp turns green and the run counts as complete.
    if (!chkVerify->isChecked()) {
        ledVerify->setBrushColor(lamp::Green);
        return fsComplete;
    }
    StartProgress(stVerify, QStringLiteral("Verifying..."), boot::PAGE_COUNT);
    uint8_t page[boot::PAGE_SIZE];
    for (int p = 0; p < boot::PAGE_COUNT; ++p) {
        const uint8_t* expected = FirmwareImage + p * boot::PAGE_SIZE;
        // Each page read back must equal the file byte for byte; a failed read also counts as a
        // mismatch.
        if (FlashPageRead(srecord::FLASH_BASE + uint32_t(p * boot::PAGE_SIZE), page) != 1 ||
            !std::equal(page, page + boot::PAGE_SIZE, expected))
            return Failed(stVerify, QStringLiteral("Verify fail"),
                          QStringLiteral("The radio's flash memory does not match the file.\n"
                                         "Upgrade the radio again before it is used."));
        StepProgress();
    }
    SetStage(stVerify, lamp::Green, QStringLiteral("Verified."));
    return fsComplete;
}

// --- alignment -------------------------------------------------------------------------

namespace {

// True only when the user presses OK. The question is appended straight after problem, so problem
// ends in a newline.
bool ContinueOffLine(const QString& problem) {
    return platform::host().messageBox(problem + QStringLiteral("Continue in Off-line Mode?"),
                                       QStringLiteral("Align Radio"),
                                       platform::MB_OKCANCEL | platform::MB_ICONQUESTION) ==
           platform::IDOK;
}

} // namespace

bool TfrmAdvanced::ReadCalibrationFromRadio() {
    // The first CALIBRATION_SIZE bytes of the image are saved first. If the transfer does not
    // report TRANSFER_DONE they are written back, so a failed read leaves the image as it was.
    uint8_t kept[CALIBRATION_SIZE];
    eeprom.ReadBlock(0, kept, CALIBRATION_SIZE);
    if (ShowTransfer(0, 0, CALIBRATION_SIZE) == TRANSFER_DONE)
        return true;
    eeprom.WriteBlock(0, kept, CALIBRATION_SIZE);
    return false;
}

void TfrmAdvanced::btnReadCalRadioClick() {
    bool online = false;
    // A version reply must name the Korvan model, and any other model stops here with a message.
    // No reply at all offers off-line alignment instead.
    if (RadioGetVersion(AlignVersion) == 1) {
        ParseRadioVersion(AlignVersion, AlignInfo);
        const QString model = QString::fromLatin1(AlignInfo.model);
        if (model != QLatin1String("Korvan")) {
            platform::host().messageBox(QStringLiteral("Radio type is incorrect.\n") +
                                            QStringLiteral("Cannot align ") + model,
                                        QStringLiteral("Firmware Check"),
                                        platform::MB_OK | platform::MB_ICONEXCLAMATION);
            return;
        }
        online = true;
    } else if (!ContinueOffLine(QStringLiteral("Unable to read calibration from radio.\n"))) {
        return;
    }
    if (online) {
        const bool read = ReadCalibrationFromRadio();
        repaint();
        if (!read) {
            if (!ContinueOffLine(QStringLiteral("Error reading calibration from radio.\n")))
                return;
            online = false;
        }
        QThread::msleep(250);
    }
    // The tuning dialog sees Online = 1 only when both the version and the calibration read
    // succeeded.
    frmTuneRadio->Online = online ? 1 : 0;
    frmTuneRadio->exec();
}

// A file that cannot be read, or holds no whole calibration block, is reported by the load
// and alignment does not open.
void TfrmAdvanced::btnReadCalFileClick() {
    // Set before the file dialog, so an alignment from a file is always off-line, even if it is
    // cancelled.
    frmTuneRadio->Online = 0;
    QString chosen;
    if (!platform::host().openFileDialog(OpenDialog1, chosen))
        return;
    if (!frmBelmar->LoadCalibrationFile(chosen, TfrmBelmar::FileNotice::Tell))
        return;
    frmTuneRadio->exec();
}
