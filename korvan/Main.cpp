/*
 * Runs the programmer's main window, which owns RadioData, the IMAGE_SIZE-byte radio image, and
 * moves it between files, the radio and the editor dialogs. The constructor builds the panels,
 * menus and status bar. FormCreate then sets up the buffer and file boxes, and the first showing
 * defers FormShow, which reads the saved port and file settings, loads the default file and opens
 * the serial port. Buttons and their menu entries share handlers that work out from the sender
 * which dialog or transfer is meant. Reading from the radio covers the whole image, writing skips
 * the calibration block, and FormClose closes the port and saves the settings once.
 */
#include "Main.h"

#include "About.h"
#include "Adv_edit.h"
#include "Chandata.h"
#include "Codeword.h"
#include "Com_port.h"
#include "Controls.h"
#include "Eeprom.h"
#include "Eng_edit.h"
#include "Files.h"
#include "Form.h"
#include "Help_pane.h"
#include "Main_window.h"
#include "Options.h"
#include "Print.h"
#include "Radio_picture.h"
#include "Radio_rw.h"
#include "Selcall.h"
#include "Ser_com.h"
#include "User_btn.h"
#include "platform/Registry.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <cstring>
#include <vector>

TfrmBelmar* frmBelmar = nullptr;

using platform::host;

namespace {

// Registry keys for the serial port values and for the file names; both are opened at start-up and
// again on close.
const QString PortKey = QStringLiteral("\\Tarq\\Korvan\\Port");
const QString FilesKey = QStringLiteral("\\Tarq\\Korvan\\Files");
// Style passed to every file read and write report for its message box.
constexpr int FileProblemFlags = platform::MB_OKCANCEL;

const QColor Maroon(128, 0, 0);
// Client size handed to setFixedBorder by SetBorder.
constexpr int ClientWidth = 631;
constexpr int ClientHeight = 432;
constexpr int StatusPanelWidth = 540;

QFrame* NewPanel(QWidget* parent) {
    return mainwindow::panel(parent, true);
}

} // namespace

// The widgets and menu actions must exist before BindHelp and ConnectCommands use them, and
// FormCreate's EnableEditing touches the same buttons and entries.
TfrmBelmar::TfrmBelmar(QWidget* parent) : ProgrammerWindow(parent) {
    setCentralWidget(BuildClient());
    BuildMenus();
    BuildStatusBar(StatusPanelWidth);
    SetBorder();
    BindHelp();
    ConnectCommands();
    FormCreate();
    // The installed hook calls FirstShow, so the start-up reading runs from there and not in the
    // constructor.
    forms::install(this, [this] { FirstShow(); });
}

TfrmBelmar::~TfrmBelmar() {
    // eeBuffer is reset only when it points into ownBuffer, which is destroyed with this window,
    // so it is not left pointing at freed memory; a buffer set from elsewhere is left alone.
    if (eeBuffer == ownBuffer.get())
        eeBuffer = nullptr;
}

void TfrmBelmar::FormCreate() {
    // The EEbuffer is made over RadioData at its full size, and eeBuffer points to it from here
    // on.
    ownBuffer = std::make_unique<EEbuffer>(RadioData, IMAGE_SIZE);
    eeBuffer = ownBuffer.get();
    // Which commands this turns on depends on which editor dialogs already exist, because EditorOf
    // checks their globals.
    EnableEditing(true);
    setWindowTitle(QStringLiteral("Tarq Korvan Radio Programmer RQ0341.1.07"));
    DefaultFile.clear();
    CurrentFile.clear();
    RadioReadCount = 0;

    mainwindow::setUpFileBoxes(ReadFileBox, SaveFileBox);
    // The save box hides the read-only choice; the read box keeps what setUpFileBoxes gave it.
    SaveFileBox.hideReadOnly = true;
}

// ---- Building the window ----

QWidget* TfrmBelmar::BuildClient() {
    auto* client = new QWidget(this);
    QPalette palette = client->palette();
    palette.setColor(QPalette::Window, Maroon);
    client->setPalette(palette);
    client->setAutoFillBackground(true);

    BuildPanel1();
    BuildPanel2();
    BuildPanel3();
    mainwindow::layOutClient(client, Panel1, Panel2, Panel3);
    return client;
}

