/*
 * Provides the tuning dialog. It edits the calibration bytes of the memory image, and while the
 * radio is on-line it sends each change straight to the radio and works it as a remote (transmit
 * keying, channel and function keys, S-meter calibration and meter polling). Every edit goes
 * through WriteCalValue, which stores into eeBuffer before sending, and any key or byte that
 * cannot go out leads to LinkLost, which takes the dialog off-line. The serial side reaches the
 * dialog through the tuning sink registered in the constructor; display frames are copied under
 * displayLock and drawn by a posted UpdateRemoteDisplay. A one-second timer turns a held key into
 * its held code and polls the meters, and closing runs through done, which stops polling and
 * unkeys the radio.
 */
#include "Tune_radio.h"

#include "Adv_edit.h"
#include "Cal_layout.h"
#include "Chdata.h"
#include "Controls.h"
#include "Eeprom.h"
#include "Help_pane.h"
#include "Main.h"
#include "Radio_rw.h"
#include "Ser_com.h"
#include "Text_format.h"
#include "Up_down.h"
#include "platform/Host.h"
#include "platform/RadioUpdate.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

TfrmTuneRadio* frmTuneRadio = nullptr;

namespace {

using T = TfrmTuneRadio;
// Short local names for the calibration layout's generation, addresses and flag bits, so the code
// below reads the same as the shared cal helpers it calls.
constexpr auto First = cal::Generation::First;
constexpr int CAL_FLAGS = cal::FLAGS;
constexpr int RADIO_TYPE = cal::RADIO_TYPE;
constexpr uint8_t LOW_POWER_BIT = cal::LOW_POWER_BIT;
constexpr uint8_t MUTE_OPEN_BIT = cal::MUTE_OPEN_BIT;
constexpr uint8_t UHF_BIT = cal::UHF_BIT;

// Keys of the radio sent by the remote keypad; a key's release code is its press code - 0x20
// and a held key is reported as press code + 0x20.
struct RemoteKey {
    // The member that buildRemotePage fills with the key's button, so this one table drives
    // creating, wiring and looking up every remote key.
    QPushButton* TfrmTuneRadio::*button;
    const char* caption;
    uint8_t press;
};

// Each press code is also stored on its button as the "PressCode" property. F1, for example,
// presses with '3' (0x33), releases with 0x13 and reports held as 0x53.
const RemoteKey RemoteKeys[] = {
    {&T::btnF1, "F1", '3'},     {&T::btnF2, "F2", '9'},     {&T::btnF3, "F3", '4'},
    {&T::btnF4, "F4", '5'},     {&T::btnF5, "F5", '2'},     {&T::btnF6, "F6", '8'},
    {&T::btnCall, "Call", '7'}, {&T::btnEmerg, "---", ';'},
};

constexpr uint8_t KEY_RELEASE_OFFSET = 0x20;
constexpr uint8_t KEY_HELD_OFFSET = 0x20;
// The transmit-off code 0x16 is the transmit-on code '6' (0x36) less the release offset 0x20.
constexpr uint8_t KEY_TX_ON = '6';
constexpr uint8_t KEY_TX_OFF = 0x16;
constexpr uint8_t KEY_CHANNEL_DOWN = '0';
constexpr uint8_t KEY_CHANNEL_UP = '1';
// Timer1 steps once a second, so a key still down after two steps is reported held, roughly one to
// two seconds after the press, depending on where the timer was in its cycle.
constexpr int HOLD_TICKS = 2;

// Display indicators, in the order of display_data::indicators: byte of DisplayBytes, bit.
struct Indicator {
    // Member that buildRemotePage fills with the indicator's label. The label is enabled while the
    // bit is set.
    QLabel* TfrmTuneRadio::*label;
    const char* caption;
    int byte;
    int bit;
};

// Twelve indicators, six to a row on screen. BUSY, for example, is on when (bytes[2] >> 6) & 1 is
// 1.
const Indicator Indicators[] = {
    {&T::lblScan, "SCAN", 2, 0}, {&T::lblCall, "CALL", 2, 1},   {&T::lblTo, "TO", 2, 2},
    {&T::lblFrom, "FROM", 2, 3}, {&T::lblQmem, "Q", 2, 4},      {&T::lblScanMem, "M", 2, 5},
    {&T::lblBusy, "BUSY", 2, 6}, {&T::lblDup, "DUP", 2, 7},     {&T::lblTa, "T/A", 1, 0},
    {&T::lblTx, "TX", 1, 1},     {&T::lblQuiet, "QUIET", 1, 2}, {&T::lblSilent, "SILENT", 1, 3},
};
// Index 12 lies just past the twelve labelled indicators, so it has no label and ShowIndicators
// only records it for ShowChannelInfo.
constexpr int CB_INDICATOR = 12; // byte 1 bit 4: the channel shown is a CB channel

// Channel records of slots 1..99 in the image (8 bytes each).
constexpr int CHANNEL_RECORDS = 1247;
// Slot s starts at CHANNEL_RECORDS + 8 * (s - 1). Slot 1 is at 1247 and slot 5 at 1247 + 32 =
// 1279.
constexpr int CHANNEL_RECORD_SIZE = 8;
constexpr int LAST_NAMED_SLOT = 99;
constexpr uint8_t GROUP_BIT = 0x10;
constexpr uint8_t EXTENSION_BIT = 0x80; // frequency code extension (flags6: TX, flags7: RX)

// A display byte as a character: 0 is a blank, anything not printable a '?'.
QChar displayChar(uint8_t byte) {
    if (byte == 0)
        return QLatin1Char(' ');
    // Bytes from 0x80 up are taken as Latin-1 characters, so a printable one of them is shown as
    // it is rather than as '?'.
    const QChar c = QChar::fromLatin1(char(byte));
    return c.isPrint() ? c : QLatin1Char('?');
}

// Builds the text from the display bytes in the order the indices are listed, so {9, 8} puts byte
// 9 first.
QString displayText(const std::array<uint8_t, DISPLAY_BYTES>& bytes,
                    std::initializer_list<int> at) {
    QString text;
    for (int i : at)
        text += displayChar(bytes[size_t(i)]);
    return text;
}

QLabel* plainLabel(const QString& caption, QWidget* parent = nullptr) {
    auto* label = new QLabel(caption, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Read-only box for a meter value that the timer poll fills in.
QLineEdit* readOut() {
    auto* edit = new QLineEdit;
    edit->setReadOnly(true);
    edit->setFixedWidth(60);
    return edit;
}

} // namespace

// Registers the dialog as the serial processor's tuning sink, so that display frames, meter
// readings and S-meter points are delivered here.
TfrmTuneRadio::TfrmTuneRadio(QWidget* parent) : Form(parent) {
    FormCreate();
    rs232_processor::SetTuningSink(this);
}

TfrmTuneRadio::~TfrmTuneRadio() {
    // Unregisters the sink so that the serial processor no longer calls into a destroyed dialog.
    rs232_processor::SetTuningSink(nullptr);
}

void TfrmTuneRadio::FormCreate() {
    setWindowTitle(QStringLiteral("Tune Radio"));
    // Lays out the shared calibration controls for the First generation before the pages are
    // built.
    cal::Build(*this, First);
    // Two squelch boxes that buildSquelchPage places in the grid and then hides for good.
    txtSqlClose2 = new QLineEdit;
    txtSqlClose3 = new QLineEdit;

    PageControl1 = new QTabWidget;
    tabTransmit = buildTransmitPage();
    tabReceive = buildReceivePage();
    tabFrequency = buildFrequencyPage();
    tabSquelch = buildSquelchPage();
    tabRemote = buildRemotePage();
    PageControl1->addTab(tabTransmit, QStringLiteral("Transmit"));
    PageControl1->addTab(tabReceive, QStringLiteral("Receiver"));
    PageControl1->addTab(tabFrequency, QStringLiteral("Frequency"));
    PageControl1->addTab(tabSquelch, QStringLiteral("Squelch and S-Meter"));
    PageControl1->addTab(tabRemote, QStringLiteral("Remote Control"));
    PageControl1->setCurrentWidget(tabTransmit);
    PageControl1->setUsesScrollButtons(false);
    // Matches the page made current just above, so that the first tab change runs the exit handler
    // of the page really being left.
    pageBeforeChange = tabTransmit;

    HelpText = new QTextEdit;
    HelpText->setFixedHeight(64);
    CancelBtn = forms::button(QStringLiteral("Close"));

    auto* side = new QVBoxLayout;
    side->addWidget(buildOnlinePanel());
    side->addWidget(buildFilePanel());
    side->addStretch();
    side->addWidget(CancelBtn, 0, Qt::AlignRight);
    auto* top = new QHBoxLayout;
    top->addWidget(PageControl1, 1);
    top->addLayout(side);
    auto* form = new QVBoxLayout(this);
    form->addLayout(top);
    form->addWidget(HelpText);

    // Started at once and runs whether the dialog is shown or not; Timer1Timer does nothing while
    // off-line.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    Timer1->start();
    help = new HelpPane(HelpText);
    wireControls();
    bindHelp();
    SetControlTags();
}

QWidget* TfrmTuneRadio::buildTransmitPage() {
    gbTransmit = new QGroupBox(QStringLiteral("TX Power control"));
    cal::LayTxPower(*this, gbTransmit);
    gbModulation = new QGroupBox(QStringLiteral("Modulation"));
    cal::LayModulation(*this, gbModulation, new QLabel(QStringLiteral("Balance:")))
        ->setColumnStretch(2, 1);
    return cal::Page({gbTransmit, gbModulation});
}

QWidget* TfrmTuneRadio::buildReceivePage() {
    gbReceive = new QGroupBox(QStringLiteral("Tune Receive"));
    cal::LayReceiveTune(*this, First, gbReceive);
    editRxRssi = readOut();
    chkRxRssiPolling = new QCheckBox(QStringLiteral("RSSI Polling"));
    auto* rssi = new QHBoxLayout;
    rssi->addWidget(new QLabel(QStringLiteral("RSSI")));
    rssi->addWidget(editRxRssi);
    rssi->addWidget(chkRxRssiPolling);
    rssi->addStretch();
    return cal::Page({gbReceive}, rssi);
}

QWidget* TfrmTuneRadio::buildFrequencyPage() {
    gbFrequency = new QGroupBox(QStringLiteral("Ref. XTAL Tune"));
    auto* grid = new QGridLayout(gbFrequency);
    const std::pair<const char*, QWidget*> rows[] = {
        {"PLL Reference crystal align", cal::Cell(txtXtalRef1, udXtalRef1)},
        {"PLL Reference crystal Receiver offset", cal::Cell(txtRxRefOffset, udRxRefOffset)},
        {"Temperature compensation slope", cal::Cell(txtTempCompGain, udTempCompGain)},
        {"6.25KHz offset align", cal::Cell(txt625Cal, ud625Cal)},
    };
    // Each row gets its caption in column 0 and its box and up-down in column 1; column 2 is
    // stretched to push them left.
    int row = 0;
    for (const auto& [caption, cell] : rows) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption)), row, 0);
        grid->addWidget(cell, row++, 1);
    }
    grid->setColumnStretch(2, 1);
    return cal::Page({gbFrequency});
}