void TfrmBelmar::BuildPanel1() {
    Panel1 = NewPanel(this);
    btnWriteRadio = forms::button(QStringLiteral("&Write to Radio"), Panel1);
    btnFileSave = forms::button(QStringLiteral("Write &to File"), Panel1);
    btnReadRadio = forms::button(QStringLiteral("&Read from Radio"), Panel1);
    btnFileOpen = forms::button(QStringLiteral("Read &from File"), Panel1);
    btnPrintRadio = forms::button(QStringLiteral("&Print Radio"), Panel1);

    Label2 = mainwindow::titleLabel(Panel1);
    Label1 =
        new QLabel(QStringLiteral("Copyright Tarq. For authorised Korvan dealers only."), Panel1);
    Label3 = new QLabel(QStringLiteral("Tarq Radio Communications"), Panel1);
    Image2 = new QLabel(Panel1);
    Image2->setPixmap(RadioPicture(64));
    mainwindow::layOutBanner(
        Panel1, Image2, {Label2, Label1, Label3},
        {btnWriteRadio, btnFileSave, btnReadRadio, btnFileOpen, btnPrintRadio});
}

void TfrmBelmar::BuildPanel2() {
    Panel2 = NewPanel(this);
    EditRadioHardware = forms::button(QStringLiteral("&Hardware"), Panel2);
    btnEngineering = forms::button(QStringLiteral("En&gineering"), Panel2);
    btnEditCodeWord = forms::button(QStringLiteral("Ed&it Code Word"), Panel2);
    btnChannel = forms::button(QStringLiteral("&Channel Data"), Panel2);
    btnSelcall = forms::button(QStringLiteral("&Selcall"), Panel2);
    btnOptions = forms::button(QStringLiteral("&Options"), Panel2);
    btnButtons = forms::button(QStringLiteral("&User Defined Buttons"), Panel2);
    mainwindow::stackButtons(Panel2, {btnChannel, btnSelcall, btnOptions, btnButtons,
                                      btnEditCodeWord, EditRadioHardware, btnEngineering});
}

void TfrmBelmar::BuildPanel3() {
    Panel3 = NewPanel(this);
    HelpText = new QTextEdit(Panel3);
    Label4 = new QLabel(QStringLiteral("Firmware Version:"), Panel3);
    lblVersion = new QLabel(Panel3);
    Label5 = new QLabel(QStringLiteral("Radio Type:"), Panel3);
    lblRadioType = new QLabel(Panel3);
    auto* layout = new QGridLayout(Panel3);
    layout->addWidget(HelpText, 0, 0, 1, 4);
    layout->addWidget(Label4, 1, 0);
    layout->addWidget(lblVersion, 1, 1);
    layout->addWidget(Label5, 1, 2);
    layout->addWidget(lblRadioType, 1, 3);
    layout->setColumnStretch(1, 1);
    layout->setColumnStretch(3, 1);
}

void TfrmBelmar::BuildMenus() {
    mainwindow::addTransferEntries(*this);
    // mnuFile must exist once addTransferEntries returns, because these lines add to it.
    mnuPrintRadio = mnuFile->addAction(QStringLiteral("&Print Radio"));
    mnuFile->addSeparator();
    mnuFileExit = mnuFile->addAction(QStringLiteral("E&xit"));

    mnuEdit = menuBar()->addMenu(QStringLiteral("&Edit"));
    mnuChannel = mnuEdit->addAction(QStringLiteral("&Channel Data"));
    mainwindow::addEditorEntries(*this);

    mnuSetup = menuBar()->addMenu(QStringLiteral("Setup"));
    mnuComPort = mnuSetup->addAction(QStringLiteral("Com &Port"));
    mnuDefaultFilename = mnuSetup->addAction(QStringLiteral("Set &Default Filename"));

    mnuHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuHelpAbout = mnuHelp->addAction(QStringLiteral("&About"));
}

void TfrmBelmar::SetBorder() {
    mainwindow::setFixedBorder(this, ClientWidth, ClientHeight);
}