QWidget* TfrmTuneRadio::buildSquelchPage() {
    gbSmeter = new QGroupBox(QStringLiteral("S-Meter Calibration"));
    btnSetS0 = forms::button(QStringLiteral("Set S-Meter level S1"));
    btnSetS10 = forms::button(QStringLiteral("Set S-Meter level S9+"));
    cal::LaySMeter(*this, gbSmeter, btnSetS0, btnSetS10, -121, -79);

    gbSquelch = new QGroupBox(QStringLiteral("Squelch Calibration"));
    QGridLayout* squelch = cal::LaySquelch(*this, gbSquelch);
    squelch->addWidget(txtSqlClose2, 2, 2);
    squelch->addWidget(txtSqlClose3, 3, 2);
    controls::hideForGood(txtSqlClose2);
    controls::hideForGood(txtSqlClose3);
    txtSignalStrength = readOut();
    txtBusyLevel = readOut();
    chk_rssi_poll = new QCheckBox(QStringLiteral("RSSI/Noisevolts Polling"));
    squelch->addWidget(new QLabel(QStringLiteral("RSSI")), 0, 4);
    squelch->addWidget(txtSignalStrength, 1, 4);
    squelch->addWidget(new QLabel(QStringLiteral("Squelch Noise")), 2, 4);
    squelch->addWidget(txtBusyLevel, 3, 4);
    squelch->addWidget(chk_rssi_poll, 4, 0, 1, 5);
    return cal::Page({gbSmeter, gbSquelch});
}

QWidget* TfrmTuneRadio::buildRemotePage() {
    auto* page = new QWidget;
    auto* display = new QFrame;
    display->setFrameShape(QFrame::Box);
    lblChannel = plainLabel(QStringLiteral("0"));
    // Five blanks, the same width as the five lower display characters that UpdateRemoteDisplay
    // shows.
    lblLowerDisplay = plainLabel(QString(5, QLatin1Char(' ')));
    QFont big = lblChannel->font();
    big.setPointSize(big.pointSize() * 2);
    big.setStyleHint(QFont::Monospace);
    big.setFamily(QStringLiteral("Monospace"));
    lblChannel->setFont(big);
    lblLowerDisplay->setFont(big);
    auto* indicators = new QGridLayout;
    int i = 0;
    for (const Indicator& ind : Indicators) {
        QLabel* label = plainLabel(QString::fromLatin1(ind.caption));
        // Stored both in the member named by the table and in indicatorLabels, which ResetDisplay
        // walks to enable every label.
        this->*ind.label = label;
        indicatorLabels.append(label);
        // Six indicators to a row, so the twelve fill rows 0 and 1.
        indicators->addWidget(label, i / 6, i % 6);
        ++i;
    }
    auto* screen = new QVBoxLayout(display);
    auto* digits = new QHBoxLayout;
    digits->addWidget(lblChannel);
    digits->addStretch();
    digits->addWidget(lblLowerDisplay);
    screen->addLayout(indicators);
    screen->addLayout(digits);

    auto* keypad = new QGridLayout;
    i = 0;
    for (const RemoteKey& key : RemoteKeys) {
        auto* button = forms::button(QString::fromLatin1(key.caption));
        this->*key.button = button;
        // Four keys to a row: F1 to F4 on row 0, F5, F6, Call and the emergency key on row 1.
        keypad->addWidget(button, i / 4, i % 4);
        ++i;
    }
    btnDisplayUpdate = forms::button(QStringLiteral("Force Display Update"));
    // Kept for its click handler, which other code calls to ask the radio for its display.
    controls::hideForGood(btnDisplayUpdate);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(display);
    layout->addLayout(keypad);
    layout->addWidget(btnDisplayUpdate);
    layout->addStretch();
    return page;
}