void TfrmBelmar::BindHelp() {
    Help = new HelpPane(HelpText);
    mainwindow::bindCommandHelp(*Help, *this);
    Help->bind(btnPrintRadio,
               {QStringLiteral("Prints the configuration data from the edit windows.")});
    Help->bind(EditRadioHardware,
               {QStringLiteral("Allows you to adjust the radio operating hardware.")});
    Help->bind(centralWidget(), {});
    Help->bind(Panel1, {});
}

void TfrmBelmar::ConnectCommands() {
    using forms::onClick;
    // Open, save and print share SpeedBtnClick, which tells them apart by sender.
    for (QPushButton* button : {btnFileOpen, btnFileSave, btnPrintRadio})
        onClick(button, this, &TfrmBelmar::SpeedBtnClick);
    for (QAction* entry : {mnuFileOpen, mnuFileSave, mnuPrintRadio})
        onClick(entry, this, &TfrmBelmar::SpeedBtnClick);
    // Every editor command, button or menu entry, goes to EditButtonClick, which finds its dialog
    // through EditorOf.
    for (QPushButton* button : {EditRadioHardware, btnEngineering, btnChannel, btnSelcall,
                                btnOptions, btnButtons, btnEditCodeWord})
        onClick(button, this, &TfrmBelmar::EditButtonClick);
    for (QAction* entry : {mnuRadioHardware, mnuEngineering, mnuChannel, mnuSelcall, mnuOptions,
                           mnuButtons, mnuEditCodeWord})
        onClick(entry, this, &TfrmBelmar::EditButtonClick);
    onClick(mnuComPort, this, &TfrmBelmar::mnuComPortClick);
    onClick(mnuDefaultFilename, this, &TfrmBelmar::mnuDefaultFilenameClick);
    onClick(mnuHelpAbout, this, &TfrmBelmar::mnuHelpAboutClick);
    onClick(mnuFileExit, this, &TfrmBelmar::mnuFileExitClick);
    onClick(btnReadRadio, this, &TfrmBelmar::btnReadRadioClick);
    onClick(mnuReadRadio, this, &TfrmBelmar::btnReadRadioClick);
    onClick(btnWriteRadio, this, &TfrmBelmar::btnWriteRadioClick);
    onClick(mnuWriteRadio, this, &TfrmBelmar::btnWriteRadioClick);
}

// ---- Commands ----

QDialog* TfrmBelmar::EditorOf(QObject* control) const {
    struct Editor {
        QObject* button;
        QObject* menu;
        QDialog* dialog;
    };
    // One row per editor dialog: {button, menu entry, the dialog's global}. A command
    // without a row, or whose dialog was not created, stays disabled.
    const std::vector<Editor> editors = {
        {EditRadioHardware, mnuRadioHardware, frmAdvanced},
        {btnEngineering, mnuEngineering, frmEngineering},
        {btnChannel, mnuChannel, frmChannelData},
        {btnSelcall, mnuSelcall, frmSelcall},
        {btnOptions, mnuOptions, frmOptions},
        {btnButtons, mnuButtons, frmUserButtons},
        {btnEditCodeWord, mnuEditCodeWord, frmCodeWord},
        {btnPrintRadio, mnuPrintRadio, frmPrint},
    };
    // A sender matches a row by either its button or its menu entry. For example, mnuSelcall
    // returns frmSelcall, and btnReadRadio, which is in no row, returns nullptr.
    for (const Editor& editor : editors)
        if (control == editor.button || control == editor.menu)
            return editor.dialog;
    return nullptr;
}