QWidget* TfrmTuneRadio::buildOnlinePanel() {
    gbOnline = new QGroupBox(QStringLiteral("Online Control"));
    btnTxOn = forms::button(QStringLiteral("Transmit on"));
    btnTxOff = forms::button(QStringLiteral("Transmit off"));
    ChannelChange = new SpinButton;
    lblChannelChange = new QLabel(QStringLiteral("Channel"));
    lblChannelInfo = plainLabel(QString());
    lblChannelInfo->setMinimumWidth(270);
    lblOnlineStatus = cal::StatusLabel();
    chkLowPwr = new QCheckBox(QStringLiteral("TX Low Power"));
    chkSquelch = new QCheckBox(QStringLiteral("Mute Open"));

    auto* channel = new QHBoxLayout;
    channel->addWidget(ChannelChange);
    channel->addWidget(lblChannelChange);
    channel->addStretch();
    auto* layout = new QGridLayout(gbOnline);
    layout->addWidget(lblOnlineStatus, 0, 0, 1, 2);
    layout->addWidget(btnTxOn, 1, 0);
    layout->addWidget(btnTxOff, 1, 1);
    layout->addLayout(channel, 2, 0, 1, 2);
    layout->addWidget(lblChannelInfo, 3, 0, 1, 2);
    layout->addWidget(chkLowPwr, 4, 0, 1, 2);
    layout->addWidget(chkSquelch, 5, 0, 1, 2);
    return gbOnline;
}

QWidget* TfrmTuneRadio::buildFilePanel() {
    gbFile = new QGroupBox(QStringLiteral("Calibration data"));
    btnWriteFile = forms::button(QStringLiteral("Save to File"));
    btnWriteRadio = forms::button(QStringLiteral("Write to Radio"));
    auto* layout = new QGridLayout(gbFile);
    // Both buttons share the upper place; only one of them is shown at a time.
    layout->addWidget(btnWriteFile, 0, 0);
    layout->addWidget(btnWriteRadio, 0, 0);
    return gbFile;
}

void TfrmTuneRadio::wireControls() {
    for (const cal::Field& c : cal::AllFields()) {
        QLineEdit* edit = this->*c.edit;
        UpDown* upDown = this->*c.upDown;
        // textEdited fires only for user edits, not for setText, so the clamped value that
        // OnTextChange writes back does not call it again.
        connect(edit, &QLineEdit::textEdited, this, [this, edit] { OnTextChange(edit); });
        connect(upDown, &UpDown::Click, this, [this, upDown] { udClick(upDown); });
    }
    connect(chkLowPwr, &QCheckBox::toggled, this, &TfrmTuneRadio::chkLowPwrClick);
    connect(chkSquelch, &QCheckBox::toggled, this, &TfrmTuneRadio::chkSquelchClick);
    forms::onClick(btnTxOn, this, &TfrmTuneRadio::btnTxOnClick);
    forms::onClick(btnTxOff, this, &TfrmTuneRadio::btnTxOffClick);
    connect(ChannelChange, &SpinButton::DownClick, this, &TfrmTuneRadio::ChannelDown);
    connect(ChannelChange, &SpinButton::UpClick, this, &TfrmTuneRadio::ChannelUp);
    for (const RemoteKey& key : RemoteKeys) {
        QPushButton* button = this->*key.button;
        // The press code goes on the button so that the down and up handlers can tell which key
        // was used.
        button->setProperty("PressCode", key.press);
        forms::onCommand(button, &QPushButton::pressed, this,
                         [this, button] { btnF5MouseDown(button); });
        forms::onCommand(button, &QPushButton::released, this,
                         [this, button] { btnF5MouseUp(button); });
    }
    forms::onClick(btnDisplayUpdate, this, &TfrmTuneRadio::btnDisplayUpdateClick);
    forms::onClick(btnSetS0, this, [this] { SetSMeter(btnSetS0); });
    forms::onClick(btnSetS10, this, [this] { SetSMeter(btnSetS10); });
    connect(chk_rssi_poll, &QCheckBox::toggled, this, &TfrmTuneRadio::chk_rssi_pollClick);
    connect(chkRxRssiPolling, &QCheckBox::toggled, this, &TfrmTuneRadio::chkRxRssiPollingClick);
    // Runs the exit handler of the page being left, which turns that page's polling off, then
    // records the new page for the next change.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (pageBeforeChange == tabSquelch)
            tabSquelchExit();
        else if (pageBeforeChange == tabReceive)
            tabReceiveExit();
        pageBeforeChange = PageControl1->currentWidget();
    });
    connect(Timer1, &QTimer::timeout, this, &TfrmTuneRadio::Timer1Timer);
    forms::onClick(btnWriteFile, this, &TfrmTuneRadio::btnWriteFileClick);
    forms::onClick(btnWriteRadio, this, &TfrmTuneRadio::btnWriteRadioClick);
    forms::onClick(CancelBtn, this, &TfrmTuneRadio::CancelBtnClick);
}

void TfrmTuneRadio::bindHelp() {
    help->bind({this, gbTransmit, gbReceive, gbFrequency, gbSquelch, gbSmeter, gbOnline, gbFile},
               {cal::OnlineNote});
    cal::BindPanelHelp(*help,
                       {CancelBtn, btnTxOn, btnTxOff, ChannelChange, btnWriteFile, btnWriteRadio});
    cal::BindHelp(*help, *this, First);
}

void TfrmTuneRadio::SetControlTags() {
    cal::SetTags(*this, First);
}

// --- showing and closing ---------------------------------------------------------------

void TfrmTuneRadio::FormShow() {
    SetControlTags();
    ShowBandPoints();
    LoadCalControls();
    ResetDisplay();
    // setChecked(false) emits toggled only when the box was checked, so both handlers are also
    // called directly to disable the read-outs either way.
    chk_rssi_poll->setChecked(false);
    chkRxRssiPolling->setChecked(false);
    chk_rssi_pollClick();
    chkRxRssiPollingClick();
    // Before the display is asked for, so that its reply is taken however soon it comes.
    LinkActive = 1;
    ShowOnlineState();
}

void TfrmTuneRadio::ShowBandPoints() {
    RadioType = ImageByte(RADIO_TYPE);
    cal::ShowBandPoints(*this, RadioType);
}

void TfrmTuneRadio::LoadCalControls() {
    cal::Load(*this, First, [this](int address) { return ImageByte(address); });
    // CalFlags is set before the boxes, so the toggled handlers they fire find no change and write
    // nothing back.
    CalFlags = ImageByte(CAL_FLAGS);
    chkLowPwr->setChecked(CalFlags & LOW_POWER_BIT);
    chkSquelch->setChecked(CalFlags & MUTE_OPEN_BIT);
}

void TfrmTuneRadio::ShowOnlineState() {
    const bool online = Online == 1;
    // The Remote Control page is shown only while on-line, because its keys and display need the
    // link.
    PageControl1->setTabVisible(PageControl1->indexOf(tabRemote), online);
    ShowTransmit();
    ChannelChange->setEnabled(online);
    lblChannelChange->setEnabled(online);
    lblChannelInfo->setEnabled(online);
    cal::ShowStatus(lblOnlineStatus, online ? cal::Link::Live : cal::Link::File, this);
    // Both buttons share one place: on-line the block can be saved to a file, off-line it can be
    // written to the radio.
    btnWriteFile->setVisible(online);
    btnWriteRadio->setVisible(!online);
    // On-line, the radio is asked for its display at once so that the remote page is filled.
    if (online)
        btnDisplayUpdateClick();
}

void TfrmTuneRadio::ShowTransmit() {
    cal::ShowTransmit(btnTxOn, btnTxOff, Online == 1, keyed);
}

void TfrmTuneRadio::done(int result) {
    // FormClose runs before the dialog ends, so polling stops and a keyed radio is switched off
    // however the dialog is closed.
    FormClose();
    Form::done(result);
}

void TfrmTuneRadio::FormClose() {
    chk_rssi_poll->setChecked(false);
    chkRxRssiPolling->setChecked(false);
    LinkActive = 0;
    // Only a keyed radio is sent transmit-off; if that fails, SwitchOff takes the lost-link path,
    // which tells the user.
    if (keyed)
        SwitchOff();
    keyed = false;
}

void TfrmTuneRadio::CancelBtnClick() {
    close();
}

// --- editing ---------------------------------------------------------------------------

uint8_t TfrmTuneRadio::ImageByte(int address) const {
    // The image byte cut to 8 bits.
    return uint8_t(eeBuffer->GetByte(address));
}

// Every change the user makes to a box's text is stored at once, typed or put there by the
// clipboard or the mouse. A number beyond what the byte holds is stored as the nearest one
// it holds, so the box shows what the byte reads back as.
void TfrmTuneRadio::OnTextChange(QLineEdit* edit) {
    const std::optional<int> typed =
        cal::TakeUserNumber(edit, [this](int address) { return ImageByte(address); });
    if (!typed)
        return;
    // Each box's Tag property holds the image address of its byte.
    const int address = edit->property("Tag").toInt();
    const cal::Range range = cal::ByteRange(address);
    // If the byte's range is 0 to 255, typing 300 stores 255 and typing -5 stores 0.
    const int value = std::clamp(*typed, range.min, range.max);
    WriteCalValue(address, value);
    edit->setText(QString::number(value));
}

void TfrmTuneRadio::udClick(UpDown* upDown) {
    WriteCalValue(upDown->property("Tag").toInt(), upDown->value());
}

void TfrmTuneRadio::WriteCalValue(int address, int value) {
    // Only the low 8 bits are kept. The image is written first, so the change stays even when the
    // send below fails.
    const uint8_t byte = uint8_t(value & 0xFF);
    eeBuffer->SetByte(address, byte);
    // A write that returns 0 did not reach the radio.
    if (Online == 1 && frmSerial->SendWriteByte(address, byte) == 0)
        LinkLost();
}