void TfrmBelmar::EnableEditing(bool enabled) {
    const std::pair<QPushButton*, QAction*> commands[] = {
        {btnWriteRadio, mnuWriteRadio},     {btnFileSave, mnuFileSave},
        {btnChannel, mnuChannel},           {btnSelcall, mnuSelcall},
        {btnOptions, mnuOptions},           {btnButtons, mnuButtons},
        {btnEditCodeWord, mnuEditCodeWord}, {EditRadioHardware, mnuRadioHardware},
        {btnPrintRadio, mnuPrintRadio},
    };
    for (const auto& [button, entry] : commands) {
        // Write and file save need no dialog, so with enabled set they are always on. Each other
        // pair is on only if EditorOf finds a created dialog, and enabled false turns all nine
        // pairs off.
        const bool available =
            button == btnFileSave || button == btnWriteRadio || EditorOf(button) != nullptr;
        button->setEnabled(enabled && available);
        entry->setEnabled(enabled && available);
    }
    // Engineering is hidden on every call, whatever enabled is, and is not in the commands table.
    controls::hideForGood(btnEngineering);
    controls::hideForGood(mnuEngineering);
}

void TfrmBelmar::SpeedBtnClick(QObject* Sender) {
    // Any sender other than open or save is handled as print; if frmPrint was not created, nothing
    // happens.
    if (Sender == btnFileOpen || Sender == mnuFileOpen)
        ReadFromFile();
    else if (Sender == btnFileSave || Sender == mnuFileSave)
        WriteToFile();
    else
        EditButtonClick(Sender); // print: its dialog opens like an editor
}

void TfrmBelmar::EditButtonClick(QObject* Sender) {
    // A sender without a created dialog is ignored; a found dialog runs modally through exec.
    if (QDialog* editor = EditorOf(Sender))
        editor->exec();
}

void TfrmBelmar::ReadFromFile() {
    // Only platform::IDOK goes on; any other answer leaves the image as it is.
    if (host().messageBox(QStringLiteral("All current data will be lost."),
                          QStringLiteral("Read from file?"), 33) != platform::IDOK)
        return;
    ReadFileBox.title = QStringLiteral("Open Programming File...");
    QString chosen;
    // The chooser starts from CurrentFile; a cancelled choice loads nothing.
    if (mainwindow::chooseFileToRead(ReadFileBox, CurrentFile, chosen))
        LoadProgrammingFile(chosen);
}

void TfrmBelmar::WriteToFile() {
    QString chosen;
    if (mainwindow::chooseFileToWrite(SaveFileBox, CurrentFile, chosen))
        SaveProgrammingFile(chosen, FileNotice::Tell);
}

void TfrmBelmar::mnuComPortClick() {
    // The port is reopened only when the ports dialog returns 1, and it is closed first so that
    // the same number can be opened again.
    if (frmPorts->exec() != 1)
        return;
    frmSerial->ClosePort();
    OpenComPort();
}

void TfrmBelmar::mnuDefaultFilenameClick() {
    if (mainwindow::chooseDefaultFile(ReadFileBox, mainwindow::MemFilter, FilesKey, DefaultFile))
        LoadProgrammingFile(DefaultFile);
}

// "Read from Radio": the whole image, into a zeroed image; kept only when the job succeeded.
void TfrmBelmar::btnReadRadioClick() {
    if (host().messageBox(QStringLiteral("All current edit data will be lost"),
                          QStringLiteral("Read from Radio?"), 33) != platform::IDOK)
        return;
    // A read that fails or is cancelled gives the user back the image they had.
    std::vector<uint8_t> previous(RadioData, RadioData + IMAGE_SIZE);
    // The copy and the labels are taken before the image is zeroed and the labels cleared, because
    // both are what a failed read puts back.
    const mainwindow::ImageLabels previousLabels = mainwindow::keepLabels(lblRadioType, lblVersion);
    std::memset(RadioData, 0, IMAGE_SIZE);
    SetStatus(QStringLiteral("Reading..."));
    ClearRadioLabels();
    if (frmReadWrite->RunJob(0, IMAGE_SIZE - 1, TfrmReadWrite::MODE_READ) !=
        TfrmReadWrite::MODE_DONE) {
        std::copy(previous.begin(), previous.end(), RadioData);
        mainwindow::showLabels(lblRadioType, lblVersion, previousLabels);
        RadioReadCount = 0; // the radio on the line was not read
        SetStatus(QString());
        return;
    }
    SetStatus(QStringLiteral("Current Radio data loaded"));
    ShowRadioType();
    ShowVersion();
    // RadioReadCount counts successful reads since start-up or the last failed read; confirmWrite
    // is given it before any write.
    ++RadioReadCount;
}