// A live change or a key that could not go out (the port is gone or the lead pulled): the
// change stays in the image, and the dialog goes off-line so that nothing more seems to
// reach the radio; "Write to Radio" sends the block once the link is back. A keyed radio is
// first switched back to receive; when that fails too, the user is told to switch it off,
// and "Transmit off" and closing try again.
void TfrmTuneRadio::LinkLost() {
    // keyed stays true only if neither attempt at transmit-off went out; ReportLinkLost is told
    // so.
    if (keyed)
        keyed = !SendTransmitOff();
    Online = 0;
    ShowOnlineState();
    cal::ShowStatus(lblOnlineStatus, cal::Link::Lost, this);
    cal::ReportLinkLost(keyed);
}

// The transmit-off key on the link as it is, else once more on the port opened again (a
// lead pulled out and plugged back in); false when neither went out.
bool TfrmTuneRadio::SendTransmitOff() {
    // Receive buffer emptied before the key, as SendKeyAction also does before each key.
    frmSerial->ClearRxBuffer();
    if (frmSerial->SendKey(KEY_TX_OFF) != 0)
        return true;
    return frmSerial->EnsurePortOpen() && frmSerial->SendKey(KEY_TX_OFF) != 0;
}

void TfrmTuneRadio::chkLowPwrClick() {
    const uint8_t flags = bits::put(CalFlags, LOW_POWER_BIT, chkLowPwr->isChecked());
    // Writes only when the bit really changes, so a setChecked that leaves the flag as it was
    // sends nothing.
    if (flags != CalFlags) {
        CalFlags = flags;
        WriteCalValue(CAL_FLAGS, flags);
    }
}

void TfrmTuneRadio::chkSquelchClick() {
    const uint8_t flags = bits::put(CalFlags, MUTE_OPEN_BIT, chkSquelch->isChecked());
    if (flags != CalFlags) {
        CalFlags = flags;
        WriteCalValue(CAL_FLAGS, flags);
    }
}

// --- remote control --------------------------------------------------------------------

// False when the key could not go out.
bool TfrmTuneRadio::SendKeyAction(uint8_t key) {
    // Any bytes received earlier are dropped before the key goes out.
    frmSerial->ClearRxBuffer();
    return frmSerial->SendKey(key) != 0;
}

void TfrmTuneRadio::btnTxOnClick() {
    if (Online != 1)
        return;
    if (!SendKeyAction(KEY_TX_ON))
        return LinkLost();
    // keyed is set only after the key went out, so a failed transmit-on never leaves the dialog
    // thinking the radio is keyed.
    keyed = true;
    ShowTransmit();
    btnDisplayUpdateClick();
}

void TfrmTuneRadio::btnTxOffClick() {
    // Still allowed off-line while keyed, so the user can retry switching off a radio that was
    // left transmitting when the link was lost.
    if (Online != 1 && !keyed)
        return;
    SwitchOff();
    btnDisplayUpdateClick();
}

// Transmit off on the link while on-line; once the link was lost, on the link and on the
// port opened again. A key that cannot go out takes the lost-link path.
void TfrmTuneRadio::SwitchOff() {
    // On-line, one attempt on the open link; off-line, SendTransmitOff also retries on the
    // reopened port.
    const bool sent = Online == 1 ? SendKeyAction(KEY_TX_OFF) : SendTransmitOff();
    if (!sent)
        return LinkLost();
    keyed = false;
    ShowTransmit();
}

void TfrmTuneRadio::ChannelDown() {
    if (Online == 1)
        PressKey(KEY_CHANNEL_DOWN, 0);
}

void TfrmTuneRadio::ChannelUp() {
    if (Online == 1)
        PressKey(KEY_CHANNEL_UP, 0);
}

void TfrmTuneRadio::btnF5MouseDown(QAbstractButton* key) {
    if (Online != 1)
        return;
    // KeyCode keeps the press code so that Timer1Timer can turn it into the held code.
    KeyCode = uint8_t(key->property("PressCode").toUInt());
    PressKey(KeyCode, HOLD_TICKS);
}

void TfrmTuneRadio::btnF5MouseUp(QAbstractButton* key) {
    if (Online != 1)
        return;
    // Release code: the press code less 0x20. F5, for example, presses with '2' (0x32) and
    // releases with 0x12.
    KeyCode = uint8_t(key->property("PressCode").toUInt() - KEY_RELEASE_OFFSET);
    PressKey(KeyCode, 0);
}

// A key sent on-line; holdTicks timer steps later, unless another key comes first, the
// radio is told the key is held. The display is asked for after it.
void TfrmTuneRadio::PressKey(uint8_t key, int holdTicks) {
    if (!SendKeyAction(key))
        return LinkLost();
    // Overwrites any hold still counting, so a release (hold 0) or another key cancels the held
    // report of the key before.
    KeyHoldTicks = holdTicks;
    btnDisplayUpdateClick();
}

void TfrmTuneRadio::btnDisplayUpdateClick() {
    if (Online != 1)
        return;
    // The display reply arrives through DisplayFrame.
    frmSerial->ClearRxBuffer();
    frmSerial->SendGetDisplay();
}

void TfrmTuneRadio::Timer1Timer() {
    if (Online != 1)
        return;
    // Counts the hold down once per tick. At zero, for example, F1's press code 0x33 becomes 0x53
    // and is sent as held.
    if (KeyHoldTicks != 0 && --KeyHoldTicks == 0) {
        KeyCode = uint8_t(KeyCode + KEY_HELD_OFFSET);
        frmSerial->SendKey(KeyCode);
    }
    // One meter read per tick serves both read-outs; the reply comes back through MeterReading.
    if (chk_rssi_poll->isChecked() || chkRxRssiPolling->isChecked()) {
        frmSerial->ClearRxBuffer();
        frmSerial->SendMeterRead();
    }
}

// --- meters ----------------------------------------------------------------------------

void TfrmTuneRadio::SetSMeter(QAbstractButton* button) {
    if (Online != 1)
        return;
    // Tells the radio to take the current signal as the low or high S-meter point; the radio's
    // answer arrives through SMeterPoint.
    if (button == btnSetS0)
        frmSerial->SendMeterCalLow();
    else if (button == btnSetS10)
        frmSerial->SendMeterCalHigh();
}

void TfrmTuneRadio::chk_rssi_pollClick() {
    // The read-outs are enabled only while their polling box is checked.
    txtBusyLevel->setEnabled(chk_rssi_poll->isChecked());
    txtSignalStrength->setEnabled(chk_rssi_poll->isChecked());
}

void TfrmTuneRadio::chkRxRssiPollingClick() {
    editRxRssi->setEnabled(chkRxRssiPolling->isChecked());
}

void TfrmTuneRadio::tabSquelchExit() {
    // Leaving a page stops its polling, so the timer polls only for the page in view.
    chk_rssi_poll->setChecked(false);
}

void TfrmTuneRadio::tabReceiveExit() {
    chkRxRssiPolling->setChecked(false);
}

bool TfrmTuneRadio::LinkIsActive() const {
    return LinkActive == 1;
}

void TfrmTuneRadio::MeterReading(int rssi, int noise) {
    Rssi = rssi;
    Noise = noise;
}

QObject* TfrmTuneRadio::RadioUpdateWindow() {
    return this;
}

void TfrmTuneRadio::SMeterPoint(uint8_t subCode, uint8_t value) {
    // Any sub-code other than METER_CAL_S1 is taken as the high point. The up-down is set through
    // a posted call rather than directly from this callback.
    UpDown* point = subCode == METER_CAL_S1 ? upS0Value : upS10Value;
    platform::PostCall(this, [point, value] { point->setPosition(value); });
}

void TfrmTuneRadio::RadioReadSucceeded() {
    // Marks the dialog on-line; ShowOnlineState must run before the controls reflect it.
    Online = 1;
}

bool TfrmTuneRadio::event(QEvent* event) {
    // The radio update event sent to RadioUpdateWindow carries nothing itself; the values
    // MeterReading stored earlier are shown.
    if (event->type() == platform::RadioUpdateEvent::eventType()) {
        ShowRssi();
        return true;
    }
    return QDialog::event(event);
}

void TfrmTuneRadio::ShowRssi() {
    // Only the read-outs whose polling is on are refreshed, each from the same stored reading.
    if (chk_rssi_poll->isChecked()) {
        txtSignalStrength->setText(QString::number(Rssi));
        txtBusyLevel->setText(QString::number(Noise));
    }
    if (chkRxRssiPolling->isChecked())
        editRxRssi->setText(QString::number(Rssi));
}

// --- display mirror --------------------------------------------------------------------

void TfrmTuneRadio::DisplayFrame(const uint8_t (&bytes)[DISPLAY_BYTES]) {
    {
        // The lock keeps a frame being copied in from mixing with a copy being read by
        // DisplayBytes.
        std::lock_guard<std::mutex> hold(displayLock);
        std::copy(std::begin(bytes), std::end(bytes), displayBytes.begin());
    }
    // Drawing is posted rather than done here, and it reads the newest frame when it runs.
    platform::PostCall(this, [this] { UpdateRemoteDisplay(); });
}

std::array<uint8_t, DISPLAY_BYTES> TfrmTuneRadio::DisplayBytes() const {
    std::lock_guard<std::mutex> hold(displayLock);
    return displayBytes;
}

void TfrmTuneRadio::ResetDisplay() {
    {
        std::lock_guard<std::mutex> hold(displayLock);
        displayBytes.fill(0);
    }
    Display.channel = QStringLiteral("0");
    Display.lower = QString(5, QLatin1Char(' '));
    // All indicators are marked on and their labels enabled, so that the next frame turns off
    // every one whose bit is clear, because ShowIndicators changes only the labels whose state
    // differs.
    Display.indicators.fill(1);
    lblChannel->setText(Display.channel);
    lblLowerDisplay->setText(Display.lower);
    lblChannelInfo->clear();
    for (QLabel* label : indicatorLabels)
        label->setEnabled(true);
}