// "Write to Radio": bytes 48 up; the calibration block never goes out with a write. The
// radio's band is read first, so that the one question before the write can say that data
// made for the other band will not be on its frequencies there. A radio that cannot be read
// is written nothing.
void TfrmBelmar::btnWriteRadioClick() {
    // radioBand is used only after a successful probe; a failed probe ends the write before any
    // question is asked.
    uint8_t radioBand = 0;
    if (!ProbeRadioBand(radioBand))
        return;
    // The image's own band byte is compared with the radio's, and the resulting warning text goes
    // into the write confirmation.
    const QString warning = mainwindow::bandWarning(RadioData[BAND_BYTE], radioBand, false);
    if (!mainwindow::confirmWrite(RadioReadCount, warning))
        return;
    SetStatus(QStringLiteral("Writing..."));
    // The range starts at CALIBRATION_SIZE, so the radio's bytes 0 to CALIBRATION_SIZE - 1 are not
    // sent.
    frmReadWrite->RunJob(CALIBRATION_SIZE, IMAGE_SIZE - 1, TfrmReadWrite::MODE_WRITE);
    SetStatus(QStringLiteral("File loaded: ") + CurrentFile);
}

bool TfrmBelmar::ProbeRadioBand(uint8_t& bandByte) {
    // Only bytes 0 to CALIBRATION_SIZE - 1 are probed, so the band is read from ReadBuffer only
    // while BAND_BYTE lies below CALIBRATION_SIZE; on failure bandByte is left unchanged.
    if (frmReadWrite->ProbeJob(0, CALIBRATION_SIZE - 1) != TfrmReadWrite::MODE_DONE)
        return false;
    bandByte = frmReadWrite->ReadBuffer[BAND_BYTE];
    return true;
}

void TfrmBelmar::mnuHelpAboutClick() {
    AboutBox->exec();
}

// ---- Start-up and close ----

// The first showing centres the window on its screen and then, once it is up, does the
// start-up reading.
void TfrmBelmar::FirstShow() {
    if (!firstActivation)
        return;
    CentreOnScreen();
    // A zero-delay single shot runs FormShow once control is back in the event loop after the
    // window is shown, so the start-up reading and port opening happen outside the show handling.
    QTimer::singleShot(0, this, &TfrmBelmar::FormShow);
}

void TfrmBelmar::FormShow() {
    // firstActivation is cleared only here, so if FirstShow runs again before the timer fires, the
    // extra queued call is turned away by this check.
    if (!firstActivation)
        return;
    firstActivation = false;
    ClearRadioLabels();
    LinkStatus = 0;
    std::memset(RadioData, 0, IMAGE_SIZE);

    platform::Registry registry;
    ReadPortSettings(registry);
    // A stored port outside 1 to 256 becomes 1; for example, 0 or 300 both give port 1.
    if (ComPort < 1 || ComPort > 256)
        ComPort = 1;
    ReadFileSettings(registry);
    registry.CloseKey();
    // With no saved default name, the fixed name defkorv.mem is tried.
    if (DefaultFile.isEmpty())
        DefaultFile = QStringLiteral("defkorv.mem");

    // Only a Missing result gets this report; any other failure leaves the status text that
    // LoadProgrammingImage set.
    if (LoadProgrammingImage(DefaultFile) == FileResult::Missing)
        mainwindow::reportNoDefaultFile(DefaultFile);
    // The port is opened after the file load, whatever the load returned.
    OpenComPort();
    repaint();
}

// A missing key (the first run) leaves ComPort to its bound and maxBdRate at 0.
void TfrmBelmar::ReadPortSettings(platform::Registry& registry) {
    if (!registry.OpenKey(PortKey, false))
        return;
    mainwindow::readPortValues(registry, ComPort, maxBdRate);
    // The advanced dialog is told the saved maximum baud rate only if it has been created.
    if (frmAdvanced)
        frmAdvanced->SetMaxBdRateIndex(BaudRateIndex(maxBdRate));
}