void TfrmTuneRadio::UpdateRemoteDisplay() {
    const std::array<uint8_t, DISPLAY_BYTES> bytes = DisplayBytes();
    // The indicators first: the channel information needs the CB flag of this frame.
    ShowIndicators(bytes);
    // The channel is built from bytes 9 then 8, and the lower text from bytes 7 down to 3.
    Display.channel = displayText(bytes, {9, 8});
    // The channel information is rebuilt only when the two channel characters change.
    if (Display.channel != lblChannel->text()) {
        lblChannel->setText(Display.channel);
        ShowChannelInfo();
    }
    const QString lower = displayText(bytes, {7, 6, 5, 4, 3});
    if (lower != Display.lower) {
        Display.lower = lower;
        lblLowerDisplay->setText(lower);
    }
}

void TfrmTuneRadio::ShowIndicators(const std::array<uint8_t, DISPLAY_BYTES>& bytes) {
    for (size_t i = 0; i < std::size(Indicators); ++i) {
        // Byte and bit come from the table. DUP, for example, is bit 7 of byte 2.
        const uint8_t on = (bytes[size_t(Indicators[i].byte)] >> Indicators[i].bit) & 1;
        if (on != Display.indicators[i]) {
            Display.indicators[i] = on;
            (this->*Indicators[i].label)->setEnabled(on);
        }
    }
    // Recorded whether or not it changed, for ShowChannelInfo to read.
    Display.indicators[CB_INDICATOR] = (bytes[1] >> 4) & 1;
}

void TfrmTuneRadio::ShowChannelInfo() {
    QString info = QStringLiteral("Channel ") + Display.channel;
    const QString channel = Display.channel.trimmed();
    // The channel counts as a number only when it is non-empty and made of ASCII digits after
    // trimming; " 7" gives slot 7.
    bool isNumber = !channel.isEmpty();
    for (const QChar c : channel)
        isNumber = isNumber && c.isDigit() && c.unicode() < 0x80;
    if (isNumber) {
        const int slot = channel.toInt();
        // The CB flag takes precedence; otherwise only slots 1 to 99 get frequencies, and anything
        // else shows just "Channel" and the text.
        if (Display.indicators[CB_INDICATOR])
            info += QStringLiteral(" CB");
        else if (slot >= 1 && slot <= LAST_NAMED_SLOT)
            info += QLatin1Char(' ') + ChannelFrequencies(slot);
    }
    lblChannelInfo->setText(info);
}

// "Group-Channel" for a vote group, else the TX and RX frequencies of the slot's record,
// decoded with the codec of the radio's band.
QString TfrmTuneRadio::ChannelFrequencies(int slot) const {
    // Record bytes 0-1 are the TX frequency code (low byte first), 2-3 the RX code, byte 6 holds
    // the group bit and TX extension bit, byte 7 the RX extension bit.
    const int record = CHANNEL_RECORDS + CHANNEL_RECORD_SIZE * (slot - 1);
    auto byte = [this, record](int i) { return ImageByte(record + i); };
    if (byte(6) & GROUP_BIT)
        return QStringLiteral("Group-Channel");
    // Uses the band type that ShowBandPoints read when the dialog was shown: a clear UHF bit means
    // VHF decoding.
    const bool vhf = !(RadioType & UHF_BIT);
    auto frequency = [vhf](uint8_t low, uint8_t high, bool extension) {
        return text::FrequencyText(
            ChData::DecodeFrequency(uint16_t(high << 8 | low), extension, vhf));
    };
    return QStringLiteral("TX:") + frequency(byte(0), byte(1), byte(6) & EXTENSION_BIT) +
           QStringLiteral(" RX:") + frequency(byte(2), byte(3), byte(7) & EXTENSION_BIT);
}

// --- calibration data ------------------------------------------------------------------

void TfrmTuneRadio::btnWriteFileClick() {
    QString chosen;
    // Saves only when the user confirms a file name in the dialog.
    if (platform::host().saveFileDialog(frmAdvanced->SaveDialog1, chosen))
        frmBelmar->SaveCalibrationFile(chosen, TfrmBelmar::FileNotice::Tell);
}

// The radio's band is read first, so that the question can name a block made for the other
// band; a radio that cannot be read is written nothing.
void TfrmTuneRadio::btnWriteRadioClick() {
    uint8_t radioBand = 0;
    if (!frmBelmar->ProbeRadioBand(radioBand) ||
        !cal::ConfirmWriteRadio(ImageByte(RADIO_TYPE), radioBand))
        return;
    // Writes image addresses 0 to CALIBRATION_SIZE - 1 to the radio, then reloads the controls
    // from the image.
    frmReadWrite->RunJob(0, CALIBRATION_SIZE - 1, TfrmReadWrite::MODE_WRITE);
    LoadCalControls();
}

void TfrmTuneRadio::FocusHelp(QObject* control) {
    // Both help calls are passed on to the shared help pane that shows text in HelpText.
    help->FocusHelp(control);
}

void TfrmTuneRadio::MouseHelp(QObject* control) {
    help->MouseHelp(control);
}