void TfrmBelmar::ReadFileSettings(platform::Registry& registry) {
    if (registry.OpenKey(FilesKey, true))
        mainwindow::readFileNames(registry, DefaultFile, CurrentFile);
}

void TfrmBelmar::FormClose() {
    // The guard lets FormClose be called more than once while closing the port and saving settings
    // only on the first call.
    if (closed)
        return;
    closed = true;
    frmSerial->ClosePort();
    WriteSettings();
}

// Write failures are ignored: the settings then keep their earlier values.
void TfrmBelmar::WriteSettings() {
    platform::Registry registry;
    // Only the port values and CurrentFile are written here; DefaultFile is not written by this
    // method.
    if (registry.OpenKey(PortKey, true))
        mainwindow::writePortValues(registry, ComPort, maxBdRate);
    if (registry.OpenKey(FilesKey, true))
        registry.WriteString(QStringLiteral("CurrentFile"), CurrentFile);
}

void TfrmBelmar::OpenComPort() {
    // A port that fails to open is reported with its number.
    if (!frmSerial->OpenPort(ComPort))
        mainwindow::reportPortNotOpened(ComPort, QStringLiteral("Serial Port Error."));
}

// ---- Files ----

void TfrmBelmar::ClearRadioLabels() {
    lblRadioType->clear();
    lblVersion->clear();
}

bool TfrmBelmar::LoadProgrammingFile(const QString& name) {
    // Only Done gives true; Missing and every other result give false.
    return LoadProgrammingImage(name) == FileResult::Done;
}

// The image and the current file change only when the file could be read: a file that
// cannot be used is reported and leaves the user's data as it was.
FileResult TfrmBelmar::LoadProgrammingImage(const QString& name) {
    SetStatus(QString());
    ClearRadioLabels();
    QByteArray bytes;
    const FileResult result =
        mainwindow::readProgrammingFile(name, IMAGE_SIZE, bytes, FileProblemFlags);
    if (result != FileResult::Done) {
        SetStatus(QStringLiteral("No file loaded."));
        return result;
    }
    // The image is zeroed before the copy, so a file shorter than IMAGE_SIZE leaves the rest at 0;
    // for example, 1000 bytes read leaves bytes 1000 up at 0. The copy relies on the read
    // returning no more than the IMAGE_SIZE bytes it was asked for.
    std::memset(RadioData, 0, IMAGE_SIZE);
    std::memcpy(RadioData, bytes.constData(), size_t(bytes.size()));
    // Only a file that loaded becomes the current file.
    mainwindow::takeFile(*this, name);
    return result;
}

bool TfrmBelmar::SaveProgrammingFile(const QString& name, FileNotice notice) {
    if (!mainwindow::writeReported(name, RadioData, IMAGE_SIZE, notice, FileProblemFlags))
        return false;
    mainwindow::takeFile(*this, name);
    return true;
}

bool TfrmBelmar::SaveCalibrationFile(const QString& name, FileNotice notice) {
    // Writes only the first CALIBRATION_SIZE bytes and, unlike SaveProgrammingFile, does not make
    // the file current.
    return mainwindow::writeReported(name, RadioData, CALIBRATION_SIZE, notice, FileProblemFlags);
}

// A file shorter than the calibration block is refused whole: mixing its bytes with
// another radio's calibration would misalign the radio.
bool TfrmBelmar::LoadCalibrationFile(const QString& name, FileNotice notice) {
    QByteArray bytes;
    if (!mainwindow::readReported(name, CALIBRATION_SIZE, bytes, notice, FileProblemFlags))
        return false;
    // Exactly CALIBRATION_SIZE bytes are copied over the front of the image; the rest of RadioData
    // is left as it was.
    std::memcpy(RadioData, bytes.constData(), CALIBRATION_SIZE);
    return true;
}

void TfrmBelmar::ShowRadioType() {
    // The band is read through eeBuffer at BAND_BYTE, the same offset the write check compares.
    lblRadioType->setText(mainwindow::radioTypeText(uint8_t(eeBuffer->GetByte(BAND_BYTE))));
}

void TfrmBelmar::ShowVersion() {
    lblVersion->setText(mainwindow::versionText(RadioVersion));
}
